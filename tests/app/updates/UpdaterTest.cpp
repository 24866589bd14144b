#include "support/FakeClock.h"
#include "support/FakeReleaseArchive.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUpdateSite.h"
#include "support/FakeUserDefaults.h"

#include "updates/Updater.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

QByteArray updaterTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class UpdaterTest : public ::testing::Test {
protected:
    UpdaterTest()
    {
        // An installed tree of an older release, with a file the newer one no longer has.
        QDir(folder.path()).mkpath("app/bin");
        QDir(folder.path()).mkpath("app/lib");
        for (const auto& [path, bytes] : {std::pair{executable(), oldBytes},
                                          std::pair{folder.filePath("app/lib/libOld.so"), QByteArray("old library")},
                                          std::pair{folder.filePath("app/.quorvelle-install"), QByteArray("Quorvelle\nbin/quorvelle\nlib/libOld.so\n")}}) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        defaults.setString(Updater::feedKey, site.feedURL().toString());
    }

    Updater& make()
    {
        updater = std::make_unique<Updater>(Updater::Services{
            defaults, clock, scheduler, log, "1.0", executable(), downloads(),
            [this] { return publicKey; }, [this](const QString&) {
                return replaceable ? std::nullopt
                                   : std::optional<QString>(packaged);
            }, [this] { ++quits; },
            timeout, feedDeadline});
        presented = std::make_unique<QSignalSpy>(updater.get(), &Updater::presentRequested);
        return *updater;
    }
    // Waits until a check has come to an outcome.
    [[nodiscard]] bool settled() const
    {
        return QTest::qWaitFor([this] {
            return updater->status() != Updater::Status::checking && updater->status() != Updater::Status::idle;
        }, 20000);
    }
    [[nodiscard]] QString executable() const { return folder.filePath("app/bin/quorvelle"); }
    [[nodiscard]] QString downloads() const { return folder.filePath("cache/updates"); }
    [[nodiscard]] QStringList downloaded() const
    {
        return QDir(downloads()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    FakeUpdateSite site;
    QTemporaryDir folder;
    FakeUserDefaults defaults;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    FakeSystemLog log;
    QByteArray publicKey = site.key.publicKey();
    bool replaceable = true;
    // What the updater is told when the folder is not its to replace; the window shows it.
    const QString packaged = "This copy of Quorvelle was installed by a package. Update it through that package.";
    int quits = 0;
    std::chrono::milliseconds timeout = 20s;
    std::chrono::milliseconds feedDeadline = 20s;
    const QByteArray oldBytes = "old executable";
    const QByteArray newProgram = "new executable, version 2.0";
    const QByteArray newBytes = fakeReleaseArchive(fakeReleaseTree(newProgram));
    std::unique_ptr<Updater> updater;
    std::unique_ptr<QSignalSpy> presented;
};

TEST_F(UpdaterTest, OffersAVerifiedDownloadAndInstallsItAtQuit)
{
    site.offer("2.0", newBytes);
    Updater& u = make();
    u.start();
    scheduler.runPending();
    ASSERT_TRUE(settled());
    EXPECT_EQ(u.status(), Updater::Status::available);
    EXPECT_EQ(u.message(), "Quorvelle 2.0 is available. You have 1.0.");
    EXPECT_TRUE(u.canInstall());
    // An automatic check shows itself only for an update.
    EXPECT_EQ(presented->count(), 1);
    ASSERT_EQ(downloaded().size(), 1);
    EXPECT_EQ(QFileInfo(downloads()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QFileInfo(downloads() + "/" + downloaded().first()).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner);
    // Nothing is replaced before the application quits.
    EXPECT_EQ(updaterTestRead(executable()), oldBytes);
    u.later();
    u.installOnQuit();
    EXPECT_EQ(updaterTestRead(executable()), newProgram);
    EXPECT_TRUE(QFileInfo(executable()).isExecutable());
    // The whole tree is the new release's: its library came with it, the old one's file went.
    EXPECT_EQ(updaterTestRead(folder.filePath("app/lib/libQuorvelleApp.so")), newProgram + " (library)");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("app/lib/libOld.so")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"app", "cache"}));
    EXPECT_TRUE(downloaded().isEmpty());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(Updater::takeRelaunch());
}

TEST_F(UpdaterTest, InstallAndRelaunchReplacesAtOnceAndAsksForTheNewProgram)
{
    site.offer("17.10", newBytes);
    Updater& u = make();
    u.start();
    u.checkForUpdates();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(u.canInstall()) << u.message().toStdString() << u.detail().toStdString();
    u.installAndRelaunch();
    EXPECT_EQ(updaterTestRead(executable()), newProgram);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Updater::takeRelaunch(), executable());
    EXPECT_FALSE(Updater::takeRelaunch());
    // Quitting afterwards installs nothing more.
    u.installOnQuit();
    EXPECT_EQ(updaterTestRead(executable()), newProgram);
}

TEST_F(UpdaterTest, ATamperedDownloadBetweenCheckAndQuitIsNotInstalled)
{
    site.offer("2.0", newBytes);
    Updater& u = make();
    u.start();
    u.checkForUpdates();
    ASSERT_TRUE(settled());
    ASSERT_EQ(downloaded().size(), 1);
    QFile staged(downloads() + "/" + downloaded().first());
    ASSERT_TRUE(staged.open(QIODevice::ReadWrite));
    staged.write("N");
    staged.close();
    u.installOnQuit();
    EXPECT_EQ(updaterTestRead(executable()), oldBytes);
    EXPECT_TRUE(downloaded().isEmpty());
    EXPECT_EQ(u.message(), "The update could not be verified.");
}

TEST_F(UpdaterTest, BadFeedsAndFilesInstallNothing)
{
    const QUrl file = site.fileURL("/quorvelle-2.0");
    const QByteArray good = site.key.sign(newBytes);
    const qint64 length = newBytes.size();
    const auto serve = [this](const FakeWebServer::Reply& reply) { site.files.insert("/quorvelle-2.0", reply); };
    const auto list = [this](const QByteArray& items) { site.feed = FakeUpdateSite::feedOf(items); };
    const QString unverified = "The update could not be verified.";
    const QString unreadable = "The update site sent an answer that cannot be read.";
    const struct {
        const char* name;
        std::function<void()> arrange;
        Updater::Status status;
        QString message;
    } cases[] = {
        {"not XML", [&] { site.feed = "{\"version\": \"2.0\"}"; }, Updater::Status::failed, unreadable},
        {"entity bomb",
         [&] {
             site.feed = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                         "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><rss><channel><title>&b;</title></channel></rss>";
         },
         Updater::Status::failed, unreadable},
        {"10 MB feed",
         [&] { site.feed = FakeUpdateSite::feedOf(QByteArray(10 * 1024 * 1024, ' ')); },
         Updater::Status::failed, "The update site sent an answer that is too large."},
        // A byte every 50 ms never lets the idle time run out; the whole deadline does.
        {"trickling feed",
         [&] {
             feedDeadline = 700ms;
             site.files.insert("/slow.xml", {200, site.feed, {}, std::nullopt, false, 50ms});
             defaults.setString(Updater::feedKey, site.fileURL("/slow.xml").toString());
         },
         Updater::Status::failed, "The update site did not answer in time."},
        {"feed not found", [&] { defaults.setString(Updater::feedKey, site.fileURL("/missing.xml").toString()); },
         Updater::Status::failed, "The update site does not have what was asked for (HTTP 404)."},
        {"no enclosure",
         [&] { list("<item><title>Quorvelle 2.0</title><sparkle:version>2.0</sparkle:version></item>"); },
         Updater::Status::upToDate, "You're up to date."},
        {"version abc", [&] { list(FakeUpdateSite::itemOf("abc", file, length, good)); }, Updater::Status::upToDate,
         "You're up to date."},
        {"http enclosure on another host",
         [&] { list(FakeUpdateSite::itemOf("2.0", QUrl("http://updates.example.org/q"), length, good)); },
         Updater::Status::upToDate, "You're up to date."},
        {"redirect to http",
         [&] {
             list(FakeUpdateSite::itemOf("2.0", file, length, good));
             serve({302, {}, "Location: " + site.fileURL("/elsewhere").toEncoded() + "\r\n"});
             site.files.insert("/elsewhere", {200, newBytes});
         },
         // A download that never came whole says so first: nothing was there to verify.
         Updater::Status::failed, "The update site sent the request on to another address, which is not followed (HTTP 302)."},
        {"longer than its length",
         [&] {
             list(FakeUpdateSite::itemOf("2.0", file, length - 1, site.key.sign(newBytes.chopped(1))));
             serve({200, newBytes});
         },
         Updater::Status::failed, "The update site sent an answer that is too large."},
        {"shorter than its length",
         [&] {
             list(FakeUpdateSite::itemOf("2.0", file, length + 1, good));
             serve({200, newBytes});
         },
         Updater::Status::failed, "The update did not download whole."},
        {"signature of the wrong length",
         [&] {
             list(FakeUpdateSite::itemOf("2.0", file, length, QByteArray::fromBase64(good).chopped(2).toBase64()));
             serve({200, newBytes});
         },
         Updater::Status::failed, unverified},
        {"signature not base64",
         [&] {
             list(FakeUpdateSite::itemOf("2.0", file, length, "%%" + good.mid(2)));
             serve({200, newBytes});
         },
         Updater::Status::failed, unverified},
        {"valid signature over other bytes",
         [&] {
             list(FakeUpdateSite::itemOf("2.0", file, length, good));
             QByteArray other = newBytes;
             other[0] = 'N';
             serve({200, other});
         },
         Updater::Status::failed, unverified},
        {"stalled body",
         [&] {
             timeout = 700ms;
             list(FakeUpdateSite::itemOf("2.0", file, length, good));
             serve({200, newBytes.left(5), {}, length});
         },
         Updater::Status::failed, "The update site did not answer in time."},
        {"trickling body",
         [&] {
             feedDeadline = 700ms;
             list(FakeUpdateSite::itemOf("2.0", file, length, good));
             serve({200, newBytes, {}, std::nullopt, false, 50ms});
         },
         Updater::Status::failed, "The update site did not answer in time."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.files.clear();
        site.offer("2.0", newBytes);
        defaults.setString(Updater::feedKey, site.feedURL().toString());
        c.arrange();
        Updater& u = make();
        u.start();
        u.checkForUpdates();
        ASSERT_TRUE(settled());
        EXPECT_EQ(u.status(), c.status) << u.message().toStdString();
        EXPECT_EQ(u.message(), c.message);
        EXPECT_GE(presented->count(), 1);
        EXPECT_FALSE(u.canInstall());
        u.installAndRelaunch();
        u.installOnQuit();
        EXPECT_EQ(updaterTestRead(executable()), oldBytes);
        EXPECT_TRUE(downloaded().isEmpty());
        EXPECT_EQ(quits, 0);
        updater.reset();
        timeout = 20s;
        feedDeadline = 20s;
    }
}

} // namespace

namespace {

TEST_F(UpdaterTest, WithoutAKeyOrASecureFeedUpdatesAreNotSetUp)
{
    const struct {
        const char* name;
        QByteArray key;
        QString feed;
        // What the settings and the window say is missing, and how a copy gets updates.
        const char* why;
        const char* how;
    } cases[] = {
        {"no key", "", "https://updates.example.org/feed.xml", "built without updates", "from where you got it"},
        {"key not 32 bytes", QByteArray(16, 'k').toBase64(), "https://updates.example.org/feed.xml",
         "built without updates", "your distribution's packages"},
        {"no feed", site.key.publicKey(), "", "No update site is set", "https address"},
        {"http feed elsewhere", site.key.publicKey(), "http://updates.example.org/feed.xml", "No update site is set",
         "\"updateFeed\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publicKey = c.key;
        defaults.setString(Updater::feedKey, c.feed);
        Updater& u = make();
        u.start();
        EXPECT_FALSE(u.isConfigured());
        EXPECT_FALSE(u.usable());
        scheduler.advance(48h);
        // The menu's request still reaches the user.
        u.checkForUpdates();
        EXPECT_EQ(u.status(), Updater::Status::notSetUp);
        EXPECT_EQ(u.message(), "This copy of Quorvelle does not look for updates.");
        // In the user's words: no build option reaches the window or the settings.
        EXPECT_FALSE(u.setupProblem().contains("-D")) << u.setupProblem().toStdString();
        EXPECT_EQ(u.detail(), u.setupProblem());
        EXPECT_TRUE(u.setupProblem().contains(c.why)) << u.setupProblem().toStdString();
        EXPECT_TRUE(u.setupProblem().contains(c.how)) << u.setupProblem().toStdString();
        EXPECT_EQ(presented->count(), 1);
        EXPECT_TRUE(site.server.requests().isEmpty());
    }
}

TEST_F(UpdaterTest, ChecksOnceADayWhileOnAndStaysQuietWhenUpToDate)
{
    site.offer("1.0", newBytes);
    defaults.setDate(Updater::lastCheckKey, clock.now().addSecs(-23 * 3600));
    Updater& u = make();
    EXPECT_TRUE(u.automaticallyChecksForUpdates());
    // Not before it is started.
    scheduler.advance(2h);
    EXPECT_TRUE(site.server.requests().isEmpty());
    clock.current = clock.current.addSecs(-2 * 3600);

    u.start();
    u.start();
    EXPECT_TRUE(u.usable());
    scheduler.advance(59min);
    EXPECT_TRUE(site.server.requests().isEmpty());
    scheduler.advance(1min);
    ASSERT_TRUE(settled());
    EXPECT_EQ(site.server.requests(), QList<QString>({"/feed.xml"}));
    EXPECT_EQ(u.status(), Updater::Status::upToDate);
    EXPECT_EQ(presented->count(), 0);
    EXPECT_EQ(defaults.date(Updater::lastCheckKey), clock.now());

    // The next one a day after this one; none while the switch is off.
    scheduler.advance(23h);
    EXPECT_EQ(site.server.requests().size(), 1);
    u.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(defaults.boolValue(Updater::automaticKey, true));
    scheduler.advance(72h);
    EXPECT_EQ(site.server.requests().size(), 1);
    // Turned on again when overdue: at once.
    u.setAutomaticallyChecksForUpdates(true);
    scheduler.runPending();
    EXPECT_TRUE(site.server.waitForRequests(2, 20000));
}

// A value of another kind under the switch's key reads as on, and choosing on stores a switch
// there, though what the updater reads stays the same.
TEST_F(UpdaterTest, ChoosingTheSwitchReplacesAValueOfAnotherKind)
{
    defaults.setString(Updater::automaticKey, "false");
    Updater& u = make();
    EXPECT_TRUE(u.automaticallyChecksForUpdates());
    u.setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(defaults.value(Updater::automaticKey), std::optional<QVariant>(true));
}

TEST_F(UpdaterTest, AnUpdateForAPackagedCopyIsOnlyAnnounced)
{
    site.offer("2.0", newBytes);
    replaceable = false;
    Updater& u = make();
    u.start();
    scheduler.runPending();
    ASSERT_TRUE(settled());
    EXPECT_EQ(u.status(), Updater::Status::packageManaged);
    EXPECT_EQ(u.message(), "Quorvelle 2.0 is available. You have 1.0.");
    EXPECT_EQ(u.detail(), "This copy of Quorvelle was installed by a package. Update it through that package.");
    EXPECT_EQ(presented->count(), 1);
    EXPECT_EQ(site.server.requests(), QList<QString>({"/feed.xml"}));
    EXPECT_TRUE(downloaded().isEmpty());
    u.installOnQuit();
    EXPECT_EQ(updaterTestRead(executable()), oldBytes);
}

} // namespace
