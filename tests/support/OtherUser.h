#pragma once

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <unistd.h>

namespace testing_support {

// For tests of what an ordinary user may not do, which root always may: root reads a folder of
// mode 000, writes a read-only one and moves files out of it, and CI runs as root.
struct OtherUserRun {
    enum class Where { here, done, impossible } where = Where::here;
    int status = 0;
    QString output;
};

// Run as anyone but root: `here`, the test goes on in this process. Run as root: the current test
// runs again in a child process of this program as the unprivileged user nobody, through setpriv,
// and the result is `done` with its exit status and output; `impossible` when that cannot start.
inline OtherUserRun runAsAnotherUser()
{
    if (::geteuid() != 0)
        return {};
    const QString setpriv = QStringLiteral("/usr/bin/setpriv");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test || !QFileInfo(setpriv).isExecutable())
        return {OtherUserRun::Where::impossible, -1, QStringLiteral("no setpriv")};
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // A build inside a folder closed to others (a clone in a private temporary folder) cannot be
    // run by another user at all: the case is skipped there, as it was before it could run.
    for (QDir folder = QFileInfo(self).dir();; ) {
        if (!QFileInfo(folder.path()).permission(QFileDevice::ExeOther))
            return {OtherUserRun::Where::impossible, -1,
                    QStringLiteral("the test program's folder %1 is closed to other users").arg(folder.path())};
        if (folder.isRoot() || !folder.cdUp())
            break;
    }
    const QString filter = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child runs the one test whatever shard this process is, and writes no report over ours.
    // It makes its own temporary home; the parent's is root's and closed to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT",
                             "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(environment);
    child.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"), self, QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForStarted(10000))
        return {OtherUserRun::Where::impossible, -1, child.errorString()};
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished(5000);
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit)
        return {OtherUserRun::Where::done, -1, output};
    // A skip there is a skip here.
    if (output.contains(QStringLiteral("[  SKIPPED ] ") + filter))
        return {OtherUserRun::Where::impossible, child.exitCode(), output};
    // gtest reports "0 tests" when the filter ran nothing: that is no pass.
    if (!output.contains(QStringLiteral("[       OK ] ") + filter))
        return {OtherUserRun::Where::done, child.exitCode() == 0 ? -1 : child.exitCode(), output};
    return {OtherUserRun::Where::done, child.exitCode(), output};
}

} // namespace testing_support

// First in a test whose case only an unprivileged user shows: run as root, the test runs again as
// the user nobody and passes or fails with that run; otherwise it goes on here.
#define QUORVELLE_AS_UNPRIVILEGED_USER()                                                                     \
    do {                                                                                                     \
        const ::testing_support::OtherUserRun otherUserRun = ::testing_support::runAsAnotherUser();          \
        if (otherUserRun.where == ::testing_support::OtherUserRun::Where::impossible)                        \
            GTEST_SKIP() << otherUserRun.output.toStdString();                                               \
        if (otherUserRun.where == ::testing_support::OtherUserRun::Where::done) {                            \
            EXPECT_EQ(otherUserRun.status, 0) << otherUserRun.output.toStdString();                          \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
