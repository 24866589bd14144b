#include "system/RecentDownloads.h"

#include "support/FakeWorkspace.h"

#include <QtCore/QFile>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;

namespace {

void write(const QDir& dir, const QString& name, qint64 age)
{
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
}

TEST(RecentDownloads, ListsInTheBackgroundAndTellsOfChangesOnly)
{
    QTemporaryDir temp;
    const QDir folder(temp.path());
    testing_support::FakeWorkspace workspace;
    RecentDownloads downloads(folder.path(), workspace);
    EXPECT_FALSE(downloads.hasLoaded());
    QSignalSpy filesChanged(&downloads, &RecentDownloads::filesChanged);

    // An empty folder: loaded, nothing to show.
    downloads.load();
    EXPECT_TRUE(downloads.isLoading());
    // A second call while listing is ignored.
    downloads.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.hasLoaded(); }, 5000));
    EXPECT_FALSE(downloads.isLoading());
    EXPECT_TRUE(downloads.files().isEmpty());
    EXPECT_EQ(filesChanged.count(), 0);

    write(folder, "report.pdf", 300);
    write(folder, "photo.png", 200);
    write(folder, ".hidden", 10);
    write(folder, "setup.iso", 100);
    write(folder, "old.txt", 900);
    downloads.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads.isLoading(); }, 5000));
    EXPECT_EQ(downloads.files(), (QList<QUrl>{QUrl::fromLocalFile(folder.filePath("setup.iso")),
                                              QUrl::fromLocalFile(folder.filePath("photo.png")),
                                              QUrl::fromLocalFile(folder.filePath("report.pdf"))}));
    EXPECT_EQ(filesChanged.count(), 1);
    EXPECT_EQ(downloads.fileName(downloads.files().first()), "setup.iso");

    // The same listing again changes nothing.
    downloads.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads.isLoading(); }, 5000));
    EXPECT_EQ(filesChanged.count(), 1);
}

// Gone before its listing ran: the listing still runs (it holds only the folder's name), and its
// answer reaches nobody.
TEST(RecentDownloads, DestroyedDuringAListingDropsTheAnswer)
{
    QTemporaryDir temp;
    write(QDir(temp.path()), "notes.txt", 5);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    // The one thread is busy until released, so the listing waits its turn behind it.
    QSemaphore release;
    pool->start([&release] { release.acquire(); });

    testing_support::FakeWorkspace workspace;
    auto downloads = std::make_unique<RecentDownloads>(temp.path(), workspace);
    QSignalSpy filesChanged(downloads.get(), &RecentDownloads::filesChanged);
    downloads->load();
    downloads.reset();
    release.release();
    EXPECT_TRUE(pool->waitForDone(5000));
    // Time for the pool's hand-over to reach the model that is gone, which it must not.
    QTest::qWait(50);
    EXPECT_EQ(filesChanged.count(), 0);
    pool->setMaxThreadCount(threads);
}

// Only a listed file is opened; a file no application opens, or one the desktop could not hand
// over, is told with a toast naming it, and one that opened is not.
TEST(RecentDownloads, OpensOnlyWhatItListedAndSaysWhenNothingOpensIt)
{
    QTemporaryDir temp;
    const QDir folder(temp.path());
    write(folder, "setup.iso", 5);
    const QUrl file = QUrl::fromLocalFile(folder.filePath("setup.iso"));
    struct Case {
        const char* name;
        Workspace::OpenOutcome outcome;
        QString toastTitle;
    };
    const Case cases[] = {
        { "an application opens it", Workspace::OpenOutcome::Opened, QString() },
        { "no application opens it", Workspace::OpenOutcome::NoApplication, "Nothing opens setup.iso" },
        { "the opener did not start", Workspace::OpenOutcome::Failed, "Could not open setup.iso" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeWorkspace workspace;
        workspace.openOutcome = c.outcome;
        QStringList toasts;
        RecentDownloads downloads(folder.path(), workspace,
            [&](const QString& title, const QString& detail, const QString&) { toasts << title << detail; });
        downloads.load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.hasLoaded(); }, 5000));
        EXPECT_FALSE(downloads.open(QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))));
        EXPECT_FALSE(downloads.open(QUrl(QStringLiteral("https://example.com/setup.iso"))));
        EXPECT_TRUE(downloads.open(file));
        EXPECT_EQ(workspace.opened, QStringList { folder.filePath("setup.iso") });
        // The answer comes later: nothing is said inside the click.
        EXPECT_TRUE(toasts.isEmpty());
        if (c.toastTitle.isEmpty()) {
            QTest::qWait(50);
            EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 5000));
            EXPECT_EQ(toasts.first(), c.toastTitle);
            // It says what the user can do.
            EXPECT_TRUE(toasts.last().contains("instead") || toasts.last().contains("default")) << toasts.last().toStdString();
        }
    }
    // A tile gone before the answer: nothing is said, nothing breaks.
    testing_support::FakeWorkspace workspace;
    workspace.openOutcome = Workspace::OpenOutcome::NoApplication;
    bool told = false;
    auto downloads = std::make_unique<RecentDownloads>(folder.path(), workspace,
        [&](const QString&, const QString&, const QString&) { told = true; });
    downloads->load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads->hasLoaded(); }, 5000));
    EXPECT_TRUE(downloads->open(file));
    downloads.reset();
    QTest::qWait(50);
    EXPECT_FALSE(told);
}

TEST(RecentDownloads, AFolderThatIsNotThereListsEmpty)
{
    QTemporaryDir temp;
    testing_support::FakeWorkspace workspace;
    RecentDownloads downloads(temp.filePath("missing"), workspace);
    downloads.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.hasLoaded(); }, 5000));
    EXPECT_TRUE(downloads.files().isEmpty());
}

} // namespace

