#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "clipboard/ClipboardModel.h"
#include "settings/ClipboardSettingsState.h"
#include "settings/ProfilesEditor.h"
#include "settings/SettingsState.h"
#include "shell/AppModel.h"
#include "shell/AppIcons.h"
#include "shell/AppSettings.h"
#include "shell/IconImageProvider.h"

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

class SettingsViewTest : public ::testing::Test {
protected:
    SettingsViewTest()
    {
        const Platform& p = fakes.platform;
        fakes.installedApplications().installed = {{"com.bitwarden.desktop", "Bitwarden"},
                                                   {"org.keepassxc.KeePassXC", "KeePassXC"},
                                                   {"org.gnome.Calculator", "Calculator"},
                                                   {"org.gnome.TextEditor", "Text Editor"}};
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        settings = std::make_unique<AppSettings>(fakes.defaults());
        clipboard = std::make_unique<ClipboardModel>(
            ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(), fakes.pasteboard(),
                                     "quorvelle"},
            *settings);
        state = std::make_unique<SettingsState>(fakes.defaults(), *settings);
        profiles = std::make_unique<ProfilesEditor>(*model, fakes.scheduler());
        clipboardState = std::make_unique<ClipboardSettingsState>(ClipboardSettingsState::Services{
            *settings, *clipboard, fakes.installedApplications(), fakes.scheduler(), "Allowed"});
        fakes.appIconSource().installSquare("org.keepassxc.KeePassXC", QColor("#6c9a3c"));
        harness.engine().addImageProvider(
            IconImageProvider::appProviderId, new IconImageProvider(IconImageProvider::Kind::application, icons));
    }
    ~SettingsViewTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    QQuickItem* load()
    {
        view = harness.load("SettingsView",
                            {{"state", QVariant::fromValue(state.get())},
                             {"model", QVariant::fromValue(model.get())},
                             {"settings", QVariant::fromValue(settings.get())},
                             {"profiles", QVariant::fromValue(profiles.get())},
                             {"clipboardState", QVariant::fromValue(clipboardState.get())},
                             {"clipboard", QVariant::fromValue(clipboard.get())},
                             {"agents", QVariant::fromValue(&agents)}});
        return view;
    }
    void show(const QString& screenshot)
    {
        ASSERT_FALSE(harness.render(view, screenshot, QSize(620, 460), "#1e1e20", 300).isEmpty());
    }
    // Scrolls the pane so the item shows, as a person would before clicking it.
    static void reveal(QQuickItem* item)
    {
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            auto* content = up->property("contentItem").value<QQuickItem*>();
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal most = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 2, 0, most));
            return;
        }
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        reveal(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    [[nodiscard]] bool switchOn(const char* name) const
    {
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name) + "Switch");
        return item && item->property("checked").toBool();
    }

    TempHome home;
    FakePlatform fakes{home};
    AppIcons icons{fakes.appIconSource()};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<SettingsState> state;
    std::unique_ptr<ProfilesEditor> profiles;
    std::unique_ptr<ClipboardSettingsState> clipboardState;
    QObject agents;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(SettingsViewTest, GeneralShowsTheDefaultsAndFollowsItsSwitches)
{
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-general");
    EXPECT_EQ(itemNamed(view, "position")->property("displayText").toString(), "Bottom");
    EXPECT_FALSE(switchOn("alwaysShow"));
    EXPECT_TRUE(switchOn("peeks"));
    EXPECT_TRUE(switchOn("shelfHover"));
    EXPECT_FALSE(switchOn("launchAtLogin"));
    EXPECT_TRUE(textOfChild(view, "alwaysShowCaption").startsWith("The bar hides like the Dock."));

    click(itemNamed(view, "alwaysShowSwitch"));
    EXPECT_TRUE(fakes.defaults().boolValue("barAlwaysVisible"));
    EXPECT_TRUE(textOfChild(view, "alwaysShowCaption").startsWith("The bar stays on screen"));
    // The same text whatever the edge.
    state->setDockEdgeIndex(1);
    EXPECT_EQ(itemNamed(view, "position")->property("displayText").toString(), "Left");
    EXPECT_TRUE(textOfChild(view, "alwaysShowCaption").startsWith("The bar stays on screen"));

    // A refused login item: logged, and the switch shows what the desktop has.
    fakes.loginItem().failure = "read-only file system";
    click(itemNamed(view, "launchAtLoginSwitch"));
    EXPECT_EQ(fakes.loginItem().requests, QList<bool>({true}));
    EXPECT_FALSE(switchOn("launchAtLogin"));
    fakes.loginItem().failure.reset();
    click(itemNamed(view, "launchAtLoginSwitch"));
    EXPECT_TRUE(switchOn("launchAtLogin"));
    // Afterwards the switch still follows the model.
    settings->setBarAlwaysVisible(false);
    EXPECT_FALSE(switchOn("alwaysShow"));
    harness.grab("settings-general-edited");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, TabsSwitchPanesAndAreStored)
{
    fakes.defaults().setInteger(SettingsState::tabKey, 42);
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-tabs");
    EXPECT_NE(itemNamed(view, "position"), nullptr);
    for (const QString& tab : SettingsState::tabIDs()) {
        click(itemNamed(view, "tab-" + tab));
        EXPECT_EQ(fakes.defaults().string(SettingsState::tabKey), tab);
        EXPECT_EQ(view->size(), QSizeF(620, 460));
    }
    harness.grab("settings-buddy-place");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, ProfilesListAndDetail)
{
    state->setTab("profiles");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-profiles");
    // The first profile is chosen when the pane comes on screen.
    EXPECT_EQ(itemNamed(view, "profileName")->property("text").toString(), "Laptop");
    EXPECT_NE(itemWithText(view, "Widget"), nullptr);

    click(itemNamed(view, "addProfile"));
    EXPECT_EQ(model->profiles().size(), 3);
    EXPECT_EQ(itemNamed(view, "profileName")->property("text").toString(), "New Profile");
    EXPECT_NE(itemWithText(view, "Weather"), nullptr);
    harness.grab("settings-profiles-new");

    // A widget no kind has still gets its (empty) row.
    QList<pellandrine::Profile> edited = model->profiles();
    edited[2].items.append(pellandrine::DockItem::makeWidget("retiredWidget"));
    model->setProfiles(edited);
    EXPECT_NE(itemNamed(view, "entry-5"), nullptr);
    harness.grab("settings-profile-detail");

    profiles->select("no such profile");
    EXPECT_NE(itemNamed(view, "selectAProfile"), nullptr);
    harness.grab("settings-profiles-none");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SettingsViewTest, ClipboardPaneChooserAndConfirmation)
{
    state->setTab("clipboard");
    clipboard->createCollection("Work");
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    show("settings-clipboard");
    EXPECT_NE(itemWithText(view, "Keep 300 items"), nullptr);
    EXPECT_NE(itemWithText(view, "Bitwarden"), nullptr);
    EXPECT_NE(itemWithText(view, "1password"), nullptr);
    EXPECT_TRUE(switchOn("record"));
    EXPECT_FALSE(switchOn("preview"));
    EXPECT_TRUE(switchOn("forgetSensitive"));
    EXPECT_EQ(itemNamed(view, "maxAge")->property("displayText").toString(), "Never");
    EXPECT_FALSE(itemNamed(view, "noCollections")->isVisible());

    click(itemNamed(view, "limitPlus"));
    EXPECT_EQ(fakes.defaults().integer("clipboardLimit"), 350);
    EXPECT_NE(itemWithText(view, "Keep 350 items"), nullptr);

    click(itemNamed(view, "addApp"));
    harness.grab("settings-clipboard-chooser");
    EXPECT_TRUE(itemNamed(view, "chooser")->isVisible());
    click(itemWithText(view, "Calculator"));
    EXPECT_FALSE(itemNamed(view, "chooser")->isVisible());
    EXPECT_EQ(settings->ignoredBundleIDs().constLast(), "org.gnome.Calculator");

    click(itemNamed(view, "clearHistory"));
    EXPECT_TRUE(itemNamed(view, "confirmClear")->isVisible());
    harness.grab("settings-clipboard-clear");
    click(itemNamed(itemNamed(view, "confirmClear"), "cancel"));
    EXPECT_FALSE(itemNamed(view, "confirmClear")->isVisible());

    clipboard->deleteCollection(QUuid::fromString(clipboardState->collectionIDs()[0]));
    EXPECT_TRUE(itemNamed(view, "noCollections")->isVisible());
    harness.grab("settings-clipboard-edited");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
