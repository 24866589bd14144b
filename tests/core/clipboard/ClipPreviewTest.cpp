#include "ClipFixtures.h"

#include <PellandrineCore/clipboard/ClipPreview.h>

#include <gtest/gtest.h>

using namespace clip_fixtures;
using pellandrine::ClipPreview;

namespace {

struct SummaryCase {
    const char* name;
    ClipKind kind;
    std::optional<QString> text;
    QString expected;
};

class PickSummary : public testing::TestWithParam<SummaryCase> { };

TEST_P(PickSummary, OneLineForTheConfirmation)
{
    const SummaryCase& c = GetParam();
    EXPECT_EQ(ClipPreview::pickSummary(clip(c.kind, c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickSummary,
    testing::Values(SummaryCase { "shortText", ClipKind::text, "  hello\n", "hello" },
        SummaryCase { "longLine", ClipKind::text, QString(60, QLatin1Char('a')), QString(48, QLatin1Char('a')) + "…" },
        SummaryCase { "exactly48", ClipKind::text, QString(48, QLatin1Char('b')), QString(48, QLatin1Char('b')) },
        // Emoji count as one character each, and are never cut in half.
        SummaryCase { "emoji", ClipKind::text, QString(50, QLatin1Char('x')).replace(0, 1, "😀"),
            "😀" + QString(47, QLatin1Char('x')) + "…" },
        SummaryCase { "firstOfTwoLines", ClipKind::text, "first\n\nsecond", "first" },
        SummaryCase { "blankLinesFirst", ClipKind::text, "\n\n  \nthird", "third" },
        SummaryCase { "noText", ClipKind::text, std::nullopt, "" },
        SummaryCase { "colour", ClipKind::color, " #ff8800\n", "#ff8800" },
        SummaryCase { "linkHost", ClipKind::link, "https://example.org/a/b?c=d", "example.org" },
        SummaryCase { "linkWithoutHost", ClipKind::link, "mailto:someone", "mailto:someone" },
        SummaryCase { "image", ClipKind::image, std::nullopt, "Image" },
        SummaryCase { "twoFiles", ClipKind::file, "/home/a/report.pdf\n/home/a/photos/", "report.pdf, photos" }),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST(ClipPreview, LinkTitleIsTheHostOrTheWholeText)
{
    EXPECT_EQ(ClipPreview::linkTitle("https://www.example.com/path"), "www.example.com");
    EXPECT_EQ(ClipPreview::linkTitle("https://bücher.example/"), "xn--bcher-kva.example");
    EXPECT_EQ(ClipPreview::linkTitle("not a link"), "not a link");
    EXPECT_EQ(ClipPreview::linkTitle("file:///tmp/x"), "file:///tmp/x");
}

TEST(ClipPreview, DayHeadersFollowTheCalendarDay)
{
    const QTimeZone zone("Europe/Berlin");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime now(QDate(2026, 5, 6), QTime(0, 5), zone);
    const QDateTime beforeMidnight(QDate(2026, 5, 5), QTime(23, 59), zone);
    const QDateTime afterMidnight(QDate(2026, 5, 6), QTime(0, 1), zone);
    EXPECT_EQ(ClipPreview::dayHeader(afterMidnight, std::nullopt, now, english, zone), "Today");
    // The clip before it is of another day: it gets its own label.
    EXPECT_EQ(ClipPreview::dayHeader(beforeMidnight, afterMidnight, now, english, zone), "Yesterday");
    // Same day as the one before: no label.
    EXPECT_EQ(ClipPreview::dayHeader(beforeMidnight.addSecs(-3600), beforeMidnight, now, english, zone), std::nullopt);
    const QDateTime older(QDate(2026, 5, 1), QTime(9, 0), zone);
    EXPECT_EQ(ClipPreview::dayHeader(older, beforeMidnight, now, english, zone), "Fri, May 1");
    // Beside "Today" and "Yesterday" the names are English; the locale gives the order.
    EXPECT_EQ(ClipPreview::dayHeader(older, std::nullopt, now, QLocale(QLocale::German, QLocale::Germany), zone),
        "Fri 1 May");
    // Days are the user's: 23:30 UTC is already the next day in Berlin.
    const QDateTime utcLate(QDate(2026, 5, 5), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(ClipPreview::dayHeader(utcLate, std::nullopt, now, english, zone), "Today");
}

TEST(ClipPreview, PeekSourcesAreTheFirstThreeDistinctOfTheNewestTwelve)
{
    const auto from = [](const char* app) {
        ClipItem item = text("x");
        if (app)
            item.sourceBundleID = QString::fromLatin1(app);
        return item;
    };
    EXPECT_EQ(ClipPreview::peekSources({}), QStringList());
    EXPECT_EQ(ClipPreview::peekSources({ from("a"), from("b"), from("a"), from("c"), from("d") }),
        QStringList({ "a", "b", "c" }));
    EXPECT_EQ(ClipPreview::peekSources({ from(nullptr), from(nullptr) }), QStringList());
    // An application first seen at the 13th clip is not shown, even with room left.
    QList<ClipItem> clips;
    for (int i = 0; i < 12; ++i)
        clips.append(from(i % 2 ? "a" : nullptr));
    clips.append(from("late"));
    EXPECT_EQ(ClipPreview::peekSources(clips), QStringList({ "a" }));
}

TEST(ClipPreview, ClearKindTitles)
{
    EXPECT_EQ(ClipPreview::clearKindTitle(ClipKind::text), "Clear All Texts");
    EXPECT_EQ(ClipPreview::clearKindTitle(ClipKind::color), "Clear All Colors");
    EXPECT_EQ(ClipPreview::clearKindTitle(ClipKind::image), "Clear All Images");
}

} // namespace

// A card lays out a bounded prefix: enough that its seven lines, and the "…" that says more
// follows, look as they would with the whole text.
TEST(ClipPreview, CardTextIsABoundedPrefix)
{
    const QString twenty = [] {
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines.append(QStringLiteral("line %1").arg(i));
        return lines.join(QLatin1Char('\n'));
    }();
    const QString huge(20 * 1024 * 1024, QLatin1Char('x'));
    const QString emojiAtCut = QString(ClipPreview::cardLength - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600tail");
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("short"), QStringLiteral("short")},
        {QString(), QString()},
        // Eight lines exactly: nothing is cut.
        {QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8")},
        {twenty, QStringLiteral("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n")},
        {huge, QString(ClipPreview::cardLength, QLatin1Char('x')) + QChar(0x2026)},
        {emojiAtCut, QString(ClipPreview::cardLength - 1, QLatin1Char('a')) + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        EXPECT_EQ(ClipPreview::cardText(c.text), c.expected);
    }
}
