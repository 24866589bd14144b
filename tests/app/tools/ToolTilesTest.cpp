/*
 * Checks what the tool tiles show and what clicking them does. The figure tests give
 * ToolTileFigures a phase, a value or typed text and compare the title, figure, caption and
 * tooltip it makes, including failed input and very long lists. The fixture tests run ToolActions
 * over the fake platform, where a copy can be followed to the pasteboard, the clipboard library
 * and the toast. Several of them write straight to the fake defaults first, so that the settings
 * and actions must cope with stored values no setter was asked for.
 */
#include "support/FakeOpener.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "tools/CurrencyModel.h"
#include "tools/ToolActions.h"
#include "tools/ToolModels.h"
#include "tools/ToolTileFigures.h"
#include "tools/ToolSettings.h"

#include <PellandrineCore/tools/CurrencyRates.h>
#include <PellandrineCore/tools/LoremIpsum.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

using namespace quorvelle;
using namespace testing_support;

namespace {

// Builds a status in the shape the ready phase carries. The file names are fillers; the caption
// uses only how many there are.
QVariantMap toolTilesGit(int files, bool upstream, int ahead, int behind)
{
    QVariantList paths;
    for (int i = 0; i < files; ++i)
        paths.append(QStringLiteral("file%1.txt").arg(i));
    return {{"branch", "main"}, {"ahead", ahead}, {"behind", behind}, {"hasUpstream", upstream}, {"files", paths}};
}

// Ports count up from 3000 beside matching names, so the fifth entry is :3004 with srv4 and a
// wrong order would show in the tooltip.
QVariantList toolTilesPorts(int count)
{
    QVariantList ports;
    for (int i = 0; i < count; ++i)
        ports.append(QVariantMap{{"port", 3000 + i}, {"process", QStringLiteral("srv%1").arg(i)}});
    return ports;
}

TEST(ToolTileFiguresTest, GitCaptionNamesChangesThenTheSyncState)
{
    // Both arrows appear as soon as either count is above zero, so 2 ahead and 0 behind reads ↑2
    // ↓0. Only when both are zero does the caption say up to date. The file count has no grouping:
    // 10000.
    const struct {
        int files;
        bool upstream;
        int ahead;
        int behind;
        const char* caption;
    } cases[] = {
        {0, true, 0, 0, "Clean · up to date"},
        {3, true, 2, 0, "3 changed · ↑2 ↓0"},
        {0, true, 0, 4, "Clean · ↑0 ↓4"},
        {1, false, 0, 0, "1 changed · no upstream"},
        // Without an upstream the counts mean nothing and are never shown.
        {0, false, 5, 1, "Clean · no upstream"},
        {10'000, true, 0, 0, "10000 changed · up to date"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolTileFigures::gitCaption(toolTilesGit(c.files, c.upstream, c.ahead, c.behind)), c.caption)
            << c.files << " files, upstream " << c.upstream;
}

TEST(ToolTileFiguresTest, ProbeTilesShowLoadingMessagesAndReadyValues)
{
    const ToolTileFigures f;
    // An invalid variant stands for no value and for no folder. Without a folder a ready git tile
    // is titled "git"; with one it takes the folder's name.
    const QVariant none;
    const struct {
        const char* kind;
        const char* phase;
        QVariant value;
        QVariant folder;
        const char* title;
        const char* shown;
        const char* unit; // nullptr: no unit
        // While loading, the caption is a single space and not an empty string, so the comparison
        // is exact about that space.
        const char* caption;
        const char* tooltip;
    } cases[] = {
        {"gitStatus", "loading", none, none, "Git Status", "Checking…", nullptr, " ", ""},
        {"gitStatus", "ready", toolTilesGit(0, true, 0, 0), none, "git", "main", nullptr, "Clean · up to date", ""},
        {"gitStatus", "ready", toolTilesGit(2, true, 1, 0), "repo", "repo", "main", nullptr, "2 changed · ↑1 ↓0", ""},
        {"gitStatus", "message", none, none, "Git Status", "No folder", nullptr, "Pick one", ""},
        {"docker", "ready", QStringList{}, none, "Docker", "0", "running", "No containers", ""},
        {"docker", "ready", QStringList{"api", "db"}, none, "Docker", "2", "running", "api, db", "api\ndb"},
        {"homebrew", "ready", QStringList{}, none, "Homebrew", "0", "outdated", "All up to date", "Checked every 6 hours"},
        {"homebrew", "ready", QStringList{"gh", "jq"}, none, "Homebrew", "2", "outdated", "gh, jq",
         "gh\njq\n\nRun brew upgrade to update them."},
        {"simulators", "ready", QVariantList{QVariantMap{{"name", "Pixel"}, {"runtime", "Android 15"}}}, none,
         "Simulators", "1", "running", "Pixel", "Pixel · Android 15"},
        {"simulators", "ready", QVariantList{}, none, "Simulators", "0", "running", "None running", ""},
    };
    for (const auto& c : cases) {
        // Every row passes the same two message texts, yet they may appear only in the message
        // phase. A loading or ready tile that showed "No folder" or "Pick one" would fail its row.
        const QVariantMap m = f.probe(c.kind, c.phase, "No folder", "Pick one", c.value, c.folder);
        SCOPED_TRACE(std::string(c.kind) + " " + c.phase);
        EXPECT_EQ(m["title"].toString(), c.title);
        EXPECT_EQ(m["value"].toString(), c.shown);
        // hasUnit is a flag of its own because an empty unit still counts as a unit, as the
        // calculator tile shows below. Testing the unit text alone could not tell the two apart.
        EXPECT_EQ(m["hasUnit"].toBool(), c.unit != nullptr);
        if (c.unit) {
            EXPECT_EQ(m["unit"].toString(), c.unit);
        }
        EXPECT_EQ(m["caption"].toString(), c.caption);
        EXPECT_EQ(m["tooltip"].toString(), c.tooltip);
    }
}

TEST(ToolTileFiguresTest, ManyNamesStayBoundedOnTheirLineAndInTheTooltip)
{
    const ToolTileFigures f;
    QStringList names;
    for (int i = 0; i < 10'000; ++i)
        names.append(QStringLiteral("container-%1").arg(i));
    const QVariantMap docker = f.probe("docker", "ready", {}, {}, names, {});
    EXPECT_EQ(docker["value"].toString(), "10000");
    // The caption is cut to exactly the limit, however many names there are.
    EXPECT_EQ(docker["caption"].toString().size(), ToolTileFigures::kCaptionCharacters);
    const QStringList lines = docker["tooltip"].toString().split('\n');
    // One line more than the limit, for the count of the rest. 10,000 names less the 9,960 counted
    // leaves 40 listed, so changing kTooltipLines also changes the number expected below.
    EXPECT_EQ(lines.size(), ToolTileFigures::kTooltipLines + 1);
    EXPECT_EQ(lines.last(), "… and 9960 more");
}

TEST(ToolTileFiguresTest, PortsShowTheFirstThreeAndListAllInTheTooltip)
{
    const ToolTileFigures f;
    const QVariantMap five = f.ports("ready", {}, {}, toolTilesPorts(5));
    EXPECT_EQ(five["title"].toString(), "Localhost · 5");
    // The tile has room for three ports, while the title counts all five and the tooltip lists
    // them all.
    EXPECT_EQ(five["ports"].toList().size(), 3);
    EXPECT_EQ(five["tooltip"].toString(), ":3000  srv0\n:3001  srv1\n:3002  srv2\n:3003  srv3\n:3004  srv4");

    const QVariantMap none = f.ports("ready", {}, {}, QVariantList{});
    EXPECT_EQ(none["headline"].toString(), "Nothing listening");
    EXPECT_EQ(none["tooltip"].toString(), "TCP ports that apps on this computer listen on");

    // Until the ports are known the title carries no count, so loading cannot be mistaken for zero
    // ports.
    const QVariantMap loading = f.ports("loading", {}, {}, {});
    EXPECT_EQ(loading["title"].toString(), "Localhost");
    EXPECT_EQ(loading["headline"].toString(), "Checking…");
    const QVariantMap message = f.ports("message", "Unavailable", "No lsof", {});
    EXPECT_EQ(message["headline"].toString(), "Unavailable");
    EXPECT_EQ(message["detail"].toString(), "No lsof");

    // The tooltip has the same bound as the other tiles: 300 ports less 40 lines leaves 260 to be
    // counted.
    const QVariantMap many = f.ports("ready", {}, {}, toolTilesPorts(300));
    EXPECT_EQ(many["title"].toString(), "Localhost · 300");
    EXPECT_EQ(many["ports"].toList().size(), 3);
    EXPECT_TRUE(many["tooltip"].toString().endsWith("… and 260 more"));
}

TEST(ToolTileFiguresTest, PortButtonsOpenLoopbackAddressesOnly)
{
    const ToolTileFigures f;
    const QVariantMap button = f.port(QVariantMap{{"port", 5173}, {"process", "vite"}});
    EXPECT_EQ(button["label"].toString(), ":5173");
    EXPECT_EQ(button["url"].toString(), "http://localhost:5173");
    EXPECT_EQ(button["tooltip"].toString(), "Open http://localhost:5173 (vite)");
    // Ports run from 1 to 65535, so 0 and 65536 are the nearest values outside. The argument is 64
    // bits wide, and the largest such value must be refused as well.
    for (const qint64 port : {qint64(0), qint64(-1), qint64(65536), std::numeric_limits<qint64>::max()})
        EXPECT_FALSE(ToolTileFigures::portAddress(port).has_value()) << port;
}

// Unlike the panel's calculator, which gives a dash for blanks, the tile treats an expression of
// spaces as empty and shows 0 with the hint. A failed expression keeps its own text as the
// caption, so the user sees what the dash refers to.
TEST(ToolTileFiguresTest, CalculatorShowsADashForAFailedExpression)
{
    const ToolTileFigures f;
    const struct {
        const char* expression;
        const char* value;
        const char* caption;
    } cases[] = {
        {"", "0", "Click to calculate"},
        {"   ", "0", "Click to calculate"},
        {"1 + 2", "3", "1 + 2"},
        {"2+", "—", "2+"},
        {"5/0", "—", "5/0"},
    };
    for (const auto& c : cases) {
        const QVariantMap m = f.calculator(c.expression);
        EXPECT_EQ(m["value"].toString(), c.value) << c.expression;
        EXPECT_EQ(m["caption"].toString(), c.caption) << c.expression;
        // An empty unit: the figure is drawn large.
        EXPECT_TRUE(m["hasUnit"].toBool());
    }
}

TEST(ToolTileFiguresTest, UnitConverterReadsTheTypedValueStrictly)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Figures have five significant digits without trailing zeros: 1.609344 becomes 1.6093, and
    // 2.414016 becomes 2.414. An unknown category changes only the title, to "Units"; mi still
    // converts to km. A million GB is 10^15 bytes and is written out in full.
    const struct {
        const char* value;
        const char* category;
        const char* from;
        const char* to;
        const char* title;
        const char* shown;
        const char* caption;
    } cases[] = {
        {"1", "length", "mi", "km", "Length", "1.6093", "1 mi"},
        {"1,5", "length", "mi", "km", "Length", "2.414", "1,5 mi"},
        {"abc", "length", "mi", "km", "Length", "—", "abc mi"},
        {" 1", "length", "mi", "km", "Length", "—", " 1 mi"},
        {"1e309", "length", "mi", "km", "Length", "—", "1e309 mi"},
        {",,", "length", "mi", "km", "Length", "—", ",, mi"},
        {"-0", "length", "mi", "km", "Length", "0", "-0 mi"},
        {"1", "Temp", "mi", "km", "Units", "1.6093", "1 mi"},
        {"1", "length", "mi", "kg", "Length", "—", "1 mi"},
        {"1000000", "data", "GB", "B", "Data", "1000000000000000", "1000000 GB"},
    };
    for (const auto& c : cases) {
        const QVariantMap m = ToolTileFigures::unitConverter(c.value, c.category, c.from, c.to, english);
        EXPECT_EQ(m["title"].toString(), c.title) << c.value;
        EXPECT_EQ(m["value"].toString(), c.shown) << c.value;
        // The target unit is shown even when the figure is a dash.
        EXPECT_EQ(m["unit"].toString(), c.to) << c.value;
        // The caption repeats the typed value as it was entered, with its comma, leading space or
        // minus sign, even where the figure was read differently or not at all.
        EXPECT_EQ(m["caption"].toString(), c.caption) << c.value;
    }
    // The user's locale writes the figure.
    EXPECT_EQ(ToolTileFigures::unitConverter("1", "length", "mi", "km", QLocale(QLocale::German))["value"].toString(),
              "1,6093");
}

TEST(ToolTileFiguresTest, SignificantDigitsNeverTurnToExponents)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Digits count from the first that is not zero, so 0.000012345678 to five digits is
    // 0.000012346. Rounding may carry into a new place: 9.99996 becomes 10. Large values are
    // filled up with zeros, 1234567 to four digits being 1,235,000. Negative zero and −1e-30 both
    // come out as a plain 0 without a sign.
    const struct {
        double value;
        int digits;
        bool grouped;
        const char* text;
    } cases[] = {
        {0.925925925, 4, true, "0.9259"},
        {1234567.0, 4, true, "1,235,000"},
        {1234567.0, 5, false, "1234600"},
        {0.000012345678, 5, false, "0.000012346"},
        {9.99996, 5, false, "10"},
        {-0.0, 5, false, "0"},
        {-1e-30, 5, false, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolTileFigures::significant(c.value, c.digits, c.grouped, english), c.text) << c.value;
}

TEST(ToolTileFiguresTest, CurrencyValueNeedsBothRates)
{
    // currencyValue takes no locale and goes by the default one, so the test has to set it or the
    // decimal mark would vary with the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ToolTileFigures f;
    const QVariantMap rates{{"base", "EUR"}, {"date", "2026-03-03"}, {"rates", QVariantMap{{"USD", 1.08}}}};
    // One dollar is 1 / 1.08 = 0.9259 euros to four significant digits. EUR has no entry in the
    // map and still converts, because it is the base.
    EXPECT_EQ(f.currencyValue(rates, "USD", "EUR"), "0.9259");
    EXPECT_EQ(f.currencyValue(rates, "USD", "JPY"), "—");
    EXPECT_EQ(f.currencyValue({}, "USD", "EUR"), "—");
    // The default locale belongs to the whole process, so it must not stay English for the tests
    // that run after this one.
    QLocale::setDefault(QLocale::c());
}

TEST(ToolTileFiguresTest, StatusLineShowsTheRatesDayInEveryZone)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const pellandrine::CurrencyRates rates{"EUR", "2026-03-03", {{"USD", 1.08}}};
    const pellandrine::CurrencyRates odd{"EUR", "yesterday", {{"USD", 1.08}}};
    // No rates and no error means a request is still on its way. Once there is an error its text
    // comes first, whether or not older rates exist.
    EXPECT_EQ(CurrencyModel::statusLine(std::nullopt, {}, english), "Loading rates…");
    EXPECT_EQ(CurrencyModel::statusLine(std::nullopt, "Offline", english), "Offline · no rates yet");
    // A day that does not parse as a date is shown as it stands, so the line is never left without
    // one.
    EXPECT_EQ(CurrencyModel::statusLine(odd, {}, english), "ECB · yesterday");
    // Read as a moment, noon UTC is the next day at UTC+14 and the day before at UTC−12.
    const QByteArray zone = qgetenv("TZ");
    // The Etc names turn the sign round: Etc/GMT+12 is twelve hours behind UTC.
    for (const char* tz : {"Pacific/Kiritimati", "Etc/GMT+12", "UTC"}) {
        qputenv("TZ", tz);
        // Makes the C library read TZ again; changing the variable alone need not change the zone
        // in use.
        tzset();
        EXPECT_EQ(CurrencyModel::statusLine(rates, {}, english), "ECB · Mar 3") << tz;
        EXPECT_EQ(CurrencyModel::statusLine(rates, "Timed out", english), "Timed out · Mar 3") << tz;
    }
    // A null array means TZ was not set at all, which is not the same as set to nothing, so the
    // variable is removed and not written back empty.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST(ToolTileFiguresTest, SnippetLineIsOneShortLine)
{
    // Each run of spaces, tabs and line breaks becomes one space, and the ends are trimmed.
    EXPECT_EQ(ToolTileFigures::snippetLine("  first line\n\n\tsecond  line \n"), "first line second line");
    // A megabyte on one line: only its head is looked at.
    const QString huge(1024 * 1024, QLatin1Char('x'));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ToolTileFigures::snippetLine(huge).size(), 200);
    // Never half a character at the cut.
    const QString emoji = QString(199, QLatin1Char('a')) + QString::fromUtf8("😀") + "tail";
    // The emoji takes two UTF-16 units, at positions 199 and 200. A cut at 200 would keep the
    // first without the second, so both are left out and 199 letters remain.
    EXPECT_EQ(ToolTileFigures::snippetLine(emoji), QString(199, QLatin1Char('a')));
}

TEST(ToolTileFiguresTest, UnixCaptionNamesACopiedTimestampsDate)
{
    const ToolTileFigures f;
    // Only the start is compared; the wording of the date that follows is left open.
    EXPECT_TRUE(f.unixTimeCaption(QStringLiteral("1772546700")).startsWith("Copied: "));
    // No clipboard text, a number of fourteen digits and a plain word all give the ordinary hint.
    for (const QVariant& text : {QVariant(), QVariant("12345678901234"), QVariant("hello")})
        EXPECT_EQ(f.unixTimeCaption(text), "Click to copy") << text.toString().toStdString();
    // Milliseconds are cut off, not rounded: 999 of them do not bring the next second forward.
    EXPECT_EQ(f.unixSeconds(QDateTime::fromMSecsSinceEpoch(1'772'546'700'999)), "1772546700");
}

class ToolTilesTest : public testing::Test {
protected:
    // Connects the parts in the order they depend on each other: the context is given the
    // clipboard, then the models it will own, and the actions get their tools from the context
    // last.
    ToolTilesTest()
    {
        clipboard.start();
        context.setClipboard(clipboard);
        context.adoptTools(std::make_unique<ToolModels>(
            ToolModels::Services{*fakes.platform.paths, fakes.defaults(), fakes.clock(), fakes.scheduler(),
                                 fakes.log(), fakes.pasteboard()}));
        context.setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            // The tests read a toast by position: title at 0, detail at 1, symbol at 2.
            toasts.append({title, detail, symbol});
        });
        actions.setTools(context.tools());
    }

    // The declaration order matters: fakes is built from home, and everything down to context from
    // members above it.
    TempHome home;
    FakePlatform fakes{home};
    ClipboardPreferences settings{fakes.defaults()};
    AppModel app{AppModel::Services{*fakes.platform.paths, fakes.defaults(), fakes.log(), fakes.clock(),
                                    fakes.displays(), fakes.loginItem()}};
    ClipboardModel clipboard{ClipboardModel::Services{*fakes.platform.paths, fakes.log(), fakes.clock(),
                                                      fakes.scheduler(), fakes.pasteboard(), "quorvelle"},
                             settings};
    WidgetContext context{app};
    ToolActions actions;
    QList<QStringList> toasts;
};

TEST_F(ToolTilesTest, CopySaysCopiedOnlyWhenSomethingWasCopied)
{
    // Text of nothing but white space is refused as a whole: the call returns false, no toast
    // claims a copy and the library gains no item.
    EXPECT_FALSE(actions.copy(QStringLiteral(" \n\t "), "number"));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(clipboard.library().items.isEmpty());

    EXPECT_TRUE(actions.copy(QStringLiteral("1772546700"), "clock.arrow.circlepath"));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], (QStringList{"Copied", "1772546700", "clock.arrow.circlepath"}));
    EXPECT_EQ(clipboard.library().items.first().text, QStringLiteral("1772546700"));
    EXPECT_EQ(context.tools()->clipboardText(), "1772546700");
}

TEST_F(ToolTilesTest, EachUUIDIsNewAndUpperCase)
{
    ASSERT_TRUE(actions.copyUUID());
    ASSERT_TRUE(actions.copyUUID());
    // The library puts the newest item first, so the first UUID has moved to index 1. The text is
    // optional, and an item without one would fail the length check below.
    const QString first = clipboard.library().items.at(1).text.value_or(QString());
    const QString second = clipboard.library().items.at(0).text.value_or(QString());
    EXPECT_NE(first, second);
    for (const QString& uuid : {first, second}) {
        // 32 hexadecimal digits and four hyphens, without braces.
        EXPECT_EQ(uuid.size(), 36);
        EXPECT_EQ(uuid, uuid.toUpper());
        EXPECT_FALSE(QUuid::fromString(uuid).isNull());
    }
    EXPECT_EQ(toasts.last(), (QStringList{"Copied", second, "number"}));
}

TEST_F(ToolTilesTest, LoremCopiesTheParagraphsInTurnAndGoesOnAfterTheLargestIndex)
{
    const QStringList paragraphs = pellandrine::LoremIpsum::paragraphs();
    QStringList copied;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(actions.copyLorem());
        // The toast's detail holds the full paragraph, so it can be compared with the source list.
        copied.append(toasts.last()[1]);
    }
    EXPECT_EQ(copied, (QStringList{paragraphs[0], paragraphs[1], paragraphs[2], paragraphs[3], paragraphs[0]}));
    // The stored index keeps counting and is not reduced to the number of paragraphs. The fifth
    // copy used index 4, and 4 mod 4 is paragraph 0 again.
    EXPECT_EQ(fakes.defaults().integer("loremIndex"), 5);

    // Adding one to the largest 64-bit value would overflow. That value leaves 3 when divided by
    // 4, so the last paragraph is copied, and the index then starts again at 0.
    fakes.defaults().setInteger("loremIndex", std::numeric_limits<qint64>::max());
    ASSERT_TRUE(actions.copyLorem());
    EXPECT_EQ(toasts.last()[1], paragraphs[3]);
    EXPECT_EQ(fakes.defaults().integer("loremIndex"), 0);
}

TEST_F(ToolTilesTest, APasswordIsCopiedConcealedWithItsOwnLength)
{
    const qsizetype before = clipboard.library().items.size();
    ASSERT_TRUE(actions.copyPassword());
    EXPECT_EQ(toasts.last(), (QStringList{"Copied a 20-character password", "Hidden from the clipboard history", "key.fill"}));
    // A reference to the fake's own map, so it shows what the pasteboard holds now. The concealed
    // type lies beside the text and marks it as something histories should not keep.
    const auto& offered = fakes.pasteboard().offered;
    EXPECT_TRUE(offered.contains("org.nspasteboard.ConcealedType"));
    EXPECT_EQ(offered.value("text/plain;charset=utf-8").size(), 20);
    // The copy goes through a pasteboard the clipboard model also uses, yet the library must not
    // grow, or the password would stay in the history.
    EXPECT_EQ(clipboard.library().items.size(), before);

    // A stored length the generator cannot make is not promised either.
    fakes.defaults().setInteger("passwordLength", 100'000);
    // The settings bound the length on reading, and the toast names the bounded one, so 100,000 is
    // announced as 256.
    EXPECT_EQ(context.tools()->settings()->passwordLength(), 256);
    ASSERT_TRUE(actions.copyPassword());
    EXPECT_EQ(toasts.last()[0], "Copied a 256-character password");
}

TEST_F(ToolTilesTest, SettingsReadTheirDefaultsAndTheGitFolderName)
{
    ToolSettings* s = context.tools()->settings();
    EXPECT_EQ(s->calculatorExpression(), "");
    EXPECT_EQ(s->unitValue(), "1");
    EXPECT_EQ(s->unitCategory(), "length");
    EXPECT_EQ(s->unitFrom(), "mi");
    EXPECT_EQ(s->unitTo(), "km");
    EXPECT_EQ(s->passwordLength(), 20);
    EXPECT_FALSE(s->gitFolderName().has_value());
    // Stored behind the back of the settings object, which has to pick up the new value. The
    // closing slash does not count as an empty last name.
    fakes.defaults().setString("gitStatusFolder", "/home/me/src/quorvelle/");
    EXPECT_EQ(s->gitFolderName(), "quorvelle");
    // A value of another kind is no value.
    fakes.defaults().setInteger("unitValue", 3);
    EXPECT_EQ(s->unitValue(), "1");

    // A path made only of slashes is the root and is named "/", while an empty path has no name at
    // all. A path without a slash is its own last part.
    const struct {
        const char* path;
        std::optional<QString> name;
    } cases[] = {{"", std::nullopt}, {"/", "/"}, {"///", "/"}, {"/a/b", "b"}, {"relative", "relative"}};
    for (const auto& c : cases)
        EXPECT_EQ(ToolSettings::lastPathComponent(c.path), c.name) << c.path;
}

TEST_F(ToolTilesTest, APortOpensOnLocalhost)
{
    // Made before the first openPort, since it is not passed to the actions and has to be in place
    // when they ask for an address to be opened.
    testing_support::FakeOpener opener;
    EXPECT_TRUE(actions.openPort(8080));
    // 70000 is above the last port, 65535, so it has no address and the action reports false.
    EXPECT_FALSE(actions.openPort(70000));
    EXPECT_EQ(opener.opened(1), (QList<QUrl>{QUrl("http://localhost:8080")}));
}

} // namespace

