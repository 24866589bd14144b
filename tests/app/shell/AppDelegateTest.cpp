#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "platform/linux/FileUserDefaults.h"
#include "diskdoctor/DiskDoctorController.h"
#include "dock/DockPanelController.h"
#include "dock/DockPopoverController.h"
#include "dock/ToastController.h"
#include "shell/WidgetContext.h"
#include "agents/AgentsModel.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "clipboard/ShelfPanelController.h"
#include "screennotes/ScreenNotesController.h"
#include "screennotes/ScreenNotesModel.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindowController.h"
#include "shell/AppDelegate.h"
#include "assistant/Assistant.h"
#include "buddy/Buddy.h"
#include "notices/BuddyNoticeCenter.h"
#include "notices/NoticePopover.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"
#include "shell/HotKey.h"
#include "shell/LegacyMigration.h"
#include "shell/StatusItem.h"
#include "support/ItemTree.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"
#include "welcome/WelcomeGuide.h"

#include <PellandrineCore/disk/DiskFoundNotice.h>
#include <PellandrineCore/store/DefaultsFile.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickImageProvider>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickPaintedItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace quorvelle;
using namespace testing_support;

namespace {

TEST(AppDelegateTest, TheMigrationRunsBeforeSettingsAndProfilesAreRead)
{
    TempHome home;
    FakePlatform fakes(home);
    const QString id = LegacyMigration::formerBundleID;
    home.write(".config/" + id + "/defaults.json",
               QJsonDocument(pellandrine::DefaultsFile::encode({{"clipboardLimit", qint64(42)}})).toJson());
    home.write("Library/Containers/" + id + "/Data/Library/Application Support/Pellandrine/profiles.json",
               R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "Carried over", "items": [
                   {"id": "A1111111-1111-4111-8111-111111111111", "widget": "clock"}]}])");

    AppDelegate delegate(fakes.platform);
    EXPECT_EQ(delegate.clipboardPreferences().clipboardLimit(), 42);
    ASSERT_EQ(delegate.model().profiles().size(), 1);
    EXPECT_EQ(delegate.model().profiles().first().name, "Carried over");
    EXPECT_TRUE(fakes.defaults().boolValue(LegacyMigration::flagKey));
    EXPECT_TRUE(fakes.log().lines.isEmpty()) << fakes.log().lines.join('\n').toStdString();
}

// Buddy joins every profile at the first launch and never again, so a user who removed him keeps
// him removed: only a stored true counts as joined, whether it was there at start or written
// before the start-up by someone else; the launch that adds him stores a true.
TEST(AppDelegateTest, BuddyJoinsEveryProfileOnlyUntilThatIsStored)
{
    ASSERT_TRUE(Buddy::hasAnimationFile());
    const QString key = QStringLiteral("buddyAdded");
    const struct {
        const char* name;
        std::function<void(UserDefaults&)> atStart;
        std::function<void(UserDefaults&)> beforeLaunch;
        bool joins;
    } cases[] = {
        {"nothing stored", [](UserDefaults&) {}, [](UserDefaults&) {}, true},
        {"true stored", [&](UserDefaults& d) { d.setBool(key, true); }, [](UserDefaults&) {}, false},
        {"true written once made", [](UserDefaults&) {}, [&](UserDefaults& d) { d.setBool(key, true); }, false},
        {"the text true", [&](UserDefaults& d) { d.setString(key, "true"); }, [](UserDefaults&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        FakePlatform fakes(home);
        fakes.screens().areas = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}};
        fakes.defaults().setBool(WelcomeGuide::doneKey, true);
        c.atStart(fakes.defaults());
        AppDelegate delegate(fakes.platform);
        c.beforeLaunch(fakes.defaults());
        delegate.applicationDidFinishLaunching();
        ASSERT_FALSE(delegate.model().profiles().isEmpty());
        for (const pellandrine::Profile& profile : delegate.model().profiles())
            EXPECT_EQ(profile.containsWidget(QStringLiteral("buddy")), c.joins) << profile.name.toStdString();
        EXPECT_EQ(fakes.defaults().value(key), std::optional<QVariant>(true));
        EXPECT_TRUE(delegate.buddyAdded());
    }
}

TEST(AppDelegateTest, MenusNameTheLogoKeySuper)
{
    const QKeySequence shelf(Qt::META | Qt::ALT | Qt::Key_V);
    {
        TempHome home;
        FakePlatform fakes(home);
        AppDelegate delegate(fakes.platform);
        EXPECT_EQ(shelf.toString(QKeySequence::NativeText), "Super+Alt+V");
        EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText), "Ctrl+Q");
    }
    EXPECT_EQ(shelf.toString(QKeySequence::NativeText), "Meta+Alt+V");
}

TEST(AppDelegateTest, StartUpMakesTheBarAndWiresItToTheWidgetContext)
{
    TempHome home;
    FakePlatform fakes(home);
    fakes.screens().areas = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}};
    AppDelegate delegate(fakes.platform);
    EXPECT_EQ(delegate.dock(), nullptr);
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.dock(), nullptr);
    ASSERT_NE(delegate.context(), nullptr);
    const auto settle = [&] {
        QCoreApplication::processEvents();
        fakes.scheduler().advance(std::chrono::milliseconds(200));
        QCoreApplication::processEvents();
        fakes.scheduler().runPending();
    };
    settle();

    // Fitted and placed: 8 points above the panel that reserves the bottom 40 points. The built-in
    // display picks the Laptop profile, whose Buddy (64, put first by this first launch),
    // clipboard (140), weather (128), disk (124), processor (64) and clock (104) tiles are drawn 8
    // apart: a bar of 664 + 16 by 56 + 16, in margins of 96 across and 112 up and down.
    const QRect panel = delegate.dock()->panel().frame();
    EXPECT_EQ(panel.size(), QSize(680 + 96, 72 + 112));
    EXPECT_EQ(panel.bottom() + 1 - 16, 1040 - 8);
    // The bar's length limit reaches the context.
    EXPECT_EQ(delegate.context()->barLimits().maxLength(), 1880);
    // Tiles' toasts reach the toast.
    delegate.context()->showToast("Copied", "twice", "doc.on.doc");
    EXPECT_EQ(delegate.toast().state().title(), "Copied");

    // Another edge re-fits the bar to its new shape.
    delegate.settings().setDockEdge(pellandrine::DockEdge::right);
    settle();
    // Standing: the widest tile (140) and the six heights (6 x 56 + 5 x 8) with their padding.
    EXPECT_EQ(delegate.dock()->panel().frame().size(), QSize(156 + 112, 392 + 96));
    EXPECT_EQ(delegate.dock()->barFrame().right(), 1920 - 8);
}

// The agent tiles and rows draw an application's icon through the engine's "appicon" provider, and
// the clipboard's cards load from it by URL; both must find the one provider the engine keeps.
TEST(AppDelegateTest, ApplicationIconsDrawInTheApplicationsEngine)
{
    TempHome home;
    FakePlatform fakes(home);
    fakes.screens().areas = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}};
    AppDelegate delegate(fakes.platform);
    delegate.applicationDidFinishLaunching();

    QQmlComponent component(&delegate.engine());
    component.setData("import Quorvelle\nAppIconItem { desktopID: \"codex\"; width: 32; height: 32 }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto* item = qobject_cast<QQuickPaintedItem*>(object.get());
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item->paint(&painter);
    painter.end();
    // Not installed: the generic application symbol, which covers some pixels.
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(covered, 32);

    auto* byURL = dynamic_cast<QQuickImageProvider*>(delegate.engine().imageProvider(QStringLiteral("appicon")));
    ASSERT_NE(byURL, nullptr);
    QSize size;
    EXPECT_EQ(byURL->requestPixmap(QStringLiteral("codex"), &size, QSize(32, 32)).size(), QSize(32, 32));
}

// A launched application on one 1920 x 1080 screen whose bottom 40 points a panel reserves, with
// popovers of a plain content that tests put in the delegate's places.
class LaunchedAppTest : public ::testing::Test {
protected:
    LaunchedAppTest()
    {
        fakes.screens().areas = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}};
        fakes.screens().pointerAt = QPointF(960, 400);
        // Not a first launch, unless a test says so: the welcome guide stays away.
        fakes.defaults().setBool(WelcomeGuide::doneKey, true);
        delegate = std::make_unique<AppDelegate>(fakes.platform);
        component = std::make_unique<QQmlComponent>(&delegate->engine());
        component->setData("import QtQuick\nimport Quorvelle\nItem { required property Presentation presentation }",
                           QUrl(QStringLiteral("qrc:/test/Popover.qml")));
    }
    ~LaunchedAppTest() override
    {
        popovers.clear();
        delegate.reset();
    }

    DockPopoverController& addPopover(AppDelegate::Panel panel)
    {
        popovers.push_back(std::make_unique<DockPopoverController>(
            *fakes.platform.floatingWindows, *fakes.platform.scheduler, *fakes.platform.screens, *component,
            QVariantMap{}, QSize(620, 320)));
        delegate->popovers().set(panel, popovers.back().get());
        return *popovers.back();
    }
    void launch()
    {
        delegate->applicationDidFinishLaunching();
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            fakes.scheduler().advance(std::chrono::milliseconds(400));
        }
    }
    [[nodiscard]] bool barShown() const { return delegate->dock()->presentation().isShown(); }
    [[nodiscard]] QUuid idOf(const QString& name) const
    {
        for (const pellandrine::Profile& profile : delegate->model().profiles())
            if (profile.name == name)
                return profile.id;
        return {};
    }
    void chooseInMenu(const QString& text) const
    {
        for (QAction* action : delegate->statusItem().content().menu().actions())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no menu line " << text.toStdString();
    }

    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<QQmlComponent> component;
    std::vector<std::unique_ptr<DockPopoverController>> popovers;
};

constexpr quint8 kCtrlAltSuper = KeyCombination::control | KeyCombination::alt | KeyCombination::super;

TEST_F(LaunchedAppTest, TheHotKeysAreRegisteredInTheirOrderAndTheBarKeyTogglesTheBarOpen)
{
    EXPECT_TRUE(delegate->hotKeys().empty());
    launch();
    QList<KeyCombination> expected{
        {'V', KeyCombination::alt | KeyCombination::super}, {'D', kCtrlAltSuper}, {'N', kCtrlAltSuper}};
    for (char digit = '1'; digit <= '9'; ++digit)
        expected.append({digit, kCtrlAltSuper});
    ASSERT_EQ(delegate->hotKeys().size(), std::size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(delegate->hotKeys()[std::size_t(i)]->combination(), expected[i]) << i;
        EXPECT_EQ(fakes.hotKeys().grabs[i].id, delegate->hotKeys()[std::size_t(i)]->id());
    }

    ASSERT_FALSE(barShown());
    ASSERT_TRUE(fakes.hotKeys().press({'D', kCtrlAltSuper}));
    settle();
    EXPECT_TRUE(barShown());
    EXPECT_TRUE(delegate->dock()->isToggledOpen());
    // The pointer stays far from the bar, and still the bar stays out.
    for (int i = 0; i < 10; ++i)
        delegate->dock()->edgeTick();
    fakes.scheduler().advance(std::chrono::seconds(2));
    for (int i = 0; i < 10; ++i)
        delegate->dock()->edgeTick();
    settle();
    EXPECT_TRUE(barShown());

    fakes.hotKeys().press({'D', kCtrlAltSuper});
    settle();
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(delegate->dock()->isToggledOpen());
    EXPECT_FALSE(delegate->dock()->isRevealed());

    // The shelf's and the capture's keys reach the actions the bar's tiles call.
    fakes.hotKeys().press({'V', KeyCombination::alt | KeyCombination::super});
    fakes.hotKeys().press({'N', kCtrlAltSuper});
    settle();
    EXPECT_TRUE(delegate->shelf()->presentation().isShown());
    EXPECT_EQ(fakes.screenCapture().requests.size(), 1);
    EXPECT_TRUE(fakes.log().lines.isEmpty()) << fakes.log().lines.join('\n').toStdString();
}

TEST_F(LaunchedAppTest, TheCaptureKeyReachesScreenNotesWhoseFailureToastGoesToTheToast)
{
    launch();
    ASSERT_NE(delegate->screenNotes(), nullptr);
    fakes.hotKeys().press({'N', kCtrlAltSuper});
    ASSERT_EQ(fakes.screenCapture().requests.size(), 1);
    EXPECT_EQ(fakes.screenCapture().requests[0].frame, QRectF(0, 0, 1920, 1080));
    ASSERT_TRUE(fakes.screenCapture().answerWith(QSize(1920, 1080)));
    QQuickWindow* window = delegate->screenNotes()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), "Screen Notes");
    EXPECT_EQ(delegate->screenNotes()->model()->pageCount(), 1);

    // The context's action, as the bar's tile calls it: the failure reaches the delegate's toast.
    const int toasts = delegate->toast().generation();
    EXPECT_TRUE(delegate->context()->act("screennotes.capture"));
    ASSERT_TRUE(fakes.screenCapture().answer({QImage(), QStringLiteral("the screen is gone")}));
    EXPECT_EQ(delegate->toast().generation(), toasts + 1);
    EXPECT_EQ(delegate->toast().state().title(), "Cannot capture the screen");
    EXPECT_EQ(fakes.log().lines, QStringList{"Pellandrine: screen capture failed: the screen is gone"});
    EXPECT_EQ(delegate->screenNotes()->model()->pageCount(), 1);
}

TEST_F(LaunchedAppTest, ARefusedHotKeyIsLoggedOnceAndTheOthersStillWork)
{
    fakes.hotKeys().refused = {{'D', kCtrlAltSuper}};
    launch();
    EXPECT_EQ(delegate->hotKeys().size(), 12u);
    EXPECT_FALSE(delegate->hotKeys()[1]->isRegistered());
    EXPECT_EQ(fakes.log().lines,
              QStringList{"Pellandrine: cannot register the hot key Ctrl+Alt+Super+D: another program holds it"});
    EXPECT_FALSE(fakes.hotKeys().press({'D', kCtrlAltSuper}));
    settle();
    EXPECT_FALSE(barShown());
    fakes.hotKeys().press({'N', kCtrlAltSuper});
    EXPECT_EQ(fakes.screenCapture().requests.size(), 1);
}

TEST_F(LaunchedAppTest, TheClipboardWatcherRunsAndThePinnedClipKeysCopyWithAToast)
{
    launch();
    ClipboardModel* clipboard = delegate->clipboard();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(delegate->context()->clipboard(), clipboard);
    // Recorded by the running watcher at its half-second poll.
    for (const char* text : {"third", "second", "first"}) {
        fakes.pasteboard().copyText(text);
        fakes.scheduler().advance(ClipboardModel::kPollInterval);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !clipboard->library().items.isEmpty() && clipboard->library().items.first().text == text; },
            3000))
            << text;
    }
    for (const pellandrine::ClipItem& item : QList(clipboard->library().items))
        clipboard->togglePin(item.id);
    fakes.pasteboard().copyText("elsewhere");
    const int shown = delegate->toast().generation();

    // Three pinned clips: the fourth key does nothing.
    EXPECT_TRUE(fakes.hotKeys().press({'4', kCtrlAltSuper}));
    EXPECT_EQ(delegate->toast().generation(), shown);
    EXPECT_EQ(fakes.pasteboard().text(), "elsewhere");

    EXPECT_TRUE(fakes.hotKeys().press({'3', kCtrlAltSuper}));
    EXPECT_EQ(fakes.pasteboard().text(), "third");
    EXPECT_EQ(delegate->toast().state().title(), "Copied pinned 3");
    EXPECT_EQ(delegate->toast().state().detail(), "third");
    EXPECT_EQ(delegate->toast().state().systemImage(), "star.fill");
}

TEST_F(LaunchedAppTest, TogglingAPanelClosesTheOthersAndTheBarStaysWhileOneIsOpen)
{
    ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
    // Before the start-up neither popover exists, and toggling one does nothing.
    delegate->togglePanel(AppDelegate::Panel::customize);
    EXPECT_EQ(delegate->popovers().get(AppDelegate::Panel::customize), nullptr);
    EXPECT_EQ(delegate->popovers().get(AppDelegate::Panel::agents), nullptr);
    launch();
    // The start-up made the gallery and the agents popover.
    ASSERT_NE(delegate->popovers().get(AppDelegate::Panel::customize), nullptr);
    DockPopoverController& gallery = *delegate->popovers().get(AppDelegate::Panel::customize);
    ASSERT_NE(delegate->popovers().get(AppDelegate::Panel::agents), nullptr);
    DockPopoverController& agents = *delegate->popovers().get(AppDelegate::Panel::agents);
    EXPECT_EQ(agents.panel().frame().size(), QSize(620, 320));
    // The pointer reaches the bottom edge, the bar comes out, and a tile opens the agents panel.
    // The bar's strip is made after the clipboard shelf's.
    fakes.floatingWindows().strips.last()->enter();
    fakes.screens().pointerAt = delegate->dock()->barFrame().center();
    settle();
    ASSERT_TRUE(barShown());
    delegate->context()->act("agents.toggle");
    settle();
    EXPECT_TRUE(agents.presentation().isShown());
    EXPECT_TRUE(fakes.floatingWindows().preparations.last().activate);
    // Above the bar, centred on it.
    const QRectF bar = delegate->dock()->barFrame();
    EXPECT_NEAR(agents.panel().frame().center().x(), bar.center().x(), 1);
    EXPECT_LT(agents.panel().frame().bottom(), bar.top());
    EXPECT_TRUE(delegate->dock()->isHoldingOpen());
    // The pointer is far away, and still the bar stays while the panel is open.
    fakes.screens().pointerAt = QPointF(960, 400);
    const auto pointerAwayForAWhile = [&] {
        for (int i = 0; i < 5; ++i) {
            delegate->dock()->edgeTick();
            fakes.scheduler().advance(std::chrono::milliseconds(300));
        }
        settle();
    };
    pointerAwayForAWhile();
    EXPECT_TRUE(barShown());

    // The status menu's "Customize Bar…" opens the gallery, which closes the agents panel.
    chooseInMenu("Customize Bar…");
    settle();
    EXPECT_FALSE(agents.presentation().isShown());
    EXPECT_TRUE(gallery.presentation().isShown());
    // The bar is in edit mode while the gallery is open.
    EXPECT_TRUE(delegate->model().isEditingDock());
    // The bar's own "Customize Bar…" toggles it closed again.
    delegate->dock()->toggleCustomize();
    settle();
    EXPECT_FALSE(gallery.presentation().isShown());
    EXPECT_FALSE(delegate->model().isEditingDock());
    EXPECT_FALSE(delegate->dock()->isHoldingOpen());
    pointerAwayForAWhile();
    EXPECT_FALSE(barShown());

    // A panel nobody made is left alone, and nothing else moves.
    delegate->togglePanel(AppDelegate::Panel::assistant);
    delegate->togglePanel(AppDelegate::Panel::translate);
    settle();
    EXPECT_FALSE(agents.presentation().isShown());
    EXPECT_FALSE(gallery.presentation().isShown());
}

TEST_F(LaunchedAppTest, AWidgetsSettingsOpenAtItsSizeAndTheSameKindClosesThem)
{
    launch();
    DockPopoverController* settings = delegate->popovers().get(AppDelegate::Panel::settings);
    ASSERT_NE(settings, nullptr);
    const QUuid tile = QUuid::createUuid();
    delegate->context()->openSettings(pellandrine::DockWidget::weather, tile);
    settle();
    EXPECT_TRUE(settings->presentation().isShown());
    EXPECT_EQ(settings->panel().frame().size(), QSize(340, 330));
    // Another kind takes over the open card and its size.
    delegate->context()->openSettings(pellandrine::DockWidget::worldClock, tile);
    settle();
    EXPECT_TRUE(settings->presentation().isShown());
    EXPECT_EQ(settings->panel().frame().size(), QSize(340, 170));
    // Another tile of the same kind closes it.
    delegate->context()->openSettings(pellandrine::DockWidget::worldClock, QUuid::createUuid());
    settle();
    EXPECT_FALSE(settings->presentation().isShown());
    // The disk kind never opens the settings card.
    delegate->context()->openSettings(pellandrine::DockWidget::disk, tile);
    settle();
    EXPECT_FALSE(settings->presentation().isShown());
}

// The status menu's "Disk Doctor…", the disk tile's click and Buddy's "Clean Up" on its disk notice
// each open the Disk Doctor window, made again once the last one closed.
TEST_F(LaunchedAppTest, TheMenuTheDiskTileAndBuddysCleanUpOpenTheOneDiskDoctorWindow)
{
    launch();
    ASSERT_NE(delegate->diskDoctorWindow(), nullptr);
    EXPECT_EQ(delegate->diskDoctorWindow()->window(), nullptr);
    const auto notice = pellandrine::diskFoundNotice(45'000'000, fakes.clock().now());
    ASSERT_TRUE(notice);
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"status menu", [this] { chooseInMenu(QStringLiteral("Disk Doctor…")); }},
        {"disk tile", [this] { delegate->context()->openSettings(pellandrine::DockWidget::disk, QUuid::createUuid()); }},
        {"Clean Up", [this, &notice] { delegate->noticeCenter()->perform(notice->actions().at(0), *notice); }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        open();
        QQuickWindow* window = delegate->diskDoctorWindow()->window();
        ASSERT_NE(window, nullptr) << fakes.log().lines.join('\n').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->isVisible(); }, 20000));
        EXPECT_EQ(window->title(), "Disk Doctor");
        window->close();
        EXPECT_EQ(delegate->diskDoctorWindow()->window(), nullptr);
    }
    // The disk tile never opened the widget settings card on the way.
    DockPopoverController* settings = delegate->popovers().get(AppDelegate::Panel::settings);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->presentation().isShown());
}

// The translate tile's action as the start-up wires it: the tile names its own bar entry, the
// text of the clip on the clipboard reaches the one translate state, the popover opens over the
// tile (closing any other), its view takes the text over and translates it after the quiet
// period, and Ctrl+Return's copy puts the translation on the clipboard with its toast and closes
// the popover.
TEST_F(LaunchedAppTest, TheTranslateActionOpensThePanelWithTheClipAndCopiesItsTranslation)
{
    const QString german = QStringLiteral("Guten Morgen, wie geht es dir?");
    fakes.languageRecognizer().languages.insert(german, QStringLiteral("de"));
    fakes.defaults().setString(QString::fromLatin1(TranslatePanel::targetKey), QStringLiteral("en"));
    launch();
    DockPopoverController* translate = delegate->popovers().get(AppDelegate::Panel::translate);
    ASSERT_NE(translate, nullptr);
    const std::optional<pellandrine::ClipItem> clip = delegate->clipboard()->copyText("  " + german + "\n");
    ASSERT_TRUE(clip.has_value());
    // Another popover is open: the translate panel takes its place.
    DockPopoverController& agents = *delegate->popovers().get(AppDelegate::Panel::agents);
    delegate->context()->act("agents.toggle");
    settle();
    ASSERT_TRUE(agents.presentation().isShown());

    // The tile's entry sits left of the bar's centre; its frame is in the bar's coordinates.
    const QUuid entry = QUuid::createUuid();
    delegate->context()->setTileFrames({{entry, QRectF(100, 8, 64, 56)}});
    // A tile that hands over no entry, or one that does not parse, asks for nothing.
    for (const QVariantList& arguments : {QVariantList{}, QVariantList{"not an entry"}}) {
        EXPECT_TRUE(delegate->context()->act("translate.toggle", arguments));
        settle();
        EXPECT_FALSE(translate->presentation().isShown());
        EXPECT_TRUE(agents.presentation().isShown());
    }
    delegate->context()->act("translate.toggle", {entry.toString(QUuid::WithoutBraces)});
    settle();
    EXPECT_FALSE(agents.presentation().isShown());
    ASSERT_TRUE(translate->presentation().isShown());
    EXPECT_EQ(translate->panel().frame().size(), QSize(480, 452));
    EXPECT_TRUE(fakes.floatingWindows().preparations.last().activate);
    const QRectF bar = delegate->dock()->barFrame();
    EXPECT_LT(translate->panel().frame().bottom(), bar.top());
    EXPECT_NEAR(translate->panel().frame().center().x(), bar.left() + 8 + 132, 1);

    const QList<QQuickItem*> views = itemsWhere(translate->panel().window().contentItem(), [](QQuickItem* item) {
        return item->property("panel").value<TranslatePanel*>() != nullptr;
    });
    // Parents come first: the view, then its pieces that share the panel.
    ASSERT_FALSE(views.isEmpty());
    QQuickItem* view = views.first();
    auto* panel = view->property("panel").value<TranslatePanel*>();
    TranslateState& state = *panel->state();
    EXPECT_EQ(state.text(), std::optional<QString>(german));
    EXPECT_EQ(state.input(), german);
    fakes.translationEngine().answerLanguages(QStringList{"de", "en"});
    EXPECT_TRUE(panel->isAvailable());
    ASSERT_EQ(fakes.translationEngine().translations.size(), 1);
    const auto& request = fakes.translationEngine().translations.first();
    EXPECT_EQ(request.text, german);
    // Recognised for the panel's title; the service is left to recognise it too.
    EXPECT_EQ(panel->sourceTitle(), "Detect · German");
    EXPECT_EQ(request.source, std::nullopt);
    EXPECT_EQ(request.target, "en");
    ASSERT_TRUE(fakes.translationEngine().answer(0, QString("Good morning, how are you?")));
    QCoreApplication::processEvents();
    EXPECT_NE(itemWithText(view, "Good morning, how are you?"), nullptr);

    ASSERT_TRUE(QMetaObject::invokeMethod(view, "replaceClipboard"));
    settle();
    EXPECT_EQ(fakes.pasteboard().text(), "Good morning, how are you?");
    EXPECT_EQ(delegate->clipboard()->library().items.first().text, "Good morning, how are you?");
    EXPECT_EQ(delegate->toast().state().title(), "Copied the translation");
    EXPECT_EQ(delegate->toast().state().detail(), "Good morning, how are you?");
    EXPECT_EQ(delegate->toast().state().systemImage(), "translate");
    EXPECT_FALSE(translate->presentation().isShown());

    // The clip on the clipboard is now the translation; a tile with no frame recorded opens the
    // popover centred on the bar.
    delegate->context()->act("translate.toggle", {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    settle();
    ASSERT_TRUE(translate->presentation().isShown());
    EXPECT_EQ(state.text(), std::optional<QString>("Good morning, how are you?"));
    EXPECT_NEAR(translate->panel().frame().center().x(), bar.center().x(), 1);
    // A second press closes it and hands in nothing.
    delegate->context()->act("translate.toggle", {entry.toString(QUuid::WithoutBraces)});
    settle();
    EXPECT_FALSE(translate->presentation().isShown());
    EXPECT_EQ(state.text(), std::optional<QString>("Good morning, how are you?"));

    // Megabytes on the clipboard: the editor takes a bounded prefix.
    const QString huge = german + QString(3 * 1024 * 1024, u'x');
    ASSERT_TRUE(delegate->clipboard()->copyText(huge).has_value());
    delegate->context()->act("translate.toggle", {entry.toString(QUuid::WithoutBraces)});
    settle();
    ASSERT_TRUE(translate->presentation().isShown());
    EXPECT_EQ(state.input(), huge.left(TranslatePanel::maxInputLength));
    delegate->context()->act("translate.toggle", {entry.toString(QUuid::WithoutBraces)});
    settle();
    EXPECT_TRUE(fakes.log().lines.isEmpty()) << fakes.log().lines.join('\n').toStdString();
}

TEST_F(LaunchedAppTest, TheTranslateTileOpensTheTranslatePanel)
{
    launch();
    DockPopoverController* translate = delegate->popovers().get(AppDelegate::Panel::translate);
    ASSERT_NE(translate, nullptr);
    const QUuid entry = QUuid::createUuid();
    QQmlComponent tile(&delegate->engine());
    tile.setData("import QtQuick\nimport Quorvelle\nWidgetView { widget: \"translate\" }",
                 QUrl(QStringLiteral("qrc:/test/TranslateTile.qml")));
    std::unique_ptr<QObject> view(tile.createWithInitialProperties(
        {{"context", QVariant::fromValue(delegate->context())}, {"itemID", entry.toString(QUuid::WithoutBraces)}}));
    ASSERT_NE(view, nullptr) << tile.errorString().toStdString();
    const QList<QQuickItem*> buttons = itemsWhere(qobject_cast<QQuickItem*>(view.get()), [](QQuickItem* item) {
        return item->property("action").value<QJSValue>().isCallable();
    });
    ASSERT_EQ(buttons.size(), 1);
    buttons.first()->property("action").value<QJSValue>().call();
    settle();
    EXPECT_TRUE(translate->presentation().isShown());
}

// Every action a view of the module asks the bar for by name, `act("room.verb", ...)`, is one the
// started application registered: a misspelt name, or a feature whose wiring forgot its action,
// fails here naming the file and the name, not when a user presses the tile.
TEST_F(LaunchedAppTest, EveryActionTheViewsAskForByNameIsRegistered)
{
    launch();
    static const QRegularExpression call(QStringLiteral(R"re(\.act\(\s*(?:"([^"]*)"|'([^']*)')?)re"));
    QStringList faults;
    QSet<QString> asked;
    QDirIterator views(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (views.hasNext()) {
        const QString path = views.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            faults << path + ": cannot be read";
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (QRegularExpressionMatchIterator it = call.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (!match.hasCaptured(1) && !match.hasCaptured(2)) {
                // A computed name is one this check cannot hold to the registrations.
                faults << path + ": asks for an action by a name that is not written out";
                continue;
            }
            const QString name = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
            asked.insert(name);
            if (!delegate->context()->hasAction(name))
                faults << path + ": asks for " + name + ", which the application did not register";
        }
    }
    EXPECT_TRUE(asked.contains(QStringLiteral("clipboard.toggle"))) << "the views' calls were not found";
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(LaunchedAppTest, PinCommandsPinByNameIgnoringCaseOrReturnToTheAutomaticChoice)
{
    launch();
    const QUuid desk = idOf("Desk");
    const QUuid laptop = idOf("Laptop");
    delegate->handleOpenURLs({"pellandrine://pin/desk"});
    EXPECT_EQ(delegate->model().pinnedProfileID(), desk);
    delegate->handleOpenURLs({"pellandrine://pin/Nowhere"});
    EXPECT_TRUE(delegate->model().pinnedProfileID().isNull());
    // Carried out in order: the last one wins; another scheme, or an argument that is no link, is
    // skipped.
    delegate->handleOpenURLs({"pellandrine://pin/Laptop", "--verbose", "https://pin/Laptop", "pellandrine://pin/DESK"});
    EXPECT_EQ(delegate->model().pinnedProfileID(), desk);
    delegate->handleOpenURLs({"pellandrine://pin/Laptop/Extra"});
    EXPECT_EQ(delegate->model().pinnedProfileID(), laptop);

    const QUuid myDesk = QUuid::createUuid();
    auto profiles = delegate->model().profiles();
    profiles.append({myDesk, "my desk", {}, {}});
    delegate->model().setProfiles(profiles);
    delegate->handleOpenURLs({"pellandrine://pin/My%20Desk"});
    EXPECT_EQ(delegate->model().pinnedProfileID(), myDesk);
    // The status menu's picker shows the pin.
    const QList<QAction*> lines = delegate->statusItem().content().menu().actions();
    EXPECT_EQ(lines[0]->text(), "Active: my desk");
    EXPECT_TRUE(lines[6]->isChecked());
    EXPECT_EQ(lines[6]->text(), "Pin my desk");

    // Broken or hostile links change nothing at all, not even the pin.
    QString nul = QStringLiteral("pellandrine://pin/Lap");
    nul += QChar(0);
    nul += QStringLiteral("top");
    for (const QString& url : {QStringLiteral("pellandrine://pin/") + QString(1024 * 1024, u'x'), nul,
                               QStringLiteral("pellandrine://pin/%ZZ"), QStringLiteral("pellandrine://PIN/Laptop")}) {
        delegate->handleOpenURLs({url});
        EXPECT_EQ(delegate->model().pinnedProfileID(), myDesk) << url.left(40).toStdString();
    }
}

// The start-up's content tracking: a change of what the bar holds or where it stands re-fits the
// bar twice, at once and 0.12 s later; any other setting does not.
TEST_F(LaunchedAppTest, WhatTheBarHoldsAndItsEdgeReFitItTwice)
{
    launch();
    QSignalSpy fits(delegate->dock(), &DockPanelController::refitted);
    const QUuid desk = idOf("Desk");
    struct Change {
        const char* name;
        std::function<void()> make;
        int fits;
    };
    const Change changes[] = {
        {"a widget added", [&] { delegate->model().addWidget("date", delegate->model().activeProfile()->id); }, 2},
        {"a profile renamed", [&] {
             QList<pellandrine::Profile> profiles = delegate->model().profiles();
             profiles.first().name += " 2";
             delegate->model().setProfiles(profiles);
         }, 2},
        {"a profile pinned", [&] { delegate->model().setPinnedProfileID(desk); }, 2},
        {"back to automatic", [&] { delegate->model().setPinnedProfileID({}); }, 2},
        {"a display connected", [&] {
             fakes.displays().change({{"eDP-1", true}, {"HDMI-1", false}});
         }, 2},
        {"the sessions changed", [&] { emit delegate->agents().sessionsChanged(); }, 2},
        {"the edge", [&] { delegate->settings().setDockEdge(pellandrine::DockEdge::left); }, 2},
        {"another bar setting", [&] { delegate->settings().setBarPeeksForContext(false); }, 0},
        {"another setting", [&] { delegate->clipboardPreferences().setClipboardPreviewInBar(false); }, 0},
        {"another setting again", [&] { delegate->clipboardPreferences().setShelfOpensOnHover(false); }, 0},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        fits.clear();
        change.make();
        QCoreApplication::processEvents();
        fakes.scheduler().runPending();
        EXPECT_EQ(fits.size(), change.fits > 0 ? 1 : 0);
        fakes.scheduler().advance(std::chrono::milliseconds(119));
        EXPECT_EQ(fits.size(), change.fits > 0 ? 1 : 0);
        fakes.scheduler().advance(std::chrono::milliseconds(1));
        EXPECT_EQ(fits.size(), change.fits);
        settle();
        EXPECT_EQ(fits.size(), change.fits);
    }
}

TEST_F(LaunchedAppTest, TheHotKeyAndTheLinkToggleTheClipboardShelfAndTheMenuOnlyOpensIt)
{
    launch();
    ShelfPanelController* shelf = delegate->shelf();
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->view(), nullptr);
    EXPECT_TRUE(fakes.hotKeys().press({'V', KeyCombination::alt | KeyCombination::super}));
    settle();
    EXPECT_TRUE(shelf->presentation().isShown());
    EXPECT_TRUE(fakes.floatingWindows().preparations.last().activate);

    // The menu's entry on an open shelf leaves it open and gives it the keyboard again.
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &other; }, 10000));
    delegate->statusItem().content().actions.openShelf();
    settle();
    EXPECT_TRUE(shelf->presentation().isShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == static_cast<QWindow*>(&shelf->panel().window()); }, 10000));

    delegate->handleOpenURLs({"pellandrine://clipboard"});
    settle();
    EXPECT_FALSE(shelf->presentation().isShown());
    // On a closed shelf it opens it, as the key window.
    delegate->statusItem().content().actions.openShelf();
    settle();
    EXPECT_TRUE(shelf->presentation().isShown());
    EXPECT_TRUE(fakes.floatingWindows().preparations.last().activate);
    delegate->handleOpenURLs({"pellandrine://clipboard"});
    settle();
    EXPECT_FALSE(shelf->presentation().isShown());
}

// Only a stored true keeps the guide away; otherwise it opens by itself 0.6 s after launch, beside
// the bar it brings out. "Get Started" in it stores the flag and closes it, and the next launch
// leaves it closed while the menu still opens it.
TEST_F(LaunchedAppTest, AFirstLaunchOpensTheWelcomeGuideUntilGetStarted)
{
    fakes.defaults().setString(WelcomeGuide::doneKey, "true");
    delegate->applicationDidFinishLaunching();
    DockPopoverController* guide = delegate->popovers().get(AppDelegate::Panel::welcome);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->panel().frame().size(), QSize(480, 500));
    QCoreApplication::processEvents();
    fakes.scheduler().advance(std::chrono::milliseconds(599));
    EXPECT_FALSE(guide->presentation().isShown());
    EXPECT_FALSE(barShown());
    fakes.scheduler().advance(std::chrono::milliseconds(1));
    settle();
    ASSERT_TRUE(guide->presentation().isShown());
    EXPECT_TRUE(barShown());
    EXPECT_LT(guide->panel().frame().bottom(), delegate->dock()->barFrame().top());

    QQuickItem* getStarted = itemNamed(guide->panel().window().contentItem(), "getStarted");
    ASSERT_NE(getStarted, nullptr);
    QMetaObject::invokeMethod(getStarted, "clicked");
    settle();
    EXPECT_EQ(fakes.defaults().value(WelcomeGuide::doneKey), std::optional<QVariant>(true));
    EXPECT_FALSE(guide->presentation().isShown());

    // The next launch, on the same defaults.
    popovers.clear();
    delegate = std::make_unique<AppDelegate>(fakes.platform);
    launch();
    guide = delegate->popovers().get(AppDelegate::Panel::welcome);
    settle();
    EXPECT_FALSE(guide->presentation().isShown());
    chooseInMenu("Welcome Guide…");
    settle();
    EXPECT_TRUE(guide->presentation().isShown());
}

TEST_F(LaunchedAppTest, PanelCommandsToggleTheirPanelsAndTheAssistantRevealsTheBar)
{
    launch();
    DockPopoverController& agents = *delegate->popovers().get(AppDelegate::Panel::agents);
    ASSERT_NE(delegate->popovers().get(AppDelegate::Panel::assistant), nullptr);
    DockPopoverController& assistant = *delegate->popovers().get(AppDelegate::Panel::assistant);
    ASSERT_NE(delegate->popovers().get(AppDelegate::Panel::welcome), nullptr);
    DockPopoverController& welcome = *delegate->popovers().get(AppDelegate::Panel::welcome);
    delegate->handleOpenURLs({"pellandrine://Clipboard", "pellandrine://clipboard"});
    settle();
    EXPECT_TRUE(delegate->shelf()->presentation().isShown());
    delegate->handleOpenURLs({"pellandrine://agents"});
    settle();
    EXPECT_TRUE(agents.presentation().isShown());
    delegate->handleOpenURLs({"pellandrine://welcome"});
    settle();
    EXPECT_FALSE(agents.presentation().isShown());
    EXPECT_TRUE(welcome.presentation().isShown());
    delegate->handleOpenURLs({"pellandrine://welcome"});
    settle();
    EXPECT_FALSE(welcome.presentation().isShown());

    ASSERT_FALSE(barShown());
    delegate->handleOpenURLs({"pellandrine://assistant"});
    settle();
    EXPECT_TRUE(barShown());
    EXPECT_TRUE(delegate->dock()->isRevealed());
    EXPECT_TRUE(assistant.presentation().isShown());
    // Showing the panel prepares the conversation (which asks whether a model answers) and has
    // Buddy listen.
    EXPECT_EQ(fakes.languageModel().checks, 1);
    EXPECT_TRUE(delegate->context()->buddy()->isListening());
    delegate->handleOpenURLs({"pellandrine://assistant"});
    // The bar's own rules decide when it hides: not the link, but the pointer away for a while.
    EXPECT_TRUE(delegate->dock()->isRevealed());
    settle();
    EXPECT_FALSE(assistant.presentation().isShown());
    EXPECT_FALSE(delegate->context()->buddy()->isListening());
    EXPECT_FALSE(delegate->dock()->isRevealed());
}

TEST_F(LaunchedAppTest, AskingBuddyOpensThePanelThenSends)
{
    fakes.languageModel().availability =
        LanguageModel::Availability{LanguageModel::Availability::State::unreachable, "127.0.0.1:8080"};
    launch();
    DockPopoverController& panel = *delegate->popovers().get(AppDelegate::Panel::assistant);
    delegate->context()->act("buddy.ask", {"What are my agents doing?"});
    settle();
    EXPECT_TRUE(panel.presentation().isShown());
    ASSERT_NE(delegate->assistant(), nullptr);
    // The question went out after the panel was prepared, so it is not cleared away with the turns.
    ASSERT_EQ(delegate->assistant()->turns().count(), 1);
    EXPECT_EQ(delegate->assistant()->turns().turns()[0].question, "What are my agents doing?");
    // Asked again while it is shown, the panel stays and takes the next question.
    delegate->context()->act("buddy.ask", {"Add the Moon Phase widget"});
    settle();
    EXPECT_TRUE(panel.presentation().isShown());
    EXPECT_EQ(delegate->assistant()->turns().count(), 2);
    EXPECT_TRUE(delegate->model().activeProfile()->containsWidget("moonPhase"));
}

// Buddy's inbox is made with the notice center: the tile's action opens it with the keyboard, and
// its question goes on to Ask Buddy, which takes the inbox's place.
TEST_F(LaunchedAppTest, TheInboxOpensFromTheBuddyTileAndItsQuestionReachesAskBuddy)
{
    fakes.languageModel().availability =
        LanguageModel::Availability{LanguageModel::Availability::State::unreachable, "127.0.0.1:8080"};
    launch();
    NoticePopover* inbox = delegate->noticeCenter()->inboxPanel();
    ASSERT_NE(inbox, nullptr);
    DockPopoverController& assistant = *delegate->popovers().get(AppDelegate::Panel::assistant);
    delegate->togglePanel(AppDelegate::Panel::assistant);
    settle();
    ASSERT_TRUE(assistant.presentation().isShown());

    delegate->context()->act("buddy.toggleInbox");
    settle();
    EXPECT_TRUE(inbox->isShown());
    EXPECT_TRUE(fakes.floatingWindows().preparations.last().activate);
    // Opening it closed the other popover.
    EXPECT_FALSE(assistant.presentation().isShown());
    EXPECT_TRUE(delegate->dock()->isHoldingOpen());

    delegate->noticeCenter()->ask(QStringLiteral("What are my agents doing?"));
    settle();
    EXPECT_FALSE(inbox->isShown());
    EXPECT_TRUE(assistant.presentation().isShown());
    ASSERT_EQ(delegate->assistant()->turns().count(), 1);
    EXPECT_EQ(delegate->assistant()->turns().turns()[0].question, "What are my agents doing?");
    // The tile's action toggles: a second one closes the inbox it opened.
    delegate->context()->act("buddy.toggleInbox");
    settle();
    ASSERT_TRUE(inbox->isShown());
    delegate->context()->act("buddy.toggleInbox");
    settle();
    EXPECT_FALSE(inbox->isShown());
}

// Ask Buddy's "Open Settings…" leads to the Buddy tab, where the language model is set up.
TEST_F(LaunchedAppTest, AskBuddysOpenSettingsShowsTheLanguageModelsTab)
{
    launch();
    ASSERT_NE(delegate->assistant(), nullptr);
    delegate->assistant()->openSettings();
    settle();
    SettingsWindowController& settings = *delegate->settingsWindow();
    EXPECT_EQ(settings.state().tab(), "buddy");
    ASSERT_NE(settings.window(), nullptr);
    EXPECT_TRUE(settings.window()->isVisible());
    EXPECT_NE(itemNamed(settings.window()->contentItem(), "endpoint"), nullptr);
}

TEST_F(LaunchedAppTest, ASecondStartTheSettingsLinkAndCtrlCommaBringUpTheSettings)
{
    launch();
    SettingsWindowController& settings = *delegate->settingsWindow();
    const auto shown = [&] { return settings.window() && settings.window()->isVisible(); };
    QWindow& bar = delegate->dock()->panel().window();
    const struct {
        const char* way;
        std::function<void()> act;
        bool opens;
    } ways[] = {
        {"a second start with no arguments", [&] { delegate->handleLaterStart({}); }, true},
        {"a second start with a link of another kind", [&] { delegate->handleLaterStart({"https://example.org"}); },
         false},
        {"a second start with the settings link", [&] { delegate->handleLaterStart({"pellandrine://settings"}); }, true},
        {"Ctrl+, in a window of ours", [&] { QTest::keyClick(&bar, Qt::Key_Comma, Qt::ControlModifier); }, true},
        {"a comma alone", [&] { QTest::keyClick(&bar, Qt::Key_Comma); }, false},
        {"Ctrl+Shift+,", [&] { QTest::keyClick(&bar, Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier); }, false},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        if (settings.window())
            settings.window()->close();
        settle();
        ASSERT_FALSE(shown());
        w.act();
        settle();
        EXPECT_EQ(shown(), w.opens);
    }
}

TEST_F(LaunchedAppTest, WithoutATrayTheBarsMenuCarriesTheStatusMenusCommands)
{
    launch();
    const std::optional<pellandrine::Profile> active = delegate->model().activeProfile();
    ASSERT_TRUE(active && !active->items.isEmpty());
    const QUuid entry = active->items.first().id;
    const auto openMenu = [&](const QString& itemID) -> QMenu* {
        if (!delegate->context()->showBarMenu(itemID))
            return nullptr;
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // A line's text may carry its hot key after a tab ("Clipboard Shelf\tAlt+Super+V").
    const auto line = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == text)
                return action;
        return nullptr;
    };

    QMenu* menu = openMenu(entry.toString());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().first()->text(), "Remove from Bar");
    for (const char* command : {"Clipboard Shelf", "Customize Bar…", "Disk Doctor…", "Welcome Guide…",
                                "Check for Updates…", "Settings…", "Quit Quorvelle"})
        EXPECT_NE(line(menu, command), nullptr) << command;
    // The status menu's own commands: "Settings…" opens the settings.
    line(menu, "Settings…")->trigger();
    menu->close();
    settle();
    ASSERT_NE(delegate->settingsWindow()->window(), nullptr);
    EXPECT_TRUE(delegate->settingsWindow()->window()->isVisible());

    // Opened again, it offers the same commands once each, and "Remove from Bar" removes the entry.
    menu = openMenu(entry.toString());
    ASSERT_NE(menu, nullptr);
    int settingsLines = 0;
    for (QAction* action : menu->actions())
        settingsLines += action->text() == "Settings…" ? 1 : 0;
    EXPECT_EQ(settingsLines, 1);
    line(menu, "Remove from Bar")->trigger();
    menu->close();
    settle();
    const std::optional<pellandrine::Profile> after = delegate->model().activeProfile();
    ASSERT_TRUE(after.has_value());
    for (const pellandrine::DockItem& item : after->items)
        EXPECT_NE(item.id, entry);

    // On the bar itself there is no entry to remove.
    menu = openMenu(QString());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(line(menu, "Remove from Bar"), nullptr);
    EXPECT_NE(line(menu, "Customize Bar…"), nullptr);
    menu->close();
}

} // namespace

namespace {

TEST_F(LaunchedAppTest, TheAgentsRefreshStartsAtLaunchAndTheStatusItemFollowsIt)
{
    // The readers look back from the model's clock over files written just now.
    fakes.clock().current = QDateTime::currentDateTimeUtc();
    home.write(".claude/projects/-home-me-shop/5b0e6c1e-8d9a-4f57-9a51-2f4c0c1d2e3f.jsonl",
               R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"go"}})"
               "\n");
    EXPECT_EQ(fakes.notifications().authorizationRequests, 0);
    launch();
    EXPECT_EQ(fakes.notifications().authorizationRequests, 1);
    EXPECT_EQ(delegate->context()->agents(), &delegate->agents());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->agents().workingCount() == 1; }, 5000));
    EXPECT_EQ(delegate->agents().sessions().first().project, QStringLiteral("shop"));
    EXPECT_EQ(delegate->statusItem().label(), pellandrine::MenuBarLabel::forCounts(0, 1));
    bool listed = false;
    for (QAction* action : delegate->statusItem().content().menu().actions())
        listed = listed || action->text() == "AI Agents (1 working)";
    EXPECT_TRUE(listed);
    // And from then on by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate->agents().isRefreshing(); }, 5000));
    fakes.scheduler().advance(AgentsModel::refreshInterval);
    EXPECT_TRUE(delegate->agents().isRefreshing());
}

} // namespace
