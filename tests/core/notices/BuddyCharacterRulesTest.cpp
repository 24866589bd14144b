/*
 * Checks the rules behind the Buddy character as plain functions of their input. A mood is chosen
 * from sessions, flags and times; that mood, together with visibility and a lively period, sets
 * the animation pace; the pointer's place around a tile gives the direction of the look; and an
 * animation file is parsed strictly into its numbers and triggers. The mood and pace tests share
 * one fixed moment as "now", so their limits can be hit to the second.
 */
#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/notices/AnimationFile.h>
#include <PellandrineCore/notices/BuddyLook.h>
#include <PellandrineCore/notices/BuddyMood.h>
#include <PellandrineCore/notices/BuddyMoodRule.h>
#include <PellandrineCore/notices/BuddyPace.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;

namespace {

// Fixed and in UTC, so neither the clock nor the time zone of the machine affects a result.
const QDateTime characterNow(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc());

// The age goes into the id as well, so two sessions of different age in one row get different ids,
// such as "s5" and "s50".
AgentSession characterSession(AgentStatus status, qint64 secondsAgo)
{
    AgentSession session;
    session.id = QStringLiteral("s%1").arg(secondsAgo);
    session.status = status;
    session.updatedAt = characterNow.addSecs(-secondsAgo);
    return session;
}

TEST(BuddyMoodTest, RawValuesOutsideTheEightGiveNone)
{
    EXPECT_EQ(buddyMoodFromRawValue(0), BuddyMood::idle);
    EXPECT_EQ(buddyMoodFromRawValue(6), BuddyMood::error);
    EXPECT_EQ(buddyMoodFromRawValue(7), BuddyMood::listening);
    // Valid values run from 0 to 7. The loop takes both neighbours of that range and the extremes
    // of int.
    for (const int raw : {-1, 8, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(buddyMoodFromRawValue(raw), std::nullopt) << raw;
}

// Each row changes the quiet, just-hovered Buddy with no sessions in one or two ways.
TEST(BuddyMoodTest, TheFirstRowThatHoldsWins)
{
    using S = AgentStatus;
    // Several rows set more than one condition at once to fix the order: error, needs input,
    // thinking, listening, working, then done, sleeping and idle.
    const struct {
        const char* name;
        QList<AgentSession> sessions;
        // Seconds until the error window closes. The end must lie after "now", so 0 already counts
        // as over; without a value errorUntil stays unset.
        std::optional<qint64> errorEndsIn;
        bool thinking;
        bool listening;
        bool quiet;
        // Seconds since the last hover. More than 1200 s without activity means sleep, so 5000
        // sleeps unless something else holds, such as an idle session updated 100 s ago or a
        // recent finish.
        qint64 lastHoverAgo;
        BuddyMood expected;
    } table[] = {
        {"nothing at all", {}, {}, false, false, false, 0, BuddyMood::idle},
        {"an open error outranks everything", {characterSession(S::needsInput, 5)}, 3, true, true, true, 0, BuddyMood::error},
        {"an error window that has ended", {}, 0, false, false, false, 0, BuddyMood::idle},
        {"an error window that ended a second ago", {}, -1, false, false, false, 0, BuddyMood::idle},
        {"needs input outranks thinking, listening and working",
         {characterSession(S::working, 5), characterSession(S::needsInput, 50)}, {}, true, true, false, 0, BuddyMood::needsInput},
        {"thinking outranks listening", {characterSession(S::working, 5)}, {}, true, true, false, 0, BuddyMood::thinking},
        {"listening outranks working", {characterSession(S::working, 5)}, {}, false, true, false, 0, BuddyMood::listening},
        {"working", {characterSession(S::working, 5)}, {}, false, false, false, 0, BuddyMood::working},
        {"working wins over quiet hours", {characterSession(S::working, 5)}, {}, false, false, true, 0, BuddyMood::working},
        {"finished 599 s ago is done", {characterSession(S::finished, 599)}, {}, false, false, false, 5000, BuddyMood::done},
        {"finished 600 s ago is no longer done", {characterSession(S::finished, 600)}, {}, false, false, false, 0, BuddyMood::idle},
        {"quiet hours sleep as soon as nothing earlier holds", {}, {}, false, false, true, 0, BuddyMood::sleeping},
        {"1,200 s without activity is still awake", {}, {}, false, false, false, 1200, BuddyMood::idle},
        {"1,201 s without activity sleeps", {}, {}, false, false, false, 1201, BuddyMood::sleeping},
        {"an idle session's update counts as activity", {characterSession(S::idle, 100)}, {}, false, false, false, 5000, BuddyMood::idle},
        {"an old finished session is no activity", {characterSession(S::finished, 4000)}, {}, false, false, false, 5000, BuddyMood::sleeping},
    };
    for (const auto& row : table) {
        BuddyMoodRule rule;
        rule.sessions = row.sessions;
        rule.now = characterNow;
        if (row.errorEndsIn)
            rule.errorUntil = characterNow.addSecs(*row.errorEndsIn);
        rule.isThinking = row.thinking;
        rule.isListening = row.listening;
        rule.isQuietTime = row.quiet;
        rule.lastInteractionAt = characterNow.addSecs(-row.lastHoverAgo);
        EXPECT_EQ(rule.evaluate(), row.expected) << row.name;
    }
}

TEST(BuddyMoodTest, TheLastNoticeCountsAsActivityButAbsentItIsTheDistantPast)
{
    BuddyMoodRule rule;
    rule.now = characterNow;
    // 3000 s is past the 1200 s limit, so the rule sleeps until the notice below, 100 s old,
    // becomes the latest activity.
    rule.lastInteractionAt = characterNow.addSecs(-3000);
    EXPECT_EQ(rule.evaluate(), BuddyMood::sleeping);
    rule.lastNoticeAt = characterNow.addSecs(-100);
    EXPECT_EQ(rule.lastActivity(), characterNow.addSecs(-100));
    EXPECT_EQ(rule.evaluate(), BuddyMood::idle);
}

TEST(BuddyPaceTest, HiddenPausesLivelyRunsFullCalmRestsSleepPauses)
{
    const QDateTime lively = characterNow.addSecs(3);
    // Equal to "now", which already counts as over: the lively period must end later than "now" to
    // have an effect.
    const QDateTime over = characterNow;
    // Being hidden outranks the lively period, and the lively period outranks the mood, so even a
    // sleeping Buddy runs at full pace until it ends. After that only sleeping pauses; an error
    // rests like idle.
    const struct {
        bool shown;
        QDateTime livelyUntil;
        BuddyMood mood;
        BuddyPace expected;
    } table[] = {
        {false, lively, BuddyMood::working, BuddyPace::paused},
        {true, lively, BuddyMood::sleeping, BuddyPace::full},
        {true, over, BuddyMood::idle, BuddyPace::rest},
        {true, over, BuddyMood::error, BuddyPace::rest},
        {true, over, BuddyMood::sleeping, BuddyPace::paused},
    };
    for (const auto& row : table)
        EXPECT_EQ(wantedBuddyPace(row.shown, characterNow, row.livelyUntil, row.mood), row.expected)
            << row.shown << " " << int(row.mood);
    EXPECT_EQ(framesPerSecond(BuddyPace::full), 30);
    EXPECT_EQ(framesPerSecond(BuddyPace::rest), 12);
    EXPECT_EQ(framesPerSecond(BuddyPace::paused), 0);
}

TEST(BuddyLookTest, ThePointerAroundTheTileGivesTheLook)
{
    // A 58-point tile centred at (500, 300), desktop y downwards.
    const QRectF tile(471, 271, 58, 58);
    // The look is the distance from the tile's centre divided by a reach for each axis, held
    // within -1 and 1. Sideways the reach is 420 points: 919 - 500 = 419 gives 419/420, and 920
    // gives 1. Upwards 300 - 140 = 160 gives 0.5, so the vertical reach is 320. In these rows the
    // pointer stops being near once either axis reaches its end.
    const struct {
        QPointF pointer;
        double x;
        double y;
        bool near;
    } table[] = {
        {{500, 300}, 0, 0, true},
        {{920, 300}, 1, 0, false},
        {{919, 300}, 419.0 / 420, 0, true},
        {{80, 300}, -1, 0, false},
        // Above the tile: positive screen y, and a negative "lookY".
        {{500, 140}, 0, 0.5, true},
        {{500, 620}, 0, -1, false},
        {{-1e12, 1e12}, -1, -1, false},
    };
    for (const auto& row : table) {
        const auto look = BuddyLook::toward(row.pointer, tile);
        // Stops here when there is no look, since the lines below read through the optional.
        ASSERT_TRUE(look) << row.pointer.x();
        EXPECT_DOUBLE_EQ(look->x, row.x) << row.pointer.x() << "," << row.pointer.y();
        EXPECT_DOUBLE_EQ(look->y, row.y) << row.pointer.x() << "," << row.pointer.y();
        EXPECT_DOUBLE_EQ(look->lookY(), -row.y);
        EXPECT_EQ(look->isNear(), row.near) << row.pointer.x() << "," << row.pointer.y();
    }
    // A pointer that is not a finite number gives no look at all, whereas the far but finite one
    // in the table is held at the ends.
    EXPECT_FALSE(BuddyLook::toward({std::numeric_limits<double>::quiet_NaN(), 0}, tile));
    EXPECT_FALSE(BuddyLook::toward({std::numeric_limits<double>::infinity(), 0}, tile));
}

TEST(BuddyLookTest, OnlyAMoveOfMoreThanAHundredthCounts)
{
    const BuddyLook from{0.5, -0.2};
    // In doubles 0.51 - 0.5 comes out slightly above 0.01, so a bare "greater than 0.01" would
    // report a move here. The comparison needs a little tolerance, yet 0.0105 must still count.
    EXPECT_FALSE((BuddyLook{0.51, -0.21}).movedFrom(from)) << "exactly 0.01 on both axes";
    EXPECT_FALSE((BuddyLook{0.5, -0.2}).movedFrom(from));
    // One axis is enough, as each of these two checks moves only one.
    EXPECT_TRUE((BuddyLook{0.5105, -0.2}).movedFrom(from));
    EXPECT_TRUE((BuddyLook{0.5, -0.2105}).movedFrom(from));
}

// The refusal test edits this text by search and replace, so its spelling and spacing matter. If a
// search text no longer matches, that row parses the unchanged good file and fails.
const char* const characterFile = R"({"format": "quorvelle-animation", "version": 1, "artboard": "Buddy",
    "stateMachine": "BuddyMachine", "numbers": {"status": 0, "lookX": 0.25}, "triggers": {"wave": 1.4}})";

TEST(AnimationFileTest, AWellFormedFileGivesItsInputs)
{
    QString error;
    const auto file = AnimationFile::parse(characterFile, QStringLiteral("Buddy"), QStringLiteral("BuddyMachine"), &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(file->numbers.value(QStringLiteral("lookX")), 0.25);
    EXPECT_EQ(file->numbers.size(), 2);
    EXPECT_EQ(file->triggerSeconds.value(QStringLiteral("wave")), 1.4);
}

TEST(AnimationFileTest, AnythingOffIsRefusedWithAReason)
{
    const QByteArray good(characterFile);
    // Works on a copy, so no row sees another row's edit. Every match is replaced; "Buddy" is
    // searched with both quotes to leave "BuddyMachine" alone.
    const auto replaced = [&good](const char* from, const char* to) { return QByteArray(good).replace(from, to); };
    // Each edited row breaks one thing in an otherwise good file. In the last row the added spaces
    // are legal JSON white space, so only the size limit can refuse it.
    const struct {
        const char* name;
        QByteArray data;
    } table[] = {
        {"empty", ""},
        {"not JSON", "status = 0"},
        {"cut short", good.left(good.size() / 2)},
        {"an array", "[1, 2]"},
        {"an unknown key", replaced("\"version\": 1", "\"version\": 1, \"script\": \"x\"")},
        {"another format", replaced("quorvelle-animation", "lottie")},
        {"another version", replaced("\"version\": 1", "\"version\": 2")},
        {"a version in text", replaced("\"version\": 1", "\"version\": \"1\"")},
        {"another artboard", replaced("\"Buddy\"", "\"Weather\"")},
        {"an artboard that is no text", replaced("\"Buddy\"", "7")},
        {"another state machine", replaced("BuddyMachine", "Other")},
        {"numbers not an object", replaced("{\"status\": 0, \"lookX\": 0.25}", "[0]")},
        {"a number in text", replaced("\"status\": 0", "\"status\": \"0\"")},
        {"an input name with a path", replaced("\"status\"", "\"a/b\"")},
        {"an empty input name", replaced("\"status\"", "\"\"")},
        {"a trigger that lasts no time", replaced("1.4", "0")},
        {"a trigger that lasts for ever", replaced("1.4", "1e9")},
        {"a negative trigger", replaced("1.4", "-1")},
        {"triggers missing", replaced(", \"triggers\": {\"wave\": 1.4}", "")},
        {"too large", QByteArray(AnimationFile::maxBytes + 1, ' ') + good},
    };
    for (const auto& row : table) {
        // New for each row, so a reason found below was set by this parse and not by an earlier
        // one.
        QString error;
        EXPECT_FALSE(AnimationFile::parse(row.data, QStringLiteral("Buddy"), QStringLiteral("BuddyMachine"), &error))
            << row.name;
        EXPECT_FALSE(error.isEmpty()) << row.name;
    }
}

} // namespace
