#include "DiskFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace disk_test {

QString writeBytes(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
    return path;
}

QString writeFile(const QString& path, qint64 bytes, char fill)
{
    return writeBytes(path, QByteArray(qsizetype(bytes), fill));
}

qint64 allocated(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return qint64(info.st_blocks) * 512;
}

pellandrine::DiskItemPtr child(const pellandrine::DiskItemPtr& folder, const QString& name)
{
    for (const auto& item : folder->children) {
        if (item->name == name)
            return item;
    }
    return nullptr;
}

pellandrine::DiskItemPtr fileItem(const QString& path, qint64 size, const QDateTime& modified)
{
    return std::make_shared<pellandrine::DiskItem>(path, pellandrine::DiskItem::Kind::file, size, 1, modified,
                                                         std::nullopt, std::vector<pellandrine::DiskItemPtr>{});
}

QDateTime testNow()
{
    return QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
}

OtherUserRun runAsAnotherUser()
{
    if (::geteuid() != 0)
        return {};
    const QString setpriv = QStringLiteral("/usr/bin/setpriv");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test || !QFileInfo(setpriv).isExecutable())
        return {OtherUserRun::Where::impossible, -1, QStringLiteral("no setpriv")};
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString filter = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child makes its own temporary home; the parent's is root's and closed to it.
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
    // gtest reports "0 tests" when the filter ran nothing: that is no pass.
    if (!output.contains(QStringLiteral("[       OK ] ") + filter)
        && !output.contains(QStringLiteral("[  SKIPPED ] ") + filter))
        return {OtherUserRun::Where::done, child.exitCode() == 0 ? -1 : child.exitCode(), output};
    return {OtherUserRun::Where::done, child.exitCode(), output};
}

} // namespace disk_test

