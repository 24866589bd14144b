/*
 * Starts openers and a plain program detached from the test process and checks what they inherit
 * from it. What they saw comes back through records they leave behind, so the tests wait for those
 * and not for the processes.
 */
#include "support/FakeOpener.h"
#include "support/TempHome.h"

#include "platform/DetachedStart.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using quorvelle::DetachedStart;

namespace {

// An opener that writes without end must fill nothing of ours: it has no input and no outputs of
// the application's, and runs in a session of its own.
TEST(DetachedStartTest, OpenersGetNoInputOrOutputOfOurs)
{
    testing_support::FakeOpener opener;
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a b/ü.txt"));
    ASSERT_TRUE(DetachedStart::openUrl(file));
    ASSERT_TRUE(DetachedStart::openUrl(QUrl(QStringLiteral("https://example.com/?q=1"))));
    // The two openers run independently and either may report first, so the list is sorted before
    // it is compared.
    QList<QUrl> opened = opener.opened(2);
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (QList<QUrl>{file, QUrl(QStringLiteral("https://example.com/?q=1"))}));
    const QList<QByteArray> files = opener.standardFiles();
    ASSERT_EQ(files.size(), 2);
    for (const QByteArray& line : files)
        EXPECT_EQ(line, "/dev/null /dev/null /dev/null");

    EXPECT_FALSE(DetachedStart::openUrl(QUrl()));
}

TEST(DetachedStartTest, ADetachedProgramRunsInASessionOfItsOwn)
{
    testing_support::TempHome home;
    const QString record = home.path("session");
    // Field 6 of /proc/$$/stat is the session id, and $$ is the pid of the started shell.
    ASSERT_TRUE(DetachedStart::start(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), QStringLiteral("cut -d' ' -f6 /proc/$$/stat > '%1'").arg(record)}));
    QFile file(record);
    // The redirection creates the file before cut writes to it, so the wait is for content, not
    // for existence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return file.size() > 0; }, 20'000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.readAll().trimmed().toInt(), int(::getsid(0)));
    EXPECT_FALSE(DetachedStart::start(home.path("missing"), {}));
}

} // namespace
