/*
 * Drives the settings view with mouse clicks and typed keys over real state objects and fake
 * platform services, then checks both what the view shows and what reached the fake stored
 * defaults. The fixture builds the models first and the states on top of them; a test sets its
 * start values, such as the tab or a stored key, then calls load() and show(), and clicks or types
 * after that, because input is sent to the window holding the view. The preference objects are
 * shared by the states and the view, so a change on one side must appear on the other. Where a
 * fake service replies later, the test gives the reply itself and can look at the view before and
 * after. Each test ends by requiring an empty message list from the harness.
 */
#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/TestDates.h"
#include "support/TextLocales.h"
#include "support/ViewHarness.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "buddy/BuddyPreferences.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "settings/AgentsSettingsState.h"
#include "settings/BuddySettingsState.h"
#include "settings/ClaudeStatusLineRow.h"
#include "settings/ClipboardSettingsState.h"
#include "settings/LanguageModelSettings.h"
#include "settings/TranslationServiceSettings.h"
#include "settings/ProfilesEditor.h"
#include "settings/SettingsState.h"
#include "dock/AppModel.h"
#include "dock/kit/AppIcons.h"
#include "dock/AppSettings.h"
#include "dock/kit/IconImageProvider.h"

#include <PellandrineCore/agents/ClaudeStatusLine.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace quorvelle;
using namespace testing_support;

namespace {

// Member order carries the lifetimes. C++ destroys members in reverse, so the harness goes before
// the states its views read, the states before the models and preferences they were given, and the
// fakes and the temporary home last. A new state belongs above the harness and below whatever it
// is built from.
class SettingsViewTest : public ::testing::Test {
protected:
    // The preferences, icons and hook file paths are already initialised when this body runs,
    // being members with initialisers. Within the body the order counts: the profiles editor
    // dereferences the model, and the clipboard and agents states dereference their models, so
    // each of these must be created first.
    SettingsViewTest()
    {
        const Platform& p = fakes.platform;
        // The clipboard test depends on this list: it picks the calculator in the chooser and
        // expects that entry's id, not its name, at the end of the ignored applications.
        fakes.installedApplications().installed = {{"com.bitwarden.desktop", "Bitwarden"},
                                                   {"org.keepassxc.KeePassXC", "KeePassXC"},
                                                   {"org.gnome.Calculator", "Calculator"},
                                                   {"org.gnome.TextEditor", "Text Editor"}};
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        // The clipboard model gets the same preferences object as the clipboard state and the
        // view, so a limit changed by a click in the pane is seen by all three.
        clipboard = std::make_unique<ClipboardModel>(
            ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(), fakes.pasteboard(),
                                     "quorvelle"},
            clipboardSettings);
        state = std::make_unique<SettingsState>(fakes.defaults(), settings);
        profiles = std::make_unique<ProfilesEditor>(*model, fakes.scheduler());
        clipboardState = std::make_unique<ClipboardSettingsState>(ClipboardSettingsState::Services{
            clipboardSettings, *clipboard, fakes.installedApplications(), fakes.scheduler(), "Allowed"});
        // The reader is shared rather than handed over: the fixture keeps its own pointer, so that
        // a test can set the sessions to be found after the model has been built.
        agentsModel = std::make_unique<AgentsModel>(
            agentsSettings, AgentsModel::Services{*p.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{agentReader});
        agentsState = std::make_unique<AgentsSettingsState>(
            AgentsSettingsState::Services{*agentsModel, agentsSettings, fakes.notifications()});
        // Time zone and locale are fixed so that the expected texts, such as "10:00 PM" and
        // "1,000,000", do not depend on the machine running the test.
        buddyState = std::make_unique<BuddySettingsState>(
            BuddySettingsState::Services{buddySettings, fakes.clock(), QTimeZone::utc(), QLocale(QStringLiteral("en_US"))});
        // The hook files lie under the temporary home, so connecting and disconnecting in a test
        // writes there and not in the home folder of whoever runs it.
        claudeRow = std::make_unique<ClaudeStatusLineRow>(hookFiles, fakes.log());
        languageModel = std::make_unique<LanguageModelSettings>(
            LanguageModelSettings::Services{fakes.defaults(), fakes.languageModel()});
        translationService = std::make_unique<TranslationServiceSettings>(
            TranslationServiceSettings::Services{fakes.defaults(), fakes.translationEngine()});
        // Two ids get an icon here. The agents test asks this same source which agents have one,
        // so adding or removing an id changes which of its two branches an agent takes.
        fakes.appIconSource().installSquare("org.keepassxc.KeePassXC", QColor("#6c9a3c"));
        fakes.appIconSource().installSquare("cursor", QColor("#3c6c9a"));
        // The QML engine takes ownership of an image provider, hence the bare new with no matching
        // delete. It is registered before any view is loaded, so that icon addresses can be
        // resolved from the start.
        harness.engine().addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(icons));
    }
    // A destructor body runs before the members are destroyed, so a view deleted here can still
    // read its states while it goes down.
    ~SettingsViewTest() override
    {
        // A view with a QObject parent is left to that parent; deleting it here as well would risk
        // a second delete. The pointer is null when a test stopped before load() or when loading
        // failed.
        if (view && !view->parent())
            delete view;
    }

    // Built apart: the window's tabbed content; its Window is no Item, which the harness's own window cannot hold.
    QQuickItem* load()
    {
        // The keys must match the property names the view declares. The variants carry bare
        // pointers, so ownership stays with the fixture. A second call overwrites the view
        // pointer, and the helpers below then work on the newer view.
        view = harness.load("SettingsView",
                            {{"state", QVariant::fromValue(state.get())},
                             {"model", QVariant::fromValue(model.get())},
                             {"settings", QVariant::fromValue(&settings)},
                             {"clipboardPreferences", QVariant::fromValue(&clipboardSettings)},
                             {"agentsPreferences", QVariant::fromValue(&agentsSettings)},
                             {"buddyPreferences", QVariant::fromValue(&buddySettings)},
                             {"profiles", QVariant::fromValue(profiles.get())},
                             {"clipboardState", QVariant::fromValue(clipboardState.get())},
                             {"clipboard", QVariant::fromValue(clipboard.get())},
                             {"agents", QVariant::fromValue(&agents)},
                             {"agentsState", QVariant::fromValue(agentsState.get())},
                             {"buddyState", QVariant::fromValue(buddyState.get())},
                             {"claudeRow", QVariant::fromValue(claudeRow.get())},
                             {"languageModel", QVariant::fromValue(languageModel.get())},
                             {"translationService", QVariant::fromValue(translationService.get())}});
        return view;
    }
    // An ASSERT inside a helper records a fatal failure but returns from the helper alone; the
    // calling test goes on. The same holds for click().
    void show(const QString& screenshot)
    {
        // The size is the one the tab test later requires the view to keep after each switch.
        ASSERT_FALSE(harness.render(view, screenshot, QSize(620, 460), "#1e1e20", 300).isEmpty());
    }
    // Scrolls the pane so the item shows, as a person would before clicking it.
    static void reveal(QQuickItem* item)
    {
        // Walks up from the item to the nearest scrolling ancestor, scrolls that one and stops. An
        // item with no such ancestor is left where it is, so click() can call this for tabs and
        // popups too.
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            // Mapping into the content item gives a position that does not depend on how far the
            // pane is scrolled at the moment.
            auto* content = up->property("contentItem").value<QQuickItem*>();
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            // The furthest the pane can scroll. With content 1000 high in a pane of 400 it is 600;
            // an item at 700 gives 700 - 200 = 500, one at 100 gives -100 and becomes 0, one at
            // 950 gives 750 and becomes 600. The max with 0 covers content shorter than the pane,
            // where std::clamp would otherwise get an upper bound below its lower one, which is
            // undefined.
            const qreal most = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 2, 0, most));
            return;
        }
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        reveal(item);
        // Taken after reveal(), since scrolling moves the item in the scene; a centre worked out
        // earlier would send the click to whatever lay there before.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Also inside a repeater's rows, which are no QObject children of the view.
    [[nodiscard]] QString textNamed(const char* name) const
    {
        // A missing item gives a marker text instead of an empty one, so a failed comparison tells
        // a lost item from an item without text.
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    // Keys go to the window and so to whichever item has the focus; callers focus the field first.
    // Sending one character at a time makes the field pass through each partial text, as it would
    // for a person.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(view->window(), *c);
    }
    // Takes the setting's name without its suffix: "peeks" looks for "peeksSwitch". A switch that
    // is not found reads as off.
    [[nodiscard]] bool switchOn(const char* name) const
    {
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name) + "Switch");
        return item && item->property("checked").toBool();
    }

    TempHome home;
    FakePlatform fakes{home};
    AppIcons icons{fakes.appIconSource()};
    std::unique_ptr<AppModel> model;
    AppSettings settings{fakes.defaults()};
    ClipboardPreferences clipboardSettings{fakes.defaults()};
    AgentsPreferences agentsSettings{fakes.defaults()};
    BuddyPreferences buddySettings{fakes.defaults()};
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<SettingsState> state;
    std::unique_ptr<ProfilesEditor> profiles;
    std::unique_ptr<ClipboardSettingsState> clipboardState;
    // A plain object that fills the view's agents property; the tests do not use it for anything
    // else.
    QObject agents;
    std::shared_ptr<FakeAgentReader> agentReader = std::make_shared<FakeAgentReader>();
    std::unique_ptr<AgentsModel> agentsModel;
    std::unique_ptr<AgentsSettingsState> agentsState;
    std::unique_ptr<BuddySettingsState> buddyState;
    // States a test replaced: the views loaded over them live as long as the harness.
    std::vector<std::unique_ptr<BuddySettingsState>> replacedBuddyStates;
    // Also read by a test, which overwrites the settings file named here to provoke a failure.
    pellandrine::ClaudeHookFiles hookFiles =
        pellandrine::ClaudeHookFiles::in(home.path(".local/share/Pellandrine"), home.home());
    std::unique_ptr<ClaudeStatusLineRow> claudeRow;
    std::unique_ptr<LanguageModelSettings> languageModel;
    std::unique_ptr<TranslationServiceSettings> translationService;
    ViewHarness harness;
    // Set by load(). Whether the fixture has to delete it depends on its parent; see the
    // destructor.
    QQuickItem* view = nullptr;
};

TEST_F(SettingsViewTest, GeneralShowsTheDefaultsAndFollowsItsSwitches)
{
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-general");
    EXPECT_EQ(REQUIRED(itemNamed(view, "position"))->property("displayText").toString(), "Bottom");
    EXPECT_FALSE(switchOn("alwaysShow"));
    EXPECT_TRUE(switchOn("peeks"));
    EXPECT_TRUE(switchOn("shelfHover"));
    EXPECT_FALSE(switchOn("launchAtLogin"));
    EXPECT_TRUE(textOfChild(view, "alwaysShowCaption").startsWith("The bar hides until you need it."));
    // The edge to move the pointer to is the bar's.
    for (const auto& [index, edge] : {std::pair{1, "left"}, {2, "right"}, {0, "bottom"}}) {
        // The bottom edge comes last in the loop, which puts the bar back where the test found it
        // before the next steps.
        state->setDockEdgeIndex(index);
        EXPECT_TRUE(textOfChild(view, "alwaysShowCaption").contains(QString("Move the pointer to the %1 edge").arg(edge)))
            << textOfChild(view, "alwaysShowCaption").toStdString();
    }

    click(itemNamed(view, "alwaysShowSwitch"));
    // Read straight after the click: the switch writes its value at once, with no separate save
    // step.
    EXPECT_TRUE(fakes.defaults().boolValue("barAlwaysVisible"));
    EXPECT_TRUE(textOfChild(view, "alwaysShowCaption").startsWith("The bar stays on screen"));
    // The same text whatever the edge.
    state->setDockEdgeIndex(1);
    EXPECT_EQ(REQUIRED(itemNamed(view, "position"))->property("displayText").toString(), "Left");
    EXPECT_TRUE(textOfChild(view, "alwaysShowCaption").startsWith("The bar stays on screen"));

    // A refused login item: logged, and the switch shows what the desktop has.
    fakes.loginItem().failure = "read-only file system";
    click(itemNamed(view, "launchAtLoginSwitch"));
    // Exactly one request, to turn it on. A retry, or a second request to turn it off again after
    // the refusal, would lengthen this list.
    EXPECT_EQ(fakes.loginItem().requests, QList<bool>({true}));
    EXPECT_FALSE(switchOn("launchAtLogin"));
    fakes.loginItem().failure.reset();
    // This click asks for "on" again, which works because the refused attempt left the switch
    // showing off.
    click(itemNamed(view, "launchAtLoginSwitch"));
    EXPECT_TRUE(switchOn("launchAtLogin"));
    // Afterwards the switch still follows the model.
    settings.setBarAlwaysVisible(false);
    // In QML, writing a property from script replaces its binding. The switches were clicked
    // before this point, so a change made from C++ shows whether the link to the settings survived
    // the clicks.
    EXPECT_FALSE(switchOn("alwaysShow"));
    harness.grab("settings-general-edited");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A switch changed while the settings cannot be written: the window says so under the pane, with
// the system's reason, until a save goes through.
TEST_F(SettingsViewTest, ASettingThatCannotBeSavedIsToldUnderThePane)
{
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-not-saved");
    EXPECT_EQ(textOfChild(view, "settingsSaveState"), QString());
    fakes.defaults().saveFailureToGive = "the file is read-only";
    click(itemNamed(view, "alwaysShowSwitch"));
    // The failed save does not undo the change: the switch keeps its new value, and the message
    // alone tells that it was not stored.
    EXPECT_TRUE(switchOn("alwaysShow"));
    EXPECT_TRUE(textOfChild(view, "settingsSaveState").startsWith("Not saved: the file is read-only."))
        << textOfChild(view, "settingsSaveState").toStdString();
    harness.grab("settings-not-saved");
    fakes.defaults().saveFailureToGive.clear();
    // Clearing the failure in the fake saves nothing by itself. This second click turns the switch
    // off again and so brings about the save whose success removes the message.
    click(itemNamed(view, "alwaysShowSwitch"));
    EXPECT_EQ(textOfChild(view, "settingsSaveState"), QString());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, TabsSwitchPanesAndAreStored)
{
    // A number that is no tab id stands in the stored setting before the view loads. The view must
    // still open on a pane, the one holding the position picker, instead of showing none.
    fakes.defaults().setInteger(SettingsState::tabKey, 42);
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-tabs");
    EXPECT_NE(itemNamed(view, "position"), nullptr);
    for (const QString& tab : SettingsState::tabIDs()) {
        click(itemNamed(view, "tab-" + tab));
        EXPECT_EQ(fakes.defaults().string(SettingsState::tabKey), tab);
        // Panes differ in content height, but switching between them must not resize the window's
        // content.
        EXPECT_EQ(view->size(), QSizeF(620, 460));
    }
    harness.grab("settings-buddy-place");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A tab taller than the window says that it scrolls before anyone tries: its scroll bar stays in
// view and its bottom edge fades; scrolled to the end, the top edge fades instead. A tab that fits
// shows neither.
TEST_F(SettingsViewTest, LongTabsShowThatTheyScroll)
{
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-scroll-hint");
    // A missing item gives -1, which equals neither of the two expected opacities, so the waits
    // below run out and fail instead of passing by accident.
    const auto fade = [this](const char* name) {
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
        return item ? item->opacity() : -1;
    };
    for (const QString& tab : SettingsState::tabIDs()) {
        SCOPED_TRACE(tab.toStdString());
        click(itemNamed(view, "tab-" + tab));
        // Looked up again for each tab, as the form whose scroll bar this is changes with the
        // pane.
        QQuickItem* bar = itemNamed(view, QStringLiteral("formScrollBar"));
        ASSERT_NE(bar, nullptr);
        auto* form = bar->parentItem();
        ASSERT_TRUE(form && form->inherits("QQuickFlickable"));
        form->setProperty("contentY", 0);
        // What is expected follows from the measured heights. Content of 700 in a form of 400
        // scrolls, so thumb and bottom fade must reach 1 and the top fade 0; content of 300 does
        // not, so all three must be 0.
        const bool scrolls = form->property("contentHeight").toReal() > form->height();
        // These are taller than the window whatever they hold; the others as their lists are long.
        if (tab == "general" || tab == "clipboard" || tab == "buddy") {
            EXPECT_TRUE(scrolls) << "a long tab";
        }
        QQuickItem* thumb = bar->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(thumb, nullptr);
        // Waits for the exact end value, so an opacity still on its way between 0 and 1 is not
        // taken for the result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return thumb->opacity() == (scrolls ? 1 : 0); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return fade("bottomFade") == (scrolls ? 1 : 0) && fade("topFade") == 0; }, 5000));
        if (!scrolls)
            continue;
        // The thumb must be long enough to notice, yet clearly shorter than the form, or it would
        // not tell that part of the content is hidden.
        EXPECT_GT(thumb->height(), 20);
        EXPECT_LT(thumb->height(), form->height() - 20);
        harness.grab("settings-" + tab + "-scrolls");

        // Content height less form height is the last scroll position: for 700 in 400 it is 300,
        // where the form's bottom meets the end of the content.
        form->setProperty("contentY", form->property("contentHeight").toReal() - form->height());
        EXPECT_TRUE(QTest::qWaitFor([&] { return fade("bottomFade") == 0 && fade("topFade") == 1; }, 5000));
        EXPECT_EQ(thumb->opacity(), 1);
        harness.grab("settings-" + tab + "-scrolled-to-end");
        form->setProperty("contentY", 0);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, ProfilesListAndDetail)
{
    state->setTab("profiles");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-profiles");
    // The first profile is chosen when the pane comes on screen.
    EXPECT_EQ(REQUIRED(itemNamed(view, "profileName"))->property("text").toString(), "Laptop");
    EXPECT_NE(itemWithText(view, "Widget"), nullptr);

    click(itemNamed(view, "addProfile"));
    // There are two profiles at the start. The new one is added at the end and chosen at once,
    // which is why the next steps address it as index 2.
    EXPECT_EQ(model->profiles().size(), 3);
    EXPECT_EQ(REQUIRED(itemNamed(view, "profileName"))->property("text").toString(), "New Profile");
    EXPECT_NE(itemWithText(view, "Weather"), nullptr);
    harness.grab("settings-profiles-new");

    // A widget no kind has still gets its (empty) row.
    QList<pellandrine::Profile> edited = model->profiles();
    // The list is a copy, so this append changes nothing in the model until setProfiles() hands
    // the whole list back.
    edited[2].items.append(pellandrine::DockItem::makeWidget("retiredWidget"));
    model->setProfiles(edited);
    EXPECT_NE(itemNamed(view, "entry-5"), nullptr);
    harness.grab("settings-profile-detail");

    // The trigger's list shows every choice whole, wider than its button where one needs it.
    QQuickItem* trigger = itemNamed(view, "trigger");
    ASSERT_NE(trigger, nullptr);
    // The list opens in a window of its own. Its texts are therefore searched from that window's
    // content item; a search from the view would not reach them.
    auto* list = trigger->property("popupWindow").value<QQuickWindow*>();
    ASSERT_NE(list, nullptr);
    click(trigger);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isExposed(); }, 2000));
    (void)QTest::qWaitFor([&] { return itemWithText(list->contentItem(), "Never (pin from the status menu)") != nullptr; }, 5000);
    EXPECT_NE(itemWithText(list->contentItem(), "Never (pin from the status menu)"), nullptr);
    EXPECT_TRUE(cutTexts(list->contentItem()).isEmpty()) << cutTexts(list->contentItem()).join(", ").toStdString();
    // Window widths are whole numbers while item widths may be fractions, hence the rounding
    // before comparing.
    EXPECT_GE(list->width(), qRound(trigger->width()));
    // The list is closed and seen to be gone before the test continues, so that it cannot cover or
    // take input from the main window.
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "dismiss"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 2000));

    profiles->select("no such profile");
    EXPECT_NE(itemNamed(view, "selectAProfile"), nullptr);
    harness.grab("settings-profiles-none");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, ClipboardPaneChooserAndConfirmation)
{
    state->setTab("clipboard");
    // Made before loading so that the pane starts with a collection and its "none" note hidden;
    // the end of the test removes this one and expects the note.
    clipboard->createCollection("Work");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-clipboard");
    EXPECT_NE(itemWithText(view, "Keep 300 items"), nullptr);
    EXPECT_NE(itemWithText(view, "Bitwarden"), nullptr);
    EXPECT_NE(itemWithText(view, "1password"), nullptr);
    EXPECT_TRUE(switchOn("record"));
    EXPECT_FALSE(switchOn("preview"));
    EXPECT_TRUE(switchOn("forgetSensitive"));
    EXPECT_EQ(REQUIRED(itemNamed(view, "maxAge"))->property("displayText").toString(), "Never");
    EXPECT_FALSE(REQUIRED(itemNamed(view, "noCollections"))->isVisible());

    click(itemNamed(view, "limitPlus"));
    // One step of the button adds 50: the limit goes from 300 to 350, in the stored setting as
    // well as in the text.
    EXPECT_EQ(fakes.defaults().integer("clipboardLimit"), 350);
    EXPECT_NE(itemWithText(view, "Keep 350 items"), nullptr);

    click(itemNamed(view, "addApp"));
    harness.grab("settings-clipboard-chooser");
    EXPECT_TRUE(REQUIRED(itemNamed(view, "chooser"))->isVisible());
    click(itemWithText(view, "Calculator"));
    EXPECT_FALSE(REQUIRED(itemNamed(view, "chooser"))->isVisible());
    EXPECT_EQ(clipboardSettings.ignoredBundleIDs().constLast(), "org.gnome.Calculator");

    click(itemNamed(view, "clearHistory"));
    EXPECT_TRUE(REQUIRED(itemNamed(view, "confirmClear"))->isVisible());
    harness.grab("settings-clipboard-clear");
    // Searched inside the confirmation and not from the view, so that a cancel button elsewhere in
    // the pane cannot be clicked by mistake.
    click(itemNamed(itemNamed(view, "confirmClear"), "cancel"));
    EXPECT_FALSE(REQUIRED(itemNamed(view, "confirmClear"))->isVisible());

    // Deleted through the model, behind the view's back: the pane must follow the model and not
    // just its own buttons. Index 0 exists because the test created a collection.
    clipboard->deleteCollection(QUuid::fromString(clipboardState->collectionIDs()[0]));
    EXPECT_TRUE(REQUIRED(itemNamed(view, "noCollections"))->isVisible());
    harness.grab("settings-clipboard-edited");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, AgentsPaneCountsSessionsAndToldOfAMissingService)
{
    state->setTab("agents");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    // The kind's prefix goes in front of the id, so sessions of different kinds stay distinct even
    // with the same short id.
    const auto session = [](const QString& id, pellandrine::AgentKind kind) {
        pellandrine::AgentSession made;
        made.id = kind.idPrefix() + id;
        made.kind = kind;
        made.updatedAt = QDateTime(QDate(2026, 12, 12), QTime(9, 0), QTimeZone::utc());
        return made;
    };
    // Two, one and none: together they cover the plural, the singular and the zero form of the
    // count's text.
    agentReader->answer = {session("a", pellandrine::AgentKind::cursor), session("b", pellandrine::AgentKind::cursor),
                           session("c", pellandrine::AgentKind::codex)};
    agentsModel->refresh();
    // The refresh finishes later, so the counts may not be read before it is done. The wait is an
    // ASSERT because the rest of the test rests on those counts.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !agentsModel->isRefreshing(); }, 20000));
    // Showing the pane looks at the bus once and asks no leave.
    EXPECT_EQ(fakes.notifications().waitingChecks(), 1);
    fakes.notifications().answerAuthorization(true);
    show("settings-agents");
    EXPECT_TRUE(switchOn("trackAgents"));
    EXPECT_TRUE(switchOn("agentNotifications"));
    EXPECT_EQ(textNamed("count-cursor"), "2 sessions");
    EXPECT_EQ(textNamed("count-codex"), "1 session");
    EXPECT_EQ(textNamed("count-claudeCode"), "0 sessions");
    EXPECT_EQ(textNamed("count-antigravity"), "0 sessions");
    // Each agent by its application's icon where the desktop has one, else by its own glyph.
    for (const char* kind : {"claudeCode", "codex", "cursor", "antigravity"}) {
        SCOPED_TRACE(kind);
        QQuickItem* icon = itemNamed(view, QStringLiteral("icon-") + kind);
        ASSERT_NE(icon, nullptr);
        // The expectation comes from the same icon source the view uses, so the check holds for
        // whichever agents have an icon installed there.
        const bool installed = fakes.appIconSource().iconForApplication(
            icon->property("desktopID").toString()).isNull() == false;
        EXPECT_EQ(icon->property("shownIcon").toString(), installed ? "application" : "symbol");
        EXPECT_FALSE(icon->property("fallbackSymbol").toString().isEmpty());
    }
    EXPECT_FALSE(REQUIRED(itemNamed(view, "noNotificationService"))->isVisible());

    click(itemNamed(view, "agentNotificationsSwitch"));
    // The fallback is true here, so a false answer proves that the value was really stored and not
    // just absent.
    EXPECT_FALSE(fakes.defaults().boolValue("agentNotifications", true));
    click(itemNamed(view, "agentNotificationsSwitch"));
    EXPECT_TRUE(fakes.defaults().boolValue("agentNotifications"));
    fakes.notifications().answerAuthorization(false);
    // Neither loading the pane nor switching notifications off and on may ask for permission; the
    // one check made at loading is counted apart.
    EXPECT_EQ(fakes.notifications().authorizationRequests, 0);
    EXPECT_TRUE(REQUIRED(itemNamed(view, "noNotificationService"))->isVisible());

    // Tracking off: every count falls to 0 at the model's next refresh.
    click(itemNamed(view, "trackAgentsSwitch"));
    agentsModel->refresh();
    // Unlike the first refresh, this one is not waited for: with tracking off the counts must
    // already be 0 when refresh() returns.
    EXPECT_EQ(textNamed("count-cursor"), "0 sessions");
    harness.grab("settings-agents-no-service");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, BuddyPaneDefaultsAndItsDimming)
{
    state->setTab("buddy");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-buddy");
    EXPECT_EQ(REQUIRED(itemNamed(view, "level"))->property("currentIndex").toInt(), 0);
    EXPECT_TRUE(switchOn("onlyUnfocused"));
    // switchOn() adds its own suffix, so "health" becomes "category-healthSwitch". The temporary
    // byte array lives until the end of the full expression, which keeps the pointer valid during
    // the call.
    for (const char* id : {"agents", "meetings", "limits", "system", "health"})
        EXPECT_TRUE(switchOn((QByteArray("category-") + id).constData())) << id;
    EXPECT_NE(itemWithText(view, "Battery & disk"), nullptr);
    EXPECT_TRUE(switchOn("quietHours"));
    // The locale may put a narrow no-break space between the time and AM or PM. It is turned into
    // a plain space so that the expected texts can be typed normally.
    const auto shown = [this](const char* name) {
        return REQUIRED(itemNamed(view, name))
            ->property("displayText")
            .toString()
            .replace(QChar(0x202f), QLatin1Char(' '));
    };
    EXPECT_EQ(shown("quietFrom"), "10:00 PM");
    EXPECT_EQ(shown("quietTo"), "8:00 AM");
    EXPECT_EQ(REQUIRED(itemNamed(view, "budget"))->property("text").toString(), "0");
    reveal(itemNamed(view, "budget"));
    harness.grab("settings-buddy-lower");

    // Off: the agents and categories dim and refuse clicks, their values kept; the rest stays.
    click(itemNamed(view, "level-2"));
    EXPECT_EQ(fakes.defaults().string("buddyLevel"), "off");
    EXPECT_FALSE(REQUIRED(itemNamed(view, "agentsSection"))->isEnabled());
    EXPECT_FALSE(REQUIRED(itemNamed(view, "categoriesSection"))->isEnabled());
    click(itemNamed(view, "category-healthSwitch"));
    EXPECT_TRUE(switchOn("category-health"));
    // The refused click must leave no trace: not just the switch but the stored setting too, whose
    // key does not even exist yet.
    EXPECT_FALSE(fakes.defaults().contains("buddyCategories"));
    EXPECT_TRUE(REQUIRED(itemNamed(view, "quietHoursRow"))->isEnabled());
    EXPECT_TRUE(REQUIRED(itemNamed(view, "budget"))->isEnabled());
    reveal(itemNamed(view, "agentsSection"));
    harness.grab("settings-buddy-off");
    click(itemNamed(view, "level-1"));
    EXPECT_EQ(fakes.defaults().string("buddyLevel"), "important");
    click(itemNamed(view, "category-healthSwitch"));
    // What is stored is the list of categories still on, in the order of the pane. The same click
    // was refused above while the level was off; now it takes health out.
    EXPECT_EQ(fakes.defaults().stringList("buddyCategories"), QStringList({"agents", "meetings", "limits", "system"}));

    // Quiet hours off dims the pickers, their hours kept.
    click(itemNamed(view, "quietHoursSwitch"));
    EXPECT_FALSE(fakes.defaults().boolValue("quietHoursOn", true));
    EXPECT_FALSE(REQUIRED(itemNamed(view, "quietHoursRow"))->isEnabled());
    EXPECT_EQ(shown("quietFrom"), "10:00 PM");
    reveal(itemNamed(view, "quietHoursRow"));
    harness.grab("settings-buddy-quiet-off");
    click(itemNamed(view, "quietHoursSwitch"));
    // The list's own window is another test's matter (the shared picker's): here, its choice.
    ASSERT_TRUE(QMetaObject::invokeMethod(itemNamed(view, "quietFrom"), "activated", Q_ARG(int, 23)));
    // The picker's index is the hour itself, so choosing 23 stores 23 and shows 11:00 PM.
    EXPECT_EQ(fakes.defaults().integer("quietStartHour"), 23);
    EXPECT_EQ(shown("quietFrom"), "11:00 PM");

    // A budget typed with the locale's grouping is stored as a number.
    auto* budget = itemNamed(view, "budget");
    reveal(budget);
    budget->forceActiveFocus();
    // Emptied first because the field shows "0", and the typed digits would otherwise be joined to
    // it.
    budget->setProperty("text", "");
    type("1,000,000");
    // No Return was pressed: the budget is stored while typing, with the grouping commas taken
    // out.
    EXPECT_EQ(fakes.defaults().integer("claudeBudgetTokens"), 1000000);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The health category's caption names the hour of the day's summary as the locale writes times.
TEST_F(SettingsViewTest, BuddyPaneWritesTheSummaryTimeInEachLocale)
{
    state->setTab("buddy");
    for (const TextLocale& row : kTextLocales) {
        SCOPED_TRACE(row.name);
        // The state of the previous round is kept alive instead of destroyed, because the view
        // loaded over it still exists. The member is empty after the move until the next statement
        // fills it, and load() then passes on the new state.
        replacedBuddyStates.push_back(std::move(buddyState));
        buddyState = std::make_unique<BuddySettingsState>(BuddySettingsState::Services{
            buddySettings, fakes.clock(), QTimeZone::utc(), QLocale(QString::fromLatin1(row.name))});
        ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
        show(QStringLiteral("settings-buddy-") + QString::fromLatin1(row.name));
        const QString caption = QStringLiteral("Water, focus breaks, the summary at ") + QString::fromLatin1(row.summary) + '.';
        // Exactly one item must carry the caption: none means the time was written differently,
        // two that it is shown twice. Special spaces in the item's text are made plain before
        // comparing.
        EXPECT_EQ(itemsWhere(view, [&](QQuickItem* item) {
                      return plainSpaces(item->property("text").toString()) == caption;
                  }).size(),
                  1)
            << caption.toStdString();
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, ClaudeRowShowsWhatTheFileSays)
{
    state->setTab("buddy");
    // Set before loading so that the field starts with a value; the test then follows this budget
    // through connecting and disconnecting.
    buddySettings.setClaudeBudgetTokens(1000000);
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-buddy-top");
    auto* button = itemNamed(view, "claudeButton");
    reveal(button);
    EXPECT_EQ(button->property("text").toString(), "Connect");
    EXPECT_EQ(REQUIRED(itemNamed(view, "budget"))->property("text").toString(), "1,000,000");
    harness.grab("settings-buddy-claude-not-connected");

    click(button);
    EXPECT_EQ(button->property("text").toString(), "Disconnect");
    EXPECT_TRUE(textOfChild(view, "claudeCaption").startsWith("Connected. The session and week update"));
    // While connected the budget row is hidden, but its value is kept: after the second click the
    // row returns with the same number.
    EXPECT_FALSE(REQUIRED(itemNamed(view, "budgetRow"))->isVisible());
    EXPECT_FALSE(REQUIRED(itemNamed(view, "claudeFailure"))->isVisible());
    harness.grab("settings-buddy-claude-connected");
    click(button);
    EXPECT_TRUE(REQUIRED(itemNamed(view, "budgetRow"))->isVisible());
    EXPECT_EQ(REQUIRED(itemNamed(view, "budget"))->property("text").toString(), "1,000,000");

    // Leaves an object that ends after a key and its colon, which no JSON parser accepts. The file
    // is closed before the click so that the text is on disk when the row reads it.
    QFile broken(hookFiles.settingsFile);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{\"theme\": ");
    broken.close();
    click(button);
    // A failed attempt leaves the button offering the same action, so a person can repair the file
    // and try again.
    EXPECT_EQ(button->property("text").toString(), "Connect");
    EXPECT_TRUE(REQUIRED(itemNamed(view, "claudeFailure"))->isVisible());
    EXPECT_EQ(textOfChild(view, "claudeFailure"), "Could not change ~/.claude/settings.json. Check that it is valid JSON.");
    harness.grab("settings-buddy-claude-failed");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, LanguageModelRowTellsWhetherAModelAnswers)
{
    state->setTab("buddy");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-buddy-model");
    // Showing the pane asks once.
    EXPECT_EQ(fakes.languageModel().checks, 1);
    // The fake holds its answer until told, so the test decides when the row leaves its waiting
    // state and with which result.
    fakes.languageModel().answerChecks({LanguageModel::Availability::State::available, "127.0.0.1:8080"});
    auto* endpoint = itemNamed(view, "endpoint");
    reveal(endpoint);
    EXPECT_EQ(textOfChild(view, "availability"), "A language model answers at 127.0.0.1:8080.");
    harness.grab("settings-buddy-model-available");

    // Typing an address off this machine in clear text: told why, not stored; finishing the edit
    // asks again.
    endpoint->forceActiveFocus();
    type("http://10.0.0.5:8080");
    EXPECT_FALSE(fakes.defaults().contains("assistantEndpoint"));
    EXPECT_TRUE(REQUIRED(itemNamed(view, "endpointProblem"))->isVisible());
    QTest::keyClick(view->window(), Qt::Key_Return);
    // Finishing the edit asks again even though the typed address was refused; the answer given
    // next is still about the earlier address.
    EXPECT_EQ(fakes.languageModel().checks, 2);
    fakes.languageModel().answerChecks({LanguageModel::Availability::State::unreachable, "127.0.0.1:8080"});
    EXPECT_EQ(textOfChild(view, "availability"), "No language model answers at 127.0.0.1:8080.");
    harness.grab("settings-buddy-model-unreachable");

    // Clearing the text leaves the focus in the field, so the next address is typed on its own and
    // not after the refused one.
    endpoint->setProperty("text", "");
    type("https://models.example.com/v1");
    // An address that is accepted is stored while typing, without Return, and takes the problem
    // note away.
    EXPECT_EQ(fakes.defaults().string("assistantEndpoint"), "https://models.example.com/v1");
    EXPECT_FALSE(REQUIRED(itemNamed(view, "endpointProblem"))->isVisible());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Beside the language model, the translation service: the panel's "Open Settings…" leads here.
TEST_F(SettingsViewTest, TranslationServiceRowTellsWhetherAServiceAnswers)
{
    state->setTab("buddy");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-buddy-translation");
    auto& engine = fakes.translationEngine();
    EXPECT_EQ(engine.languageCalls, 1) << "showing the pane asks once";
    // No value means that no service answered; further down a list of languages stands for one
    // that did.
    engine.answerLanguages(std::nullopt);
    auto* endpoint = itemNamed(view, "translationEndpoint");
    reveal(endpoint);
    EXPECT_EQ(textOfChild(view, "translationAvailability"), "No translation service answers at 127.0.0.1:5000.");
    // The test never answers the language model's check, so that row must go on waiting while this
    // one already has its result.
    EXPECT_EQ(textOfChild(view, "availability"), "Asking the server…") << "the language model's row is apart";

    endpoint->forceActiveFocus();
    type("http://translate.example:5000");
    EXPECT_FALSE(fakes.defaults().contains("translationService"));
    EXPECT_EQ(textOfChild(view, "translationEndpointProblem"), "A server on another machine needs an https address.");
    endpoint->setProperty("text", "");
    type("http://127.0.0.1:5001");
    // Plain http is accepted for an address on this machine, whereas the same scheme was refused
    // for another host just above.
    EXPECT_EQ(fakes.defaults().string("translationService"), "http://127.0.0.1:5001");
    EXPECT_FALSE(REQUIRED(itemNamed(view, "translationEndpointProblem"))->isVisible());
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(engine.languageCalls, 2) << "finishing the edit asks again";
    engine.answerLanguages(QStringList{"en", "de"});
    // Just the start is compared, leaving whatever the row adds about the address or the languages
    // out of this check.
    EXPECT_TRUE(textOfChild(view, "translationAvailability").startsWith("A translation service answers at "));
    harness.grab("settings-buddy-translation-available");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
