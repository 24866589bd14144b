/*
 * Checks the clipboard pane's state together with a real ClipboardModel and ClipboardPreferences
 * over fake platform services. Limits, ages and ignored apps go straight to the defaults, where
 * the tests look for them. Collection names take a longer way: an edit waits in the state until
 * the fake scheduler has advanced far enough or flush() is called, then goes to the model, whose
 * worker saves the library file.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "settings/ClipboardSettingsState.h"
#include "clipboard/ClipboardPreferences.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;

namespace {

class ClipboardSettingsStateTest : public ::testing::Test {
protected:
    // The state is made on first use, so a test may store settings first.
    ClipboardSettingsState& state()
    {
        if (!m_state) {
            settings = std::make_unique<ClipboardPreferences>(fakes.defaults());
            clipboard = std::make_unique<ClipboardModel>(
                ClipboardModel::Services{*fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                         fakes.pasteboard(), "quorvelle"},
                *settings);
            m_state = std::make_unique<ClipboardSettingsState>(ClipboardSettingsState::Services{
                *settings, *clipboard, fakes.installedApplications(), fakes.scheduler(), "Allowed"});
        }
        return *m_state;
    }
    // Needs an earlier call of state(), as `clipboard` is null until then. A missing file gives an
    // empty array just as a library without collections does, so callers check the size first.
    [[nodiscard]] QJsonArray collectionsOnDisk() const
    {
        // Saves run on the model's worker.
        clipboard->finishSaving();
        QFile file(clipboard->libraryPath());
        return file.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(file.readAll()).object().value("collections").toArray()
            : QJsonArray();
    }

    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<ClipboardPreferences> settings;
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<ClipboardSettingsState> m_state;
};

TEST_F(ClipboardSettingsStateTest, TheLimitIsShownInRangeAndWrittenOnlyOnAStep)
{
    struct Case {
        std::optional<qint64> stored;
        int shown;
        // What one step up, then (from the start again) one step down stores; nothing at an end.
        std::optional<qint64> up;
        std::optional<qint64> down;
    };
    // The shown limit runs from 50 to 2000, and a step is 50 from the shown value, not the stored
    // one: 7 shows as 50 and steps up to 100. A step is not rounded, so 333 goes to 383 or 283. At
    // an end the step writes nothing, and even an out-of-range 1,000,000,000 stays stored.
    const QList<Case> cases{
        {std::nullopt, 300, 350, 250},
        {7, 50, 100, std::nullopt},
        {1'000'000'000, 2000, std::nullopt, 1950},
        {-5, 50, 100, std::nullopt},
        {2000, 2000, std::nullopt, 1950},
        {50, 50, 100, std::nullopt},
        {333, 333, 383, 283},
    };
    for (const Case& c : cases) {
        for (int direction : {1, -1}) {
            fakes.defaults().remove("clipboardLimit");
            if (c.stored)
                fakes.defaults().setInteger("clipboardLimit", *c.stored);
            m_state.reset();
            EXPECT_EQ(state().limitShown(), c.shown);
            // Showing writes nothing.
            EXPECT_EQ(fakes.defaults().contains("clipboardLimit"), c.stored.has_value());
            state().stepLimit(direction);
            const std::optional<qint64> expected = direction > 0 ? c.up : c.down;
            if (expected)
                EXPECT_EQ(fakes.defaults().integer("clipboardLimit"), *expected) << c.shown << " " << direction;
            else if (c.stored)
                EXPECT_EQ(fakes.defaults().integer("clipboardLimit"), *c.stored) << c.shown << " " << direction;
            else
                EXPECT_FALSE(fakes.defaults().contains("clipboardLimit"));
        }
    }
}

TEST_F(ClipboardSettingsStateTest, ForgetAfterOffersFourDayCounts)
{
    EXPECT_EQ(state().maxAgeIndex(), 0);
    // Indices 0 to 3 stand for 0, 1, 7 and 30 days. They are taken out of order, with 0 last, so
    // that it has to replace a stored 30.
    const QList<std::pair<int, qint64>> cases{{2, 7}, {1, 1}, {3, 30}, {0, 0}};
    for (const auto& [index, days] : cases) {
        state().chooseMaxAge(index);
        // -1 is what a missing key would give here, so the row for 0 proves that a 0 is written,
        // not just that the key is gone.
        EXPECT_EQ(fakes.defaults().integer("clipboardMaxAgeDays", -1), days);
        EXPECT_EQ(state().maxAgeIndex(), index);
    }
    // A count set elsewhere shows no option and stays until one is chosen.
    settings->setClipboardMaxAgeDays(14);
    // 14 is none of the offered counts, hence -1; and index 9 lies past the last option, so
    // choosing it leaves the 14.
    EXPECT_EQ(state().maxAgeIndex(), -1);
    state().chooseMaxAge(9);
    EXPECT_EQ(settings->clipboardMaxAgeDays(), 14);
}

TEST_F(ClipboardSettingsStateTest, IgnoredAppsAreNamedAddedOnceAndRemoved)
{
    fakes.installedApplications().installed = {{"org.keepassxc.KeePassXC", "KeePassXC"},
                                               {"org.gnome.Calculator", "Calculator"},
                                               {"org.gnome.TextEditor", "Text Editor"}};
    const QStringList defaults = ClipboardPreferences::defaultIgnoredBundleIDs();
    // The expected names below rely on this: indexOf() would give -1 for an id that is not in the
    // list.
    ASSERT_TRUE(defaults.contains("org.keepassxc.KeePassXC"));
    QStringList names;
    for (const QVariant& row : state().ignoredApps())
        names.append(row.toMap().value("name").toString());
    // Installed ones by their name; the others by their id.
    QStringList expectedNames = defaults;
    expectedNames.replace(defaults.indexOf("org.keepassxc.KeePassXC"), "KeePassXC");
    EXPECT_EQ(names, expectedNames);

    // Four calls leave one new entry: the repeat, the id already among the defaults and the empty
    // id add nothing. The first change also writes out the whole default list, because the key did
    // not exist before.
    state().addIgnored("org.gnome.Calculator");
    state().addIgnored("org.gnome.Calculator");
    state().addIgnored("org.keepassxc.KeePassXC");
    state().addIgnored("");
    QStringList expected = defaults;
    expected.append("org.gnome.Calculator");
    EXPECT_EQ(fakes.defaults().stringList("ignoredBundleIDs"), expected);

    state().removeIgnored("org.keepassxc.KeePassXC");
    expected.removeAll("org.keepassxc.KeePassXC");
    EXPECT_EQ(fakes.defaults().stringList("ignoredBundleIDs"), expected);

    // The chooser finds by name or id, in any case.
    const auto chooser = [this](const QString& query) {
        QStringList ids;
        for (const QVariant& row : state().installedApplications(query))
            ids.append(row.toMap().value("id").toString());
        return ids;
    };
    EXPECT_EQ(chooser("").size(), 3);
    EXPECT_EQ(chooser("keepass"), QStringList({"org.keepassxc.KeePassXC"}));
    // "org.gnome.c" meets org.gnome.Calculator regardless of case, while org.gnome.TextEditor
    // differs at the letter after the dot.
    EXPECT_EQ(chooser("org.gnome.c"), QStringList({"org.gnome.Calculator"}));
    EXPECT_TRUE(chooser("nothing like it").isEmpty());
}

TEST_F(ClipboardSettingsStateTest, CollectionNamesAreWrittenOnceTypingPauses)
{
    state();
    clipboard->createCollection("Work");
    clipboard->createCollection("Home");
    ASSERT_EQ(state().collectionIDs().size(), 2);
    const QString work = state().collectionIDs()[0];
    QSignalSpy ids(&state(), &ClipboardSettingsState::collectionIDsChanged);
    QSignalSpy written(clipboard.get(), &ClipboardModel::libraryChanged);

    // Four edits 100 ms apart: the shown name has followed them at once, but no pause was long
    // enough for a write.
    for (const char* typed : {"W", "Wo", "Wor", ""}) {
        state().renameCollection(work, typed);
        fakes.scheduler().advance(100ms);
    }
    EXPECT_EQ(state().collectionNames().value(work).toString(), "");
    EXPECT_EQ(written.count(), 0);
    fakes.scheduler().advance(ClipboardSettingsState::nameWriteDelay);
    EXPECT_EQ(written.count(), 1);
    // An emptied name is stored as empty.
    ASSERT_EQ(collectionsOnDisk().size(), 2);
    EXPECT_EQ(collectionsOnDisk().at(0).toObject().value("name").toString(), "");
    // Renaming must leave the id list alone; it changes once below, when a collection is deleted.
    EXPECT_EQ(ids.count(), 0);

    // A name still waiting when the collection is deleted in the shelf is dropped; one waiting at
    // close is written.
    const QString other = state().collectionIDs()[1];
    state().renameCollection(other, "Gone");
    clipboard->deleteCollection(QUuid::fromString(other));
    state().renameCollection(work, "Kept");
    // flush() writes without the clock moving. The waiting "Gone" must not bring its deleted
    // collection back.
    state().flush();
    ASSERT_EQ(collectionsOnDisk().size(), 1);
    EXPECT_EQ(collectionsOnDisk().at(0).toObject().value("name").toString(), "Kept");
    EXPECT_EQ(ids.count(), 1);
}

} // namespace
