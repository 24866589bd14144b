/*
 * Checks how a clip's text becomes a tool's result and display figures: first through the static
 * ClipTextOutcomes::compute, then through an object that keeps outcomes, then through a
 * ClipTextOutcome tile that draws on such an object. Clip, tool and mode together identify an
 * outcome. A short clip is answered at once, while a long one yields nothing until a worker has
 * finished and the caller asks again, so those tests wait with QTest::qWaitFor, which runs the
 * event loop as it polls. The later tests cover QR images, the mode button, stored modes and the
 * text tools' labels.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "tools/ClipTextOutcome.h"
#include "tools/ClipTextOutcomes.h"
#include "tools/QRCodeImage.h"
#include "tools/ToolTileFigures.h"
#include "tools/ToolSettings.h"

#include <PellandrineCore/tools/TextStats.h>

#include <QtCore/QLocale>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// Passed explicitly to compute so that the expected grouping, such as "1,234", does not depend on
// the machine's own locale.
const QLocale kClipTextOutcomesEnglish(QLocale::English, QLocale::UnitedStates);

TEST(ClipTextOutcomesTest, CounterGroupsOnScreenButCopiesPlainCounts)
{
    // The first three columns are the grouped figures on screen, the last the ungrouped text a
    // click copies. A final newline ends a line and does not open another: "a\nb\n" has 2 lines,
    // while "a\n\nb" has 3 because the empty one counts. In the emoji row the hand with its skin
    // tone is one character and the two-part flag another, so with two spaces and "hi" the total
    // is 6, and only "hi" is a word.
    const struct {
        QString text;
        const char* characters;
        const char* words;
        const char* lines;
        const char* copied;
    } cases[] = {
        {QString(1234, u'a'), "1,234", "1", "1", "1234 characters, 1 word, 1 line"},
        {"a\nb\n", "4", "2", "2", "4 characters, 2 words, 2 lines"},
        {"a\n\nb", "4", "2", "3", "4 characters, 2 words, 3 lines"},
        // CRLF is one character and one line end, as a reader sees it.
        {"one\r\ntwo\r\n", "8", "2", "2", "8 characters, 2 words, 2 lines"},
        {QString::fromUtf8("\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD hi \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"), "6", "1", "1",
         "6 characters, 1 word, 1 line"},
        {"", "0", "0", "0", "0 characters, 0 words, 0 lines"},
    };
    for (const auto& c : cases) {
        const auto outcome = ClipTextOutcomes::compute("counter", 0, c.text, kClipTextOutcomesEnglish);
        // Only the first 20 characters go into a failure message, since the first clip alone has
        // 1234.
        EXPECT_EQ(outcome.figures.value("characters").toString(), c.characters) << c.text.left(20).toStdString();
        EXPECT_EQ(outcome.figures.value("words").toString(), c.words) << c.text.left(20).toStdString();
        EXPECT_EQ(outcome.figures.value("lines").toString(), c.lines) << c.text.left(20).toStdString();
        EXPECT_EQ(outcome.result, QString(c.copied));
    }
    // Grouping follows the locale.
    EXPECT_EQ(ClipTextOutcomes::compute("counter", 0, QString(1234, u'a'), QLocale(QLocale::German, QLocale::Germany))
                  .figures.value("characters").toString(),
              "1.234");
}

TEST(ClipTextOutcomesTest, ColourInEachModeAndNoColour)
{
    // Modes 0, 1 and 2 write hex, rgb and hsl, and a number outside them is held to the nearest: 5
    // gives hsl and -1 gives hex. The hue of #ff9500 is 60 * 149 / 255 = 35.06, written as 35. The
    // value 1e400 is too large for a double, so that row must give no colour rather than a clamped
    // 255.
    const struct {
        const char* text;
        int mode;
        const char* result; // nullptr: no colour
    } cases[] = {
        {"#ff9500", 0, "#FF9500"},
        {"#ff9500", 1, "rgb(255, 149, 0)"},
        {"#ff9500", 2, "hsl(35, 100%, 50%)"},
        {"rgb(0, 128, 255)", 5, "hsl(210, 100%, 50%)"},
        {"rgb(0, 128, 255)", -1, "#0080FF"},
        {"rgb(1e400, 0, 0)", 0, nullptr},
        {"not a colour", 1, nullptr},
        {"   ", 0, nullptr},
    };
    for (const auto& c : cases) {
        const auto outcome = ClipTextOutcomes::compute("color", c.mode, c.text, kClipTextOutcomesEnglish);
        // Without a colour the result must be an empty optional, not an empty string, so that
        // there is nothing to copy.
        if (!c.result) {
            EXPECT_FALSE(outcome.figures.value("hasColor").toBool()) << c.text;
            EXPECT_FALSE(outcome.result.has_value()) << c.text;
            continue;
        }
        EXPECT_TRUE(outcome.figures.value("hasColor").toBool()) << c.text;
        EXPECT_EQ(outcome.result, QString(c.result)) << c.text << " " << c.mode;
        EXPECT_EQ(outcome.figures.value("text").toString(), c.result);
    }
    // The channels are also given as plain numbers, whatever the mode: ff is 255, 95 is 149 and 00
    // is 0.
    const auto orange = ClipTextOutcomes::compute("color", 0, "#ff9500", kClipTextOutcomesEnglish).figures;
    EXPECT_EQ(orange.value("red").toInt(), 255);
    EXPECT_EQ(orange.value("green").toInt(), 149);
    EXPECT_EQ(orange.value("blue").toInt(), 0);
}

TEST(ClipTextOutcomesTest, TextToolsShowAPlainOneLinePreview)
{
    // Pretty output puts the brace, the key with its bracket, 1, 2, the closing bracket and the
    // closing brace on separate lines, hence 6. The preview folds each line break and its
    // indentation into one space.
    const auto pretty = ClipTextOutcomes::compute("json", 0, R"({"a":[1,2]})", kClipTextOutcomesEnglish);
    EXPECT_EQ(pretty.figures.value("preview").toString(), R"({ "a": [ 1, 2 ] })");
    EXPECT_EQ(pretty.figures.value("note").toString(), "6 lines");
    EXPECT_TRUE(pretty.figures.value("hasResult").toBool());
    // The preview takes the first 200 characters of a long result only.
    const auto upper = ClipTextOutcomes::compute("textCase", 0, QString(5000, u'x'), kClipTextOutcomesEnglish);
    EXPECT_EQ(upper.figures.value("preview").toString(), QString(200, u'X'));
    // The cut applies to the preview alone; the result that gets copied stays whole.
    EXPECT_EQ(upper.result->size(), 5000);
    // Never half a character, though only the head of the result is looked at.
    const QString wave = QStringLiteral("\U0001F44B");
    // The emoji takes two UTF-16 units, here the 200th and 201st. A plain cut after 200 would keep
    // only its first half, so the preview has to stop at 199.
    const auto cut = ClipTextOutcomes::compute("textCase", 0, QString(199, u'x') + wave + QString(50, u'y'),
                                               kClipTextOutcomesEnglish);
    EXPECT_EQ(cut.figures.value("preview").toString(), QString(199, u'X'));
    // Input the tool cannot read still has figures, because the note tells the user why, but it
    // has no result.
    const auto invalid = ClipTextOutcomes::compute("json", 0, "{", kClipTextOutcomesEnglish);
    EXPECT_EQ(invalid.figures.value("note").toString(), "Not JSON");
    EXPECT_FALSE(invalid.figures.value("hasResult").toBool());
    EXPECT_FALSE(invalid.result.has_value());
}

// A Base64 result is kept as ASCII bytes, half the memory of a QString; the tile shows and a click
// copies the very text it stands for, as a string.
TEST(ClipTextOutcomesTest, Base64IsKeptAsBytesButShownAndCopiedAsItsText)
{
    // The expected text comes from Qt's own toUtf8, so the lone surrogate must be encoded exactly
    // as Qt does it. The last clip repeats 7 UTF-16 units threshold / 6 + 1 times, which always
    // exceeds the threshold.
    const struct {
        const char* name;
        QString clip;
    } cases[] = {
        {"short", QStringLiteral("Hello")},
        {"accents, a pair and a lone surrogate", QStringLiteral("caf\u00e9 \U0001F44B ") + QChar(0xd800) + QStringLiteral("!")},
        {"long, on a worker", QStringLiteral("caf\u00e9 \u6771 ").repeated(ClipTextOutcomes::kWorkerThreshold / 6 + 1)},
    };
    // One store serves the tiles of all the rows. It is declared outside the loop so that it
    // outlives each tile that points to it.
    ClipTextOutcomes outcomes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString expected = QString::fromLatin1(c.clip.toUtf8().toBase64());
        // Calling compute directly works on the calling thread whatever the length, so even the
        // long clip has its result here without a wait.
        const auto computed = ClipTextOutcomes::compute("base64", 0, c.clip, kClipTextOutcomesEnglish);
        ASSERT_TRUE(computed.result.has_value());
        EXPECT_TRUE(computed.result->isAscii());
        EXPECT_EQ(computed.result->size(), expected.size());

        ClipTextOutcome tile;
        tile.setOutcomes(&outcomes);
        tile.setTool("base64");
        tile.setMode(0);
        tile.setText(c.clip);
        // For the short clips this holds at once; for the long one the event loop has to run until
        // the worker's outcome arrives.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tile.working(); }, 60'000));
        const QVariant copied = tile.result();
        // The type is checked separately because toString would also convert a QByteArray and hide
        // the difference.
        EXPECT_EQ(copied.typeId(), QMetaType::QString);
        EXPECT_EQ(copied.toString(), expected);
        EXPECT_EQ(tile.figures().value("preview").toString(), ToolTileFigures::snippetLine(expected));
        // The tile was given no locale, so the expected count is grouped by the default one and
        // not by the English constant above.
        EXPECT_EQ(tile.figures().value("note").toString(),
                  QLocale().toString(pellandrine::TextStats(expected).characters) + QStringLiteral(" characters"));
    }
}

TEST(ClipTextOutcomesTest, ShortClipsAreWorkedOutOnceAndKept)
{
    // The computations() counter is what tells a kept outcome from one worked out again, since
    // both return equal values.
    ClipTextOutcomes outcomes;
    const QString clip = R"({"a": 1})";
    const auto first = outcomes.outcome(clip, "json", 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->result, QString(R"({"a":1})"));
    // An equal copy of the clip, as a redraw hands it over, is the same clip.
    const QString copy = QString::fromUtf8(clip.toUtf8());
    // The round trip through UTF-8 gives the copy its own buffer, so a lookup by shared data
    // pointer would miss it; the text itself has to match.
    ASSERT_TRUE(outcomes.outcome(copy, "json", 1).has_value());
    EXPECT_EQ(outcomes.computations(), 1);
    // Another mode or tool is another outcome.
    EXPECT_EQ(outcomes.outcome(clip, "json", 0)->figures.value("note").toString(), "3 lines");
    // The clip has 8 characters, and its single space splits it into 2 words.
    EXPECT_EQ(outcomes.outcome(clip, "counter", 0)->result, QString("8 characters, 2 words, 1 line"));
    // Three distinct keys so far: json in mode 1, json in mode 0 and counter in mode 0.
    EXPECT_EQ(outcomes.computations(), 3);
    // Older outcomes go once more are kept than the limit allows.
    for (int i = 0; i < ClipTextOutcomes::kKeptOutcomes; ++i)
        (void)outcomes.outcome(QString::number(i), "hash", 0);
    // The loop has just added as many new keys as the limit allows, which must push out the
    // earlier outcomes. The next request for the first clip therefore costs exactly one more
    // computation.
    const int before = outcomes.computations();
    (void)outcomes.outcome(clip, "json", 1);
    EXPECT_EQ(outcomes.computations(), before + 1);
}

TEST(ClipTextOutcomesTest, LongClipsAreWorkedOutOnAWorkerOnce)
{
    ClipTextOutcomes outcomes;
    // Connected before the first request, so no signal can be missed.
    QSignalSpy finished(&outcomes, &ClipTextOutcomes::finished);
    const QString clip = QStringLiteral("word ").repeated(ClipTextOutcomes::kWorkerThreshold / 5 + 1);
    // The main thread hands it on and does not wait.
    EXPECT_FALSE(outcomes.outcome(clip, "hash", 1).has_value());
    // The second request finds the same work already under way and must join it instead of
    // starting another; the two counts at the end prove it.
    EXPECT_FALSE(outcomes.outcome(clip, "hash", 1).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() >= 1; }, 60'000));
    // A finished outcome is not handed over by the signal here: the caller asks again with the
    // same clip, tool and mode and now gets the kept value.
    const auto outcome = outcomes.outcome(clip, "hash", 1);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result->size(), 32);
    // Asked twice while working, worked out once.
    EXPECT_EQ(outcomes.computations(), 1);
    EXPECT_EQ(finished.size(), 1);
}

TEST(ClipTextOutcomesTest, WhileAWorkerHasTheOutcomeTheTileCopiesNothingAndNeverAnotherClipsOrModes)
{
    ClipTextOutcomes outcomes;
    ClipTextOutcome tile;
    tile.setOutcomes(&outcomes);
    tile.setTool("textCase");
    tile.setMode(1);
    // A tile without text has empty figures and an invalid QVariant as its result.
    EXPECT_FALSE(tile.hasText());
    EXPECT_TRUE(tile.figures().isEmpty());
    EXPECT_FALSE(tile.result().isValid());

    tile.setText(QStringLiteral("Short"));
    EXPECT_EQ(tile.result().toString(), "short");
    // Created after the short clip was set, so it counts only what the long clip causes.
    QSignalSpy changed(&tile, &ClipTextOutcome::outcomeChanged);
    // Four characters repeated threshold / 4 + 1 times are always over the threshold, so this clip
    // goes to a worker.
    const QString long1 = QStringLiteral("BIG ").repeated(ClipTextOutcomes::kWorkerThreshold / 4 + 1);
    tile.setText(long1);
    // The short clip's result is not this clip's: a click now copies nothing.
    EXPECT_TRUE(tile.working());
    EXPECT_FALSE(tile.result().isValid());
    EXPECT_TRUE(tile.figures().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tile.working(); }, 60'000));
    EXPECT_EQ(tile.result().toString(), long1.toLower());
    EXPECT_EQ(tile.figures().value("note").toString(), "lower");
    // Two signals cover the whole change, from setting the long clip to having its result: the old
    // outcome has to leave the screen before the new one can appear.
    EXPECT_EQ(changed.size(), 2);

    // Another mode of the same long clip: the lower-case result is not the upper-case one.
    tile.setMode(0);
    // The mode is part of the key, so the tile goes back to working and offers nothing, although
    // the text has not changed.
    EXPECT_TRUE(tile.working());
    EXPECT_FALSE(tile.result().isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tile.working(); }, 60'000));
    EXPECT_EQ(tile.result().toString(), long1.toUpper());

    // No text: no outcome at all.
    tile.setText(QVariant());
    // An invalid QVariant means no text, and it must clear what the previous clip left behind.
    EXPECT_TRUE(tile.figures().isEmpty());
    EXPECT_FALSE(tile.result().isValid());
}

TEST(ClipTextOutcomesTest, TwentyMegabytesNeverStallTheCaller)
{
    ClipTextOutcomes outcomes;
    // Text that every tool takes in full: a JSON array of words.
    QString clip = QStringLiteral("[");
    // Each repeat is 12 UTF-16 units but 13 bytes in UTF-8 because of the accented letter, so
    // dividing by 13 gives about 20 MiB of UTF-8.
    clip += QStringLiteral("\"caf\u00e9 word\",").repeated(20 * 1024 * 1024 / 13);
    // The last repeat ends in a comma; a final number keeps the array valid JSON.
    clip += QStringLiteral("1]");
    const struct {
        const char* tool;
        int mode;
    } tiles[] = {{"json", 0}, {"base64", 0}, {"hash", 0}, {"textCase", 4}, {"url", 0}, {"counter", 0}, {"color", 0}};
    // All seven requests are made before any wait, so the jobs are pending together and none may
    // answer on the calling thread.
    for (const auto& t : tiles)
        EXPECT_FALSE(outcomes.outcome(clip, t.tool, t.mode).has_value()) << t.tool;
    QMap<QString, QVariantMap> figures;
    for (const auto& t : tiles) {
        std::optional<ClipTextOutcomes::Outcome> outcome;
        // The assignment inside the condition keeps the outcome that ended the wait. Each poll is
        // an ordinary request, which either finds the work still running or takes the finished
        // value.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (outcome = outcomes.outcome(clip, t.tool, t.mode)).has_value(); },
                                    300'000))
            << t.tool;
        figures.insert(t.tool, outcome->figures);
    }
    EXPECT_EQ(figures["url"].value("note").toString(), "Not a web link");
    EXPECT_EQ(figures["color"].value("hasColor").toBool(), false);
    EXPECT_TRUE(figures["json"].value("preview").toString().startsWith("[ \"caf"));
    EXPECT_EQ(figures["hash"].value("preview").toString().size(), 64);
    // The clip has no line break anywhere, so its full length is one line.
    EXPECT_EQ(figures["counter"].value("lines").toString(), "1");
    ASSERT_TRUE(outcomes.waitForWorkers(300s));
}

// The side is given in points and the image drawn for a pixel ratio of 2, so 26 points allow 52
// pixels. 52 / 25 modules rounds down to 2 pixels each, giving 50 pixels or 25 points; stretching
// to the full 26 would blur the module edges.
TEST(QRCodeImageTest, WholeModulesAtTwiceTheSide)
{
    // Version 2 (25 modules) for a short link: 2 pixels a module, 25 points wide.
    const auto link = QRCodeImage::makeQRImage("https://example.org", 26);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->width(), 50);
    EXPECT_EQ(link->height(), 50);
    EXPECT_EQ(link->devicePixelRatio(), 2);
    EXPECT_EQ(link->deviceIndependentSize(), QSizeF(25, 25));
    // Every module is a whole 2 x 2 block, and the finder pattern's corner is dark.
    for (int y = 0; y < 50; y += 2) {
        for (int x = 0; x < 50; x += 2) {
            const QRgb pixel = link->pixel(x, y);
            ASSERT_TRUE(pixel == link->pixel(x + 1, y) && pixel == link->pixel(x, y + 1)
                        && pixel == link->pixel(x + 1, y + 1)) << x << "," << y;
        }
    }
    // A pixel's module is its coordinate divided by 2. Pixel 0 is in module 0, which shows that
    // the image has no light margin, and pixel 3 is in module 1, inside the finder's outer ring.
    EXPECT_EQ(qGray(link->pixel(0, 0)), 0);
    EXPECT_EQ(qGray(link->pixel(13, 13)), 0);   // the finder's centre
    EXPECT_EQ(qGray(link->pixel(3, 3)), 255);   // its light ring

    // More than 52 modules: scale 1, wider than the side.
    const auto longer = QRCodeImage::makeQRImage(QString(300, u'a'), 26);
    ASSERT_TRUE(longer.has_value());
    EXPECT_GT(longer->width(), 52);
    EXPECT_GT(longer->deviceIndependentSize().width(), 26);

    // The largest code of level M holds 2331 bytes, UTF-8 counted.
    EXPECT_TRUE(QRCodeImage::makeQRImage(QString(2331, u'a'), 26).has_value());
    EXPECT_FALSE(QRCodeImage::makeQRImage(QString(2332, u'a'), 26).has_value());
    // 1200 characters of two bytes each make 2400 bytes, over the limit although the character
    // count is well under it.
    EXPECT_FALSE(QRCodeImage::makeQRImage(QString(1200, QChar(0xE9)), 26).has_value());
    EXPECT_FALSE(QRCodeImage::makeQRImage(QString(3000, u'a'), 26).has_value());
    EXPECT_FALSE(QRCodeImage::makeQRImage(QString(20 * 1024 * 1024, u'a'), 26).has_value());
    // Empty text gives no image instead of a code that holds nothing.
    EXPECT_FALSE(QRCodeImage::makeQRImage(QString(), 26).has_value());
}

TEST(ToolTileModesTest, ModeButtonTooltipsAndNextModes)
{
    const ToolTileFigures figures;
    const QStringList json{"Pretty", "Minify"};
    const QStringList cases{"UPPER", "lower", "Title", "camelCase", "snake_case"};
    // The label and the next index treat a large selection differently. The label is held to the
    // last mode, while the next index is the selection plus one, modulo the number of modes: 7
    // with five modes shows snake_case but leads to 8 % 5 = 3, camelCase. A negative selection
    // counts as 0 for both.
    const struct {
        QStringList modes;
        int selection;
        const char* tooltip;
        int next;
    } table[] = {
        {json, 0, "Pretty. Click for Minify", 1},
        {json, 1, "Minify. Click for Pretty", 0},
        {json, 7, "Minify. Click for Pretty", 0},
        {json, -3, "Pretty. Click for Minify", 1},
        {cases, 4, "snake_case. Click for UPPER", 0},
        {cases, 7, "snake_case. Click for camelCase", 3},
        {{"HEX", "RGB", "HSL"}, 0, "HEX. Click for RGB", 1},
    };
    for (const auto& c : table) {
        const QVariantMap button = figures.modeButton(c.modes, c.selection);
        EXPECT_EQ(button.value("tooltip").toString(), c.tooltip) << c.selection;
        EXPECT_EQ(button.value("next").toInt(), c.next) << c.selection;
    }
}

TEST(ToolTileModesTest, StoredModesAreReadAsStoredAndWrittenOnlyWhereTheyBelong)
{
    TempHome home;
    FakePlatform fakes{home};
    ToolSettings settings(fakes.defaults());
    QSignalSpy changed(&settings, &ToolSettings::storedModesChanged);
    // A key that was never stored reads as 0, the first mode.
    EXPECT_EQ(settings.storedModes().value("textTool.json.mode").toInt(), 0);
    // Written straight to the defaults, past ToolSettings, which must still notice it and announce
    // it once. The 7 comes back unclamped, because only the tile knows how many modes its tool
    // has.
    fakes.defaults().setInteger("textTool.json.mode", 7);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(settings.storedModes().value("textTool.json.mode").toInt(), 7);
    // Out of any int's range from outside: held to a number the tiles can clamp.
    fakes.defaults().setInteger("colorConverter.mode", -(qint64(1) << 40));
    // Minus 2 to the power of 40 lies below the range of int. Simply dropping the upper bits would
    // turn it into 0, a valid mode.
    EXPECT_EQ(settings.storedModes().value("colorConverter.mode").toInt(), std::numeric_limits<int>::min());

    EXPECT_TRUE(settings.setStoredMode("textTool.url.mode", 2));
    EXPECT_EQ(fakes.defaults().integer("textTool.url.mode"), 2);
    // A key that is not a tool's mode is refused, and so is a negative mode; the checks below show
    // that neither call wrote anything.
    EXPECT_FALSE(settings.setStoredMode("passwordLength", 3));
    EXPECT_FALSE(settings.setStoredMode("textTool.url.mode", -1));
    EXPECT_EQ(fakes.defaults().integer("textTool.url.mode"), 2);
    EXPECT_FALSE(fakes.defaults().contains("passwordLength"));
}

TEST(ToolTileModesTest, TextToolFiguresByKindOrRawValue)
{
    const ToolTileFigures figures;
    // The tool is found by its stored name, "jsonFormatter", and reported by its short kind,
    // "json". Mode 7 is held to the last of the two, 1, before it reaches the title.
    const QVariantMap json = figures.textTool("jsonFormatter", 7);
    EXPECT_EQ(json.value("tool").toString(), "json");
    EXPECT_EQ(json.value("title").toString(), "JSON · Minify");
    EXPECT_EQ(json.value("shortLabel").toString(), "{}");
    EXPECT_EQ(json.value("mode").toInt(), 1);
    EXPECT_EQ(json.value("modeKey").toString(), "textTool.json.mode");
    EXPECT_EQ(figures.textTool("caseConverter", -3).value("title").toString(), "Case");
    EXPECT_EQ(figures.textTool("urlTools", 0).value("symbol").toString(), "link");
    // A name with no text tool figures gives an empty map, which the caller has to expect.
    EXPECT_TRUE(figures.textTool("textCounter", 0).isEmpty());
}

} // namespace
