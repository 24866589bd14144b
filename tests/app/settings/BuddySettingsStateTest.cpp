/*
 * Checks what the Buddy settings pane shows and stores, by working a BuddySettingsState and then
 * looking into the defaults beneath it. A value goes from a setter of the state through
 * BuddyPreferences to the defaults, and comes back as an index, a text or a list. The fixture's
 * fake defaults serve every test but the one on restarts, which works on a real file. Input the
 * state refuses must leave the stored value as it was.
 */
#include "support/FakePlatform.h"
#include "support/FakeSystemLog.h"
#include "support/TempHome.h"

#include "platform/linux/FileUserDefaults.h"
#include "settings/BuddySettingsState.h"
#include "buddy/BuddyPreferences.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace quorvelle;
using namespace testing_support;

namespace {

// Members are destroyed from the last to the first, so the state goes before the preferences it
// was given, and these go before the fake platform and its home.
class BuddySettingsStateTest : public ::testing::Test {
protected:
    // Made on first use, so a test may store settings first.
    BuddySettingsState& state(const char* locale = "en_US")
    {
        // The locale counts just on the call that builds the state; a later call with another one
        // gets the existing state. A test that wants a second locale resets m_state first.
        if (!m_state) {
            settings = std::make_unique<BuddyPreferences>(fakes.defaults());
            m_state = std::make_unique<BuddySettingsState>(BuddySettingsState::Services{
                *settings, fakes.clock(), QTimeZone("Europe/Berlin"), QLocale(QString::fromLatin1(locale))});
        }
        return *m_state;
    }
    // The locale data in use may part the time from AM/PM by a narrow space.
    static QString spaced(QString text) { return text.replace(QChar(0x202f), QLatin1Char(' ')); }

    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<BuddyPreferences> settings;
    std::unique_ptr<BuddySettingsState> m_state;
};

TEST_F(BuddySettingsStateTest, FirstLaunchShowsTheDefaults)
{
    BuddySettingsState& s = state();
    EXPECT_EQ(s.levelTitles(), QStringList({"All", "Important only", "Off"}));
    EXPECT_EQ(s.levelIndex(), 0);
    EXPECT_FALSE(s.isOff());
    EXPECT_EQ(s.chosenCategories(), QStringList({"agents", "meetings", "limits", "system", "health"}));
    // With 24 entries starting at midnight the index is the hour itself, so 22 is 10 PM and 8 is 8
    // AM.
    EXPECT_EQ(s.quietStartIndex(), 22);
    EXPECT_EQ(s.quietEndIndex(), 8);
    EXPECT_EQ(spaced(s.hourLabels().constFirst()), "12:00 AM");
    EXPECT_EQ(spaced(s.hourLabels().constLast()), "11:00 PM");
    EXPECT_EQ(s.hourLabels().size(), 24);
    EXPECT_EQ(s.budgetText(), "0");
    // Nothing was written by looking.
    EXPECT_FALSE(fakes.defaults().contains("buddyLevel"));
    EXPECT_FALSE(fakes.defaults().contains("buddyCategories"));
    EXPECT_EQ(s.categories().at(3).toMap().value("title").toString(), "Battery & disk");
    EXPECT_EQ(s.categories().at(3).toMap().value("caption").toString(), "Low battery, low disk space, a busy CPU.");
}

TEST_F(BuddySettingsStateTest, TheLevelIsStoredAsItsRawValue)
{
    BuddySettingsState& s = state();
    QSignalSpy changes(&s, &BuddySettingsState::levelIndexChanged);
    // The state starts on index 0, so 1, 2, 0 makes each row a real change and the spy counts
    // three. Ending on "all" gives the refused indices below, 3 and -1, a known value to leave
    // alone.
    const struct {
        int index;
        const char* stored;
    } table[] = {{1, "important"}, {2, "off"}, {0, "all"}};
    for (const auto& row : table) {
        s.setLevelIndex(row.index);
        EXPECT_EQ(fakes.defaults().string("buddyLevel"), row.stored);
        EXPECT_EQ(s.levelIndex(), row.index);
    }
    EXPECT_EQ(changes.size(), 3);
    s.setLevelIndex(3);
    s.setLevelIndex(-1);
    EXPECT_EQ(fakes.defaults().string("buddyLevel"), "all");
    // Off keeps the categories as they were, for when Buddy speaks again.
    s.setCategory("meetings", false);
    s.setLevelIndex(2);
    EXPECT_TRUE(s.isOff());
    s.setLevelIndex(0);
    EXPECT_EQ(s.chosenCategories(), QStringList({"agents", "limits", "system", "health"}));
}

// Every category switched off is an empty list in the file and stays one after a restart; only a
// missing key means all five.
TEST_F(BuddySettingsStateTest, NoCategoriesSurviveARestart)
{
    // Each block below stands for one run: its end destroys the store, and the next block opens a
    // new one on the same path, so what it finds has come through the file.
    const QString path = home.path(".config/Pellandrine/defaults.json");
    FakeSystemLog log;
    {
        FileUserDefaults defaults(path, log);
        BuddyPreferences preferences(defaults);
        BuddySettingsState s(BuddySettingsState::Services{preferences, fakes.clock(), QTimeZone::utc(), QLocale::c()});
        for (const QVariant& category : s.categories())
            s.setCategory(category.toMap().value("id").toString(), false);
        // "weather" is none of the five category ids, so switching it on must not put anything
        // into the list.
        s.setCategory("weather", true);
        EXPECT_TRUE(s.chosenCategories().isEmpty());
    }
    {
        FileUserDefaults defaults(path, log);
        EXPECT_EQ(defaults.kind("buddyCategories"), UserDefaults::Kind::StringList);
        BuddyPreferences preferences(defaults);
        EXPECT_TRUE(preferences.buddyCategories().isEmpty());
        BuddySettingsState s(BuddySettingsState::Services{preferences, fakes.clock(), QTimeZone::utc(), QLocale::c()});
        // Switching one on must start from the stored empty list: the next run finds health alone.
        // Starting from the default five would leave all five.
        s.setCategory("health", true);
    }
    {
        FileUserDefaults defaults(path, log);
        BuddyPreferences preferences(defaults);
        EXPECT_EQ(preferences.buddyCategories(), QSet<pellandrine::BuddyCategory>{pellandrine::BuddyCategory::health});
        defaults.remove("buddyCategories");
    }
    FileUserDefaults defaults(path, log);
    EXPECT_EQ(BuddyPreferences(defaults).buddyCategories().size(), 5);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

TEST_F(BuddySettingsStateTest, TheQuietHoursOfTheCLocaleHaveNoSeconds)
{
    BuddySettingsState& s = state("C");
    EXPECT_EQ(s.hourLabels().at(7), "07:00");
    EXPECT_EQ(s.quietStartText(), "22:00");
}

TEST_F(BuddySettingsStateTest, QuietHoursKeepAStoredHourNoEntryOffers)
{
    // Stored before the state is made. The entries end at 23, so 25 has no index and gives -1,
    // while the text still shows it as 25:00.
    fakes.defaults().setInteger("quietStartHour", 25);
    BuddySettingsState& s = state("de_DE");
    EXPECT_EQ(s.quietStartIndex(), -1);
    EXPECT_EQ(s.quietStartText(), "25:00");
    EXPECT_EQ(s.quietEndText(), "08:00");
    EXPECT_EQ(s.hourLabels().at(22), "22:00");

    QSignalSpy starts(&s, &BuddySettingsState::quietStartChanged);
    // 24 is one past the last entry. A refused choice neither replaces the stored 25 nor emits, so
    // the spy sees just the later choice of 8.
    s.chooseQuietStart(24);
    s.chooseQuietStart(-3);
    EXPECT_EQ(fakes.defaults().integer("quietStartHour"), 25);
    s.chooseQuietStart(8);
    EXPECT_EQ(fakes.defaults().integer("quietStartHour"), 8);
    EXPECT_EQ(s.quietStartIndex(), 8);
    EXPECT_EQ(starts.size(), 1);
    // Equal ends are taken as they are: the notice engine then keeps no hour quiet.
    s.chooseQuietEnd(8);
    EXPECT_EQ(fakes.defaults().integer("quietEndHour"), 8);
}

TEST_F(BuddySettingsStateTest, TheBudgetReadsAndShowsTheLocalesNumbers)
{
    const struct {
        const char* locale;
        const char* typed;
        qint64 stored;
        const char* shown;
    } table[] = {
        {"en_US", "1,000,000", 1000000, "1,000,000"},
        {"en_US", " 250000 ", 250000, "250,000"},
        {"de_DE", "1.000.000", 1000000, "1.000.000"},
        {"de_DE", "2000", 2000, "2.000"},
        // No range is enforced: a budget below 1 simply gives no note.
        {"en_US", "-5", -5, "-5"},
        {"en_US", "0", 0, "0"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        // Without the reset, state() would hand back the previous row's state with its locale;
        // without the removal, a text that stored nothing could pass on the value left by the row
        // before.
        m_state.reset();
        fakes.defaults().remove("claudeBudgetTokens");
        BuddySettingsState& s = state(row.locale);
        EXPECT_TRUE(s.editBudget(QString::fromLatin1(row.typed)));
        EXPECT_EQ(fakes.defaults().integer("claudeBudgetTokens"), row.stored);
        EXPECT_EQ(s.budgetText(), QString::fromLatin1(row.shown));
    }

    m_state.reset();
    fakes.defaults().setInteger("claudeBudgetTokens", 42);
    BuddySettingsState& s = state();
    // Under en_US an empty field, a suffix and a fraction are no whole number, and
    // 100000000000000000000 exceeds the largest qint64, 9,223,372,036,854,775,807. Each is refused
    // as a whole, so 42 stays; "12k" does not become 12.
    for (const char* typed : {"", "lots", "12k", "1.5", "100000000000000000000"}) {
        EXPECT_FALSE(s.editBudget(QString::fromLatin1(typed))) << typed;
        EXPECT_EQ(fakes.defaults().integer("claudeBudgetTokens"), 42) << typed;
    }
}

TEST_F(BuddySettingsStateTest, AStoredBudgetOfTheWrongKindOrSizeShowsClearly)
{
    // A stored double is turned into a whole number: 1e6 gives 1,000,000, and 1e20 is held at the
    // qint64 maximum instead of overflowing. A string counts as no number and shows 0.
    const struct {
        QVariant stored;
        const char* shown;
    } table[] = {
        {QVariant(1e20), "9,223,372,036,854,775,807"},
        {QVariant(QStringLiteral("lots")), "0"},
        {QVariant(1e6), "1,000,000"},
    };
    for (const auto& row : table) {
        m_state.reset();
        if (row.stored.typeId() == QMetaType::Double)
            fakes.defaults().setDouble("claudeBudgetTokens", row.stored.toDouble());
        else
            fakes.defaults().setString("claudeBudgetTokens", row.stored.toString());
        EXPECT_EQ(state().budgetText(), row.shown);
    }
}

} // namespace
