/*
 * Runs a real updater against a fake update site and checks what its two views, the update
 * window's content and the settings section, show and do. Each round sets the key, the offer and
 * whether the executable may be replaced, builds an updater on them, loads a view bound to it,
 * then finds items by name to read or click them. The views hold only a plain pointer to the
 * updater, so a view is deleted before its updater is reset or made again.
 */
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUpdateSite.h"
#include "support/FakeUserDefaults.h"
#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "updates/Updater.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorvelle;
using namespace testing_support;

namespace {

// The members are public because the case lambdas reach them through an UpdateViewsTest&, which
// protected access from the derived test class would refuse.
class UpdateViewsTest : public ::testing::Test {
public:
    // The file is closed, and so written out, when the constructor ends, before a test can make an
    // updater that is given its path.
    UpdateViewsTest()
    {
        QDir(folder.path()).mkpath("bin");
        QFile file(folder.filePath("bin/quorvelle"));
        if (file.open(QIODevice::WriteOnly))
            file.write("old executable");
        defaults.setString(Updater::feedKey, site.feedURL().toString());
    }

    // The key and the replaceable flag are read through lambdas that capture the fixture, so the
    // updater sees their values at the time it asks, not copies taken here. A call destroys the
    // updater made before it, so no view may still be bound to that one.
    Updater& make(const QString& version = "1.0")
    {
        updater = std::make_unique<Updater>(Updater::Services{
            defaults, clock, scheduler, log, version, folder.filePath("bin/quorvelle"), folder.filePath("updates"),
            [this] { return publicKey; }, [this](const QString&) {
                // No value means the executable may be replaced; a text is the reason it may not.
                // The second arm is spelled as an optional so that both arms share a type.
                return replaceable ? std::nullopt
                                   : std::optional<QString>(packaged);
            }, [] {},
            std::chrono::milliseconds(20000)});
        return *updater;
    }
    // An ASSERT that fails here returns from this helper alone, and the calling test goes on. The
    // wait keeps the event loop running, so the site can answer while the status is still
    // checking.
    void checkAndWait()
    {
        updater->start();
        updater->checkForUpdates();
        ASSERT_TRUE(QTest::qWaitFor([this] { return updater->status() != Updater::Status::checking; }, 20000));
    }
    // Built apart: the window's content; its Window is no Item, which the harness's own window cannot hold.
    QQuickItem* loadWindowView(const QString& screenshot)
    {
        QQuickItem* view = harness.load("SoftwareUpdateView", {{"updater", QVariant::fromValue(updater.get())}});
        if (!view)
            return nullptr;
        // The width comes first, so that the implicit height read for the picture is the one for
        // 420 pixels.
        view->setWidth(420);
        EXPECT_FALSE(harness.render(view, screenshot, QSize(420, int(view->implicitHeight())), "#1e1e20").isEmpty());
        return view;
    }
    // The wrapper form takes the updater as a required property and passes it on to the section;
    // its 620 by 260 is the size the test renders.
    QQuickItem* loadSection()
    {
        QQuickItem* view = harness.load(
            "import QtQuick\nimport Quorvelle\nSettingsForm {\n    id: form\n    required property Updater updater\n"
            "    width: 620\n    height: 260\n    UpdateSettings {\n        width: parent.width\n"
            "        updater: form.updater\n    }\n}\n",
            {{"updater", QVariant::fromValue(updater.get())}});
        return view;
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // The centre is taken in the item's own coordinates and mapped to the scene: an 80 by 30
        // item placed at (300, 100) is clicked at (340, 115).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
    }

    FakeUpdateSite site;
    QTemporaryDir folder;
    FakeUserDefaults defaults;
    FakeClock clock;
    // The order of the members matters: the clock exists before the scheduler that points to it,
    // and the site before the key copied from it. Destruction runs backwards, so the harness goes
    // first, then the updater, then the services the updater uses.
    FakeScheduler scheduler{&clock};
    FakeSystemLog log;
    QByteArray publicKey = site.key.publicKey();
    bool replaceable = true;
    // What the updater is told when the folder is not its to replace; the window shows it.
    const QString packaged = "This copy of Quorvelle was installed by a package. Update it through that package.";
    std::unique_ptr<Updater> updater;
    ViewHarness harness;
};

TEST_F(UpdateViewsTest, TheWindowSaysWhatTheCheckFound)
{
    const struct {
        const char* screenshot;
        std::function<void(UpdateViewsTest&)> arrange;
        const char* message;
        const char* detail;
        bool offersInstall;
    } cases[] = {
        {"update-available", [](UpdateViewsTest& t) { t.site.offer("2.0", "new executable"); },
         "Quorvelle 2.0 is available. You have 1.0.", "", true},
        {"update-up-to-date", [](UpdateViewsTest& t) { t.site.offer("1.0", "same executable"); },
         "You're up to date.", "", false},
        {"update-not-verified",
         [](UpdateViewsTest& t) {
             t.site.offer("2.0", "new executable");
             // Changed after the offer is made, and only in the last letter: both bodies are 14
             // bytes, so the length still matches and the signature has to catch it.
             t.site.files["/quorvelle-2.0"].body = "new executablf";
         },
         "The update could not be verified.", "Its signature or its length does not match what the update site said.",
         false},
        {"update-not-set-up", [](UpdateViewsTest& t) { t.publicKey.clear(); },
         "This copy of Quorvelle does not look for updates.", "This copy of Quorvelle was built without updates",
         false},
        {"update-package-managed",
         [](UpdateViewsTest& t) {
             t.site.offer("2.0", "new executable");
             // The offer is found as in the first case, so the message is the same; only the
             // detail and the buttons differ.
             t.replaceable = false;
         },
         "Quorvelle 2.0 is available. You have 1.0.",
         "This copy of Quorvelle was installed by a package. Update it through that package.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        // Undoes what an earlier case changed. The key cleared for "update-not-set-up" would
        // otherwise still be empty in the package case, which needs its offer to be found.
        publicKey = site.key.publicKey();
        replaceable = true;
        c.arrange(*this);
        make();
        checkAndWait();
        QQuickItem* view = loadWindowView(c.screenshot);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(textOfChild(view, "message"), c.message);
        // A detail is given whole, or by its first sentence where it goes on to say what to do.
        if (QString(c.detail).endsWith(u'.') || !*c.detail)
            EXPECT_EQ(textOfChild(view, "detail"), c.detail);
        else
            EXPECT_TRUE(textOfChild(view, "detail").startsWith(c.detail)) << textOfChild(view, "detail").toStdString();
        EXPECT_EQ(REQUIRED(itemNamed(view, "install"))->isVisible(), c.offersInstall);
        EXPECT_EQ(REQUIRED(itemNamed(view, "later"))->isVisible(), c.offersInstall);
        EXPECT_EQ(REQUIRED(itemNamed(view, "close"))->isVisible(), !c.offersInstall);
        // Return answers an outcome as OK does, but never installs an offer by itself.
        QSignalSpy dismissed(updater.get(), &Updater::dismissed);
        view->forceActiveFocus();
        QTest::keyClick(view->window(), Qt::Key_Return);
        EXPECT_EQ(dismissed.count(), c.offersInstall ? 0 : 1);
        // After Return the offer still stands, neither installed nor dropped.
        EXPECT_EQ(updater->canInstall(), c.offersInstall);
        // Every outcome can be closed.
        dismissed.clear();
        // The count was cleared just before, since Return has already dismissed an outcome once;
        // the 1 expected next comes from this click alone.
        click(itemNamed(view, c.offersInstall ? "later" : "close"));
        EXPECT_EQ(dismissed.count(), 1);
        delete view;
        updater.reset();
    }
}

TEST_F(UpdateViewsTest, TheUpdatesSectionWorksOnlyWhenUpdatesAreSetUp)
{
    site.offer("1.0", "same executable");
    for (const bool configured : {true, false}) {
        SCOPED_TRACE(configured);
        publicKey = configured ? site.key.publicKey() : QByteArray();
        // Version 2.1 is newer than the 1.0 on offer, so the check further down ends as up to
        // date.
        make("2.1");
        updater->start();
        QQuickItem* view = loadSection();
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        ASSERT_FALSE(harness.render(view, configured ? "settings-updates-enabled" : "settings-updates-disabled",
                                    QSize(620, 260), "#1e1e20", 300)
                         .isEmpty());
        EXPECT_EQ(REQUIRED(itemNamed(view, "version"))->property("label").toString(), "Version 2.1");
        EXPECT_EQ(REQUIRED(itemNamed(view, "checkForUpdates"))->isEnabled(), configured);
        EXPECT_EQ(REQUIRED(itemNamed(view, "checkAutomatically"))->isEnabled(), configured);
        // Off where no update is ever looked for, whatever the stored choice.
        EXPECT_EQ(REQUIRED(itemNamed(view, "checkAutomaticallySwitch"))->property("checked").toBool(), configured);
        // Greyed-out controls come with the reason and the way to updates.
        EXPECT_EQ(REQUIRED(itemNamed(view, "setupProblem"))->isVisible(), !configured);
        EXPECT_EQ(textOfChild(view, "setupProblem").contains("built without updates"), !configured);
        // A build that never looks for updates does not claim a daily look.
        EXPECT_EQ(REQUIRED(itemNamed(view, "schedule"))->isVisible(), configured);
        // Made from the updater's value without writing it back.
        EXPECT_FALSE(defaults.contains(Updater::automaticKey));
        if (configured) {
            click(itemNamed(view, "checkAutomaticallySwitch"));
            // The fallback is true, so this passes only if the click really stored false.
            EXPECT_FALSE(defaults.boolValue(Updater::automaticKey, true));
            click(itemNamed(view, "checkForUpdates"));
            // Seeing the request arrive shows that the button reached the site, and that the
            // status awaited next is not one left from before.
            EXPECT_TRUE(site.server.waitForRequests(1, 20000));
            EXPECT_TRUE(QTest::qWaitFor([this] { return updater->status() == Updater::Status::upToDate; }, 20000));
            // A section made again shows what the updater keeps.
            delete view;
            view = loadSection();
            ASSERT_NE(view, nullptr);
            EXPECT_FALSE(REQUIRED(itemNamed(view, "checkAutomaticallySwitch"))->property("checked").toBool());
            // The next round expects no stored choice before its view is clicked, so the one
            // written here has to go.
            defaults.remove(Updater::automaticKey);
        }
        delete view;
        updater.reset();
    }
    // A build without a version.
    make("");
    QQuickItem* view = loadSection();
    ASSERT_NE(view, nullptr);
    // With an empty version the label shows a dash in place of the number.
    EXPECT_EQ(REQUIRED(itemNamed(view, "version"))->property("label").toString(), "Version –");
    delete view;
}

} // namespace
