/*
 * Builds the menu on a real AppModel over fake platform services and compares its lines as text.
 * Tests either trigger lines and look at the model, or change the model and displays and read the
 * lines again, so both directions are covered. Positions are used as indexes: 0 is the active
 * profile, 1 the display, 3 the automatic choice, and the pins start at 4. With the two default
 * profiles the agents line is therefore at 8, and a new line above it shifts these numbers.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "dock/AppModel.h"
#include "shell/MenuContent.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace quorvelle;
using namespace testing_support;

namespace {

// Lines as one text, so that a failure prints them readably.
std::string joined(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

class MenuContentTest : public ::testing::Test {
protected:
    MenuContentTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        content = std::make_unique<MenuContent>(*model);
    }

    // Each line as a person sees it: "---" for a separator, "(x)" or "( )" before a radio item (one
    // of an exclusive group), "[x]" or "[ ]" before an independent check box, "~" before an inert
    // line, the key after a tab.
    [[nodiscard]] QStringList lines() const
    {
        QStringList result;
        for (const QAction* action : content->menu().actions()) {
            if (action->isSeparator()) {
                result.append(QStringLiteral("---"));
                continue;
            }
            // Qt derives iconText() from the text by removing mnemonic ampersands and turning "&&"
            // into "&", so a name such as "Tom & Jerry" reads as it does on screen.
            QString line = action->iconText();
            if (action->isCheckable()) {
                const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
                line.prepend(radio ? (action->isChecked() ? QStringLiteral("(x) ") : QStringLiteral("( ) "))
                                   : (action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")));
            }
            // Added after the radio or check mark, so a disabled checked radio line would read
            // "~(x) name".
            if (!action->isEnabled())
                line.prepend(u'~');
            // Covers only keys set as a QAction shortcut. The shelf's key is part of its text, tab
            // included, and arrives through iconText().
            if (!action->shortcut().isEmpty())
                line += u'\t' + action->shortcut().toString(QKeySequence::PortableText);
            result.append(line);
        }
        return result;
    }
    // Compares the bare text, without the marks that lines() adds, and returns the first match; of
    // two lines with the same text, the second can be reached only by index. A missing line fails
    // the test and gives null, which choose() skips.
    QAction* line(const QString& text) const
    {
        for (QAction* action : content->menu().actions())
            if (action->iconText() == text)
                return action;
        ADD_FAILURE() << "no line " << text.toStdString();
        return nullptr;
    }
    void choose(const QString& text) const
    {
        if (QAction* action = line(text))
            action->trigger();
    }
    // An unknown name gives a null id, the same value the model holds when nothing is pinned.
    [[nodiscard]] QUuid idOf(const QString& name) const
    {
        for (const Profile& profile : model->profiles())
            if (profile.name == name)
                return profile.id;
        return {};
    }

    // The order matters: fakes is built from home, the model takes the services of fakes, and the
    // menu takes the model. Destruction runs in reverse, so the menu goes first.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MenuContent> content;
};

TEST_F(MenuContentTest, LinesInOrderWithTheDefaultProfilesOnTheBuiltInDisplay)
{
    EXPECT_EQ(joined(lines()), joined({
                           "~Active: Laptop",
                           "~Built-in display only",
                           "---",
                           "(x) Auto (by display)",
                           "( ) Pin Laptop",
                           "( ) Pin Desk",
                           "---",
                           "Clipboard Shelf\tAlt+Super+V",
                           "AI Agents (0 working)",
                           "Customize Bar…",
                           "Disk Doctor…",
                           "Welcome Guide…",
                           "Check for Updates…",
                           "---",
                           "Settings…\tCtrl+,",
                           "Quit Quorvelle\tCtrl+Q",
                       }));
}

TEST_F(MenuContentTest, ThePickerPinsAndUnpinsAndTheFirstLineFollows)
{
    choose("Pin Desk");
    EXPECT_EQ(model->pinnedProfileID(), idOf("Desk"));
    EXPECT_EQ(joined(lines().mid(0, 6)), joined({"~Active: Desk", "~Built-in display only", "---",
                                              "( ) Auto (by display)", "( ) Pin Laptop", "(x) Pin Desk"}));
    // Choosing the checked line again keeps it checked.
    choose("Pin Desk");
    EXPECT_EQ(lines()[5], "(x) Pin Desk");

    // Clears the pin, so the active profile is again the one the built-in display selects, Laptop.
    choose("Auto (by display)");
    EXPECT_TRUE(model->pinnedProfileID().isNull());
    EXPECT_EQ(lines()[0], "~Active: Laptop");
    choose("Auto (by display)");
    EXPECT_EQ(lines()[3], "(x) Auto (by display)");

    // A pin from elsewhere shows here too.
    model->setPinnedProfileID(idOf("Laptop"));
    EXPECT_EQ(lines()[4], "(x) Pin Laptop");
}

TEST_F(MenuContentTest, TheDisplayLineShowsTheConnectedDisplaysNotTheActiveProfile)
{
    fakes.displays().change({{"Built-in", true}, {"DELL U2415", false}});
    EXPECT_EQ(lines()[0], "~Active: Desk");
    EXPECT_EQ(lines()[1], "~External display connected");
    model->setPinnedProfileID(idOf("Laptop"));
    EXPECT_EQ(lines()[0], "~Active: Laptop");
    EXPECT_EQ(lines()[1], "~External display connected");
}

TEST_F(MenuContentTest, ProfilesAreToldApartByIdentifierAndNamesShowAsWritten)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    model->setProfiles({{first, "Desk", {}, {}}, {second, "Desk", {}, {}}, {QUuid::createUuid(), "Tom & Jerry", {}, {}}});
    EXPECT_EQ(joined(lines().mid(3, 4)), joined({"(x) Auto (by display)", "( ) Pin Desk", "( ) Pin Desk", "( ) Pin Tom & Jerry"}));
    // Index 5 is the second "Desk": the automatic choice is at 3 and the first "Desk" at 4.
    // Choosing by text would find the first one and prove nothing about identifiers.
    content->menu().actions()[5]->trigger();
    EXPECT_EQ(model->pinnedProfileID(), second);
    EXPECT_EQ(joined(lines().mid(3, 3)), joined({"( ) Auto (by display)", "( ) Pin Desk", "(x) Pin Desk"}));

    // Fewer profiles, fewer choices; none at all leaves the automatic choice alone.
    model->setProfiles({{first, "Desk", {}, {}}});
    // The pinned profile is no longer in the list, so the check mark returns to the automatic
    // choice.
    EXPECT_EQ(joined(lines().mid(3, 3)), joined({"(x) Auto (by display)", "( ) Pin Desk", "---"}));
    model->setProfiles({});
    QCoreApplication::processEvents();
    // Without profiles there is no active one, and the separators on both sides of the picker
    // remain around its single line.
    EXPECT_EQ(joined(lines().mid(0, 5)), joined({"~Active: None", "~Built-in display only", "---", "(x) Auto (by display)", "---"}));
}

TEST_F(MenuContentTest, TheAgentsLineAlwaysCarriesTheWorkingCount)
{
    content->setWorkingCount(3);
    EXPECT_EQ(lines()[8], "AI Agents (3 working)");
    content->setWorkingCount(0);
    EXPECT_EQ(lines()[8], "AI Agents (0 working)");
}

TEST_F(MenuContentTest, EachCommandCallsItsAction)
{
    QStringList called;
    // A reference to the menu's own struct, filled after the menu object was made, so a command
    // has to look up its function when it is chosen.
    MenuContent::Actions& actions = content->actions;
    actions.openShelf = [&] { called << "shelf"; };
    actions.toggleAgents = [&] { called << "agents"; };
    actions.toggleCustomize = [&] { called << "customize"; };
    actions.openDiskDoctor = [&] { called << "disk"; };
    actions.toggleWelcome = [&] { called << "welcome"; };
    actions.checkForUpdates = [&] { called << "updates"; };
    actions.openSettings = [&] { called << "settings"; };
    actions.quit = [&] { called << "quit"; };
    // Runs from the bottom line to the top, so the expected list is the reverse of the menu. The
    // texts hold "…", which is outside Latin-1, hence fromUtf8.
    for (const char* text : {"Quit Quorvelle", "Settings…", "Check for Updates…", "Welcome Guide…", "Disk Doctor…",
                             "Customize Bar…", "AI Agents (0 working)", "Clipboard Shelf\tAlt+Super+V"})
        choose(QString::fromUtf8(text));
    EXPECT_EQ(called,
              (QStringList{"quit", "settings", "updates", "welcome", "disk", "customize", "agents", "shelf"}));
    // Until a feature installs its command, choosing it does nothing.
    MenuContent fresh(*model);
    // Calling an empty std::function throws, so each command has to check its own first. This
    // triggers the picker lines and the inert ones too.
    for (QAction* action : fresh.menu().actions())
        action->trigger();
}

} // namespace
