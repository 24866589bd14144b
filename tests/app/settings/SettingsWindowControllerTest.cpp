/*
 * Works the settings window with synthetic keys, clicks and wheel events and checks what it shows,
 * where it stands and when it goes away. The fixture builds the models and preferences over one
 * set of fakes and hands them to the controller, which makes the window. Tests go through open()
 * to get an active window, through named() and press() to reach items in it, and through closed()
 * before they rely on it being gone. A window pointer is good only until the window closes, so it
 * is fetched again after each reopening.
 */
#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "buddy/BuddyPreferences.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindowController.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QWheelEvent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace quorvelle;
using namespace testing_support;

namespace {

// The real settings window over fakes of the platform.
class SettingsWindowControllerTest : public testing::Test {
protected:
    // The body runs once the preferences, engine and fakes exist. The controller is made last
    // because it is given the three models by dereferencing their pointers, which are null until
    // the lines above it have run. Its fixed locale and time zone keep the machine's own out of
    // it.
    SettingsWindowControllerTest()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        const Platform& p = fakes.platform;
        fakes.installedApplications().installed = {{"org.gnome.Calculator", "Calculator"}};
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        clipboard = std::make_unique<ClipboardModel>(
            ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(), fakes.pasteboard(),
                                     "quorvelle"},
            clipboardSettings);
        agents = std::make_unique<AgentsModel>(
            agentsSettings, AgentsModel::Services{*p.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{std::make_shared<FakeAgentReader>()});
        controller = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{engine, fakes.defaults(), fakes.scheduler(),
                                               fakes.installedApplications(), fakes.log(), fakes.clock(),
                                               fakes.notifications(), fakes.languageModel(), fakes.translationEngine(),
                                               QStringLiteral("Allowed"), nullptr,
                                               pellandrine::ClaudeHookFiles::in(home.path(".local/share/Pellandrine"),
                                                                                home.home()),
                                               QLocale(QStringLiteral("en_US")), QTimeZone::utc()},
            *model, SettingsWindowController::Settings{settings, clipboardSettings, agentsSettings, buddySettings},
            *clipboard, *agents);
    }
    // The controller goes while the engine, models and preferences handed to it are still alive.
    ~SettingsWindowControllerTest() override { controller.reset(); }

    // Opens the window on the tab and waits until it has the keyboard; null when it did not.
    QQuickWindow* open(const char* tab)
    {
        // Chosen before opening, so the window comes up on this tab; if it is already open, it is
        // switched to it.
        controller->state().setTab(QString::fromLatin1(tab));
        controller->open();
        QQuickWindow* window = controller->window();
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }
    QQuickItem* named(const char* name) const
    {
        // Needs an open window, as the controller's pointer is used unchecked.
        return itemNamed(controller->window()->contentItem(), QString::fromLatin1(name));
    }
    // Scrolled into view first, as a person would before clicking.
    void press(QQuickItem* item)
    {
        // A failed assertion here leaves only press(); the calling test carries on after it.
        ASSERT_NE(item, nullptr);
        // Only the nearest scrolling ancestor is moved; the loop stops there.
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            auto* content = up->property("contentItem").value<QQuickItem*>();
            const qreal most = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            // Puts the item's top at the middle of the view, within the scroll range. With a view
            // of 400 and content of 1000, the range is 0 to 600: an item at 700 gives 500, one at
            // 50 gives 0 and one at 950 gives 600. Content shorter than the view gives a range of
            // 0, as the maximum above keeps the upper bound from going negative.
            up->setProperty("contentY", std::clamp<qreal>(item->mapToItem(content, QPointF()).y() - up->height() / 2, 0, most));
            break;
        }
        // Worked out after the scroll, which moves the item within the scene.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(controller->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Closed, and the window gone with what it held.
    [[nodiscard]] bool closed() const
    {
        // Taken before the wait, because the controller's own pointer may be cleared before the
        // window is destroyed. The guarded pointer turns null at the destruction itself, and both
        // must happen within 5 seconds.
        const QPointer<QQuickWindow> window = controller->window();
        return QTest::qWaitFor([&] { return !controller->window() && window.isNull(); }, 5000);
    }

    // The order of these members matters: the fakes need the home, the preferences need the fakes'
    // defaults, and the controller comes last so that it is destroyed first.
    TempHome home;
    FakePlatform fakes{home};
    QQmlEngine engine;
    std::unique_ptr<AppModel> model;
    AppSettings settings{fakes.defaults()};
    ClipboardPreferences clipboardSettings{fakes.defaults()};
    AgentsPreferences agentsSettings{fakes.defaults()};
    BuddyPreferences buddySettings{fakes.defaults()};
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<AgentsModel> agents;
    std::unique_ptr<SettingsWindowController> controller;
};

// Escape and Ctrl+W close the window, which opens again as it was; what is open inside (the
// clear-history question, the applications chooser) takes the first Escape, the window the next.
TEST_F(SettingsWindowControllerTest, TheWindowClosesFromTheKeyboardOnceWhatIsOpenInsideHadEscape)
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Key& k : {Key{"Escape", Qt::Key_Escape, {}}, Key{"Ctrl+W", Qt::Key_W, Qt::ControlModifier}}) {
        SCOPED_TRACE(k.name);
        QQuickWindow* window = open("general");
        ASSERT_NE(window, nullptr);
        // Moved by the user: the next opening is where it was left.
        window->setFramePosition(QPoint(70, 80));
        QTest::keyClick(window, k.key, k.modifiers);
        EXPECT_TRUE(closed());
        // A new window, since the old one was destroyed; the position must therefore have been
        // kept outside it.
        window = open("general");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->framePosition(), QPoint(70, 80));
        window->close();
        EXPECT_TRUE(closed());
    }

    struct Inner {
        const char* name;
        const char* opener;
        const char* shown;
    };
    for (const Inner& inner : {Inner{"the clear-history question", "clearHistory", "confirmClear"},
                               Inner{"the applications chooser", "addApp", "chooser"}}) {
        SCOPED_TRACE(inner.name);
        QQuickWindow* window = open("clipboard");
        ASSERT_NE(window, nullptr);
        press(named(inner.opener));
        ASSERT_TRUE(named(inner.shown)->isVisible());
        QTest::keyClick(window, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(named(inner.shown)->isVisible());
        // The same Escape must not reach the window as well.
        EXPECT_TRUE(window->isVisible());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(closed());
    }
    // The calculator is the one application the fixture installs, so it is what a mistaken choice
    // in the chooser would have added.
    EXPECT_FALSE(clipboardSettings.ignoredBundleIDs().contains("org.gnome.Calculator")) << "Escape chose nothing";
}

// Opened at an address field (from Ask Buddy's notice, from the translate panel), whether the window
// was closed on another tab or open on the Buddy tab scrolled away: the field is in view and what
// is typed goes into it.
TEST_F(SettingsWindowControllerTest, OpenedAtAFieldItShowsItWithTheKeyboard)
{
    // The scrolling form that holds the item.
    const auto formOf = [](QQuickItem* item) {
        QQuickItem* form = item->parentItem();
        while (form && !form->inherits("QQuickFlickable"))
            form = form->parentItem();
        return form;
    };
    // Whether the item lies whole inside that form's view.
    const auto inView = [&formOf](QQuickItem* item) {
        QQuickItem* form = formOf(item);
        if (!form)
            return false;
        // Measured against the form itself, which stays put while its content scrolls. In a view
        // 400 high, a field 30 high at 700 in the content spans 200 to 230 when scrolled by 500,
        // which is in view, and 700 to 730 at the top, which is not.
        const QRectF box = item->mapRectToItem(form, QRectF(0, 0, item->width(), item->height()));
        return box.top() >= 0 && box.bottom() <= form->height();
    };
    for (const char* field : {SettingsWindowController::translationServiceField,
                              SettingsWindowController::languageModelField}) {
        // A round leaves its window open with the field in view, so each following round has to
        // set up its own start: scroll away, or close.
        for (const bool wasOpen : {false, true}) {
            SCOPED_TRACE(std::string(field) + (wasOpen ? ", the window open at the top of the tab" : ", from another tab"));
            QQuickWindow* window = open(wasOpen ? "buddy" : "general");
            ASSERT_NE(window, nullptr);
            if (wasOpen) {
                // Scrolled back to the top, as a person would with the wheel.
                QQuickItem* item = named(field);
                ASSERT_NE(item, nullptr);
                QQuickItem* form = formOf(item);
                ASSERT_NE(form, nullptr);
                const QPoint middle = form->mapToScene(QPointF(form->width() / 2, form->height() / 2)).toPoint();
                // A wheel notch is 120 units, so 12000 is 100 notches; the positive sign scrolls
                // towards the top.
                QWheelEvent wheel(middle, window->mapToGlobal(middle), QPoint(), QPoint(0, 12000), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(window, &wheel);
                // Without this the final check could pass on a field that never left the view.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !inView(item); }, 5000)) << "the field is in view already";
            } else {
                window->close();
                ASSERT_TRUE(closed());
            }

            controller->openAt(QStringLiteral("buddy"), QString::fromLatin1(field));
            // An open window is reused, while a closed one is replaced by a new window.
            if (wasOpen)
                ASSERT_EQ(controller->window(), window);
            else
                window = controller->window();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            EXPECT_EQ(controller->state().tab(), "buddy");
            QQuickItem* item = named(field);
            ASSERT_NE(item, nullptr);
            // Focus and scrolling may need several turns of the event loop, and both must hold at
            // the same moment.
            EXPECT_TRUE(QTest::qWaitFor([&] { return item->hasActiveFocus() && inView(item); }, 5000))
                << "focus " << item->hasActiveFocus() << ", in view " << inView(item);
            // Compared with the earlier text, as a previous round may have left its own "q" in the
            // field.
            const QString before = item->property("text").toString();
            // Sent to the window, not to the item, so the letter lands in the field only if that
            // has the focus.
            QTest::keyClick(window, Qt::Key_Q);
            EXPECT_EQ(item->property("text").toString(), before + "q");
            EXPECT_TRUE(controller->state().field().isEmpty()) << "shown once, not at every opening";
        }
    }
}

} // namespace

// Opened again from the menu while minimised, the window comes back as a window, not as an icon
// that the menu seemed to do nothing for.
TEST_F(SettingsWindowControllerTest, OpeningAMinimisedWindowRestoresIt)
{
    QQuickWindow* window = open("general");
    ASSERT_NE(window, nullptr);
    window->showMinimized();
    // Makes sure the window really was minimised, or the check after reopening would prove
    // nothing.
    ASSERT_TRUE(window->windowStates() & Qt::WindowMinimized);

    controller->open();
    EXPECT_EQ(controller->window(), window);
    // The states are a set of flags, so only the minimised one is tested.
    EXPECT_FALSE(window->windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(window->isVisible());
}
