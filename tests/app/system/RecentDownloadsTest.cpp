#include "system/RecentDownloads.h"

#include <QtCore/QFile>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QDesktopServices>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;

namespace {

class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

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
    RecentDownloads downloads(folder.path());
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

    auto downloads = std::make_unique<RecentDownloads>(temp.path());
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

TEST(RecentDownloads, OpensOnlyWhatItListed)
{
    QTemporaryDir temp;
    const QDir folder(temp.path());
    write(folder, "notes.txt", 5);
    RecentDownloads downloads(folder.path());
    downloads.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.hasLoaded(); }, 5000));
    OpenedFiles opened;
    EXPECT_TRUE(downloads.open(QUrl::fromLocalFile(folder.filePath("notes.txt"))));
    EXPECT_FALSE(downloads.open(QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))));
    EXPECT_FALSE(downloads.open(QUrl(QStringLiteral("https://example.com/notes.txt"))));
    EXPECT_EQ(opened.opened, QList<QUrl>{QUrl::fromLocalFile(folder.filePath("notes.txt"))});
}

TEST(RecentDownloads, AFolderThatIsNotThereListsEmpty)
{
    QTemporaryDir temp;
    RecentDownloads downloads(temp.filePath("missing"));
    downloads.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.hasLoaded(); }, 5000));
    EXPECT_TRUE(downloads.files().isEmpty());
}

} // namespace

#include "RecentDownloadsTest.moc"
