/*
 * Checks the figures, the settings and the copy action behind the tool panels without drawing a
 * panel. The figure tests hand plain values to ToolPanelFigures and compare the maps it returns,
 * where text is what is shown and canCopy and copyText say what may be copied. The settings tests
 * lay two ToolSettings over one fake defaults store, so a write through one has to be read, and
 * signalled, through the other. The last fixture joins a clipboard, a widget context and
 * ToolActions over the fake platform and follows a QR code from its text to the pasteboard and the
 * toast.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "tools/QRCodeImage.h"
#include "tools/ToolActions.h"
#include "tools/ToolModels.h"
#include "tools/ToolPanelFigures.h"
#include "tools/ToolSettings.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// Each rate is the amount one euro buys, so EUR to USD multiplies by 1.08 and USD to EUR divides
// by it. The base has no entry of its own, and JPY is absent, which the currency test uses for a
// pair that cannot convert.
QVariantMap toolPanelsRates()
{
    return {{"base", "EUR"}, {"date", "2026-12-11"}, {"rates", QVariantMap{{"USD", 1.08}, {"GBP", 0.85}}}};
}

TEST(ToolPanelFiguresTest, CalculatorResultAndWhatItCopies)
{
    ToolPanelFigures figures;
    const struct {
        QString expression;
        const char* text;
        bool canCopy;
    } cases[] = {
        {"", "0", false},
        {"2×(3+4)", "14", true},
        {"2 × (3 + 4)", "14", true},
        {"1/0", "—", false},
        {"5+", "—", false},
        // Blank is not empty: it is an expression that does not evaluate.
        {"  ", "—", false},
        // A pasted wall of text is refused, not worked through.
        {QString(100'000, QLatin1Char('1')), "—", false},
        {QString(50'000, QLatin1Char('(')) + "1", "—", false},
    };
    for (const auto& c : cases) {
        const QVariantMap result = figures.calculator(c.expression);
        // The failure message takes only the first 20 characters, since two of the expressions run
        // to tens of thousands.
        EXPECT_EQ(result["text"].toString(), c.text) << c.expression.left(20).toStdString();
        EXPECT_EQ(result["canCopy"].toBool(), c.canCopy) << c.expression.left(20).toStdString();
        // The copied text is empty whenever canCopy is false, even for the empty expression, which
        // shows a 0 that is not a result.
        EXPECT_EQ(result["copyText"].toString(), c.canCopy ? QString(c.text) : QString());
    }
}

// pressKey takes the whole expression and returns the next one, so the test carries the string
// from key to key as the panel's caller must.
TEST(ToolPanelFiguresTest, KeypadBuildsEvaluatesAndClears)
{
    ToolPanelFigures figures;
    QString expression;
    // The × key is more than one byte in UTF-8, so each key is decoded as a string and not passed
    // as a single char.
    for (const char* key : {"2", "×", "(", "3", "+", "4", ")"})
        expression = figures.pressKey(expression, QString::fromUtf8(key));
    EXPECT_EQ(expression, "2×(3+4)");
    EXPECT_EQ(figures.calculator(expression)["text"], "14");
    // A successful "=" replaces the expression with the text of its result: 2×(3+4) becomes 14,
    // and the next key is added to that.
    expression = figures.pressKey(expression, "=");
    EXPECT_EQ(expression, "14");
    // The result goes on from where it stands.
    EXPECT_EQ(figures.pressKey(expression, "−"), "14−");
    EXPECT_EQ(figures.pressKey(expression, "C"), "");
    // "=" leaves an expression that does not evaluate alone.
    EXPECT_EQ(figures.pressKey("5+", "="), "5+");
    // A result in exponent form is kept, though it does not evaluate again.
    expression = figures.pressKey("10^15", "=");
    EXPECT_EQ(expression, "1e+15");
    EXPECT_EQ(figures.calculator(expression)["text"], "—");
    EXPECT_FALSE(figures.calculator(expression)["canCopy"].toBool());
}

TEST(ToolPanelFiguresTest, UnitConversionsInTheUsersLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // A comma counts as the decimal point even in the English locale: 1,5 mi is 1.5 × 1.609344 =
    // 2.414016 km. One km is 0.62137119… mi, shown to eight significant digits. A leading space,
    // letters, and 1e309, which is beyond the largest double, all give the dash.
    const struct {
        const char* value;
        const char* category;
        const char* from;
        const char* to;
        QLocale locale;
        const char* text;
    } cases[] = {
        {"1", "length", "mi", "km", english, "1.609344"},
        {"1", "length", "km", "mi", english, "0.62137119"},
        {"1,5", "length", "mi", "km", english, "2.414016"},
        {"1", "length", "mi", "km", german, "1,609344"},
        // No grouping, in any locale.
        {"1", "data", "GB", "MB", english, "1000"},
        {"1000", "data", "GB", "MB", german, "1000000"},
        {" 1", "length", "mi", "km", english, "—"},
        {"abc", "length", "mi", "km", english, "—"},
        {"1e309", "length", "mi", "km", english, "—"},
        // Units of different kinds do not convert.
        {"1", "length", "mi", "kg", english, "—"},
    };
    for (const auto& c : cases) {
        const QVariantMap result = ToolPanelFigures::units(c.value, c.category, c.from, c.to, c.locale);
        EXPECT_EQ(result["text"].toString(), QString::fromUtf8(c.text)) << c.value << " " << c.from << " " << c.to;
        // The dash is the mark of a failed conversion, and it must not reach the clipboard. Any
        // other text is copied just as shown, because unit figures carry no grouping to strip.
        EXPECT_EQ(result["canCopy"].toBool(), QString::fromUtf8(c.text) != "—");
        EXPECT_EQ(result["copyText"].toString(), result["canCopy"].toBool() ? result["text"].toString() : QString());
    }
    // A stored name that is no category is the length category.
    const QVariantMap unknown = ToolPanelFigures::units("1", "volume", "mi", "km", english);
    // The map names the category really used, not the stored one, so the panel's picker and its
    // unit list agree after the fallback.
    EXPECT_EQ(unknown["category"], "length");
    EXPECT_EQ(unknown["units"].toStringList(), ToolPanelFigures::units("1", "length", "mi", "km", english)["units"].toStringList());
    EXPECT_EQ(unknown["categories"].toList().size(), 4);
}

TEST(ToolPanelFiguresTest, CurrencyShownGroupedCopiedUngrouped)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // These currencies round to different numbers of decimals: 100 × 160.5 is 16050 yen with none,
    // 10 × 0.407 is 4.070 dinars with three, and one yen is 1 / 160.5 = 0.0062 euros, which rounds
    // up to 0.01.
    const QVariantMap withYen{{"base", "EUR"}, {"date", "2026-12-11"},
                              {"rates", QVariantMap{{"JPY", 160.5}, {"KRW", 1450.2}, {"BHD", 0.407}}}};
    const struct {
        const char* amount;
        QVariant rates;
        const char* from;
        const char* to;
        const char* text;
        // The same figure without group separators. 1000000 / 1.08 is shown as 925,925.93 and
        // copied as 925925.93; an empty string here means that nothing can be copied.
        const char* copied;
    } cases[] = {
        {"100", toolPanelsRates(), "USD", "EUR", "92.59", "92.59"},
        {"1000000", toolPanelsRates(), "USD", "EUR", "925,925.93", "925925.93"},
        {"1,5", toolPanelsRates(), "EUR", "USD", "1.62", "1.62"},
        {"-5", toolPanelsRates(), "EUR", "USD", "-5.40", "-5.40"},
        {"abc", toolPanelsRates(), "USD", "EUR", "—", ""},
        {"1e309", toolPanelsRates(), "USD", "EUR", "—", ""},
        {"100", QVariant(), "USD", "EUR", "—", ""},
        {"100", toolPanelsRates(), "USD", "JPY", "—", ""},
        // Each currency with its own minor unit: none for the yen and the won, three for the dinar.
        {"100", withYen, "EUR", "JPY", "16,050", "16050"},
        {"1", withYen, "EUR", "KRW", "1,450", "1450"},
        {"1", withYen, "JPY", "EUR", "0.01", "0.01"},
        {"10", withYen, "EUR", "BHD", "4.070", "4.070"},
    };
    for (const auto& c : cases) {
        const QVariantMap result = ToolPanelFigures::currency(c.amount, c.rates, c.from, c.to, english);
        EXPECT_EQ(result["text"].toString(), QString::fromUtf8(c.text)) << c.amount;
        EXPECT_EQ(result["copyText"].toString(), c.copied) << c.amount;
        EXPECT_EQ(result["canCopy"].toBool(), QString(c.copied) != "") << c.amount;
    }
    // Only the grouping is dropped for the copy. The decimal comma stays, so the copied figure
    // still follows the user's locale.
    const QVariantMap german = ToolPanelFigures::currency("1000000", toolPanelsRates(), "USD", "EUR",
                                                          QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german["text"], "925.925,93");
    EXPECT_EQ(german["copyText"], "925925,93");
}

TEST(ToolPanelFiguresTest, CurrencyNamesAndPickerOptions)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ToolPanelFigures::currencyName("USD", english), "US Dollar");
    EXPECT_EQ(ToolPanelFigures::currencyName("EUR", QLocale(QLocale::German, QLocale::Germany)), "Euro");
    // A code the locale has no name for shows as it stands.
    for (const char* code : {"XQZ", "", "ABCD", "€"})
        EXPECT_EQ(ToolPanelFigures::currencyName(code, english), code);
    ToolPanelFigures figures;
    // With no codes to offer, the chosen currency is the single option, so the picker still has an
    // entry to show.
    EXPECT_EQ(figures.currencyOptions({}, "USD"), QStringList{"USD"});
    // Once there are codes, the list is passed on as it is; a chosen currency missing from it,
    // here USD, is not added.
    EXPECT_EQ(figures.currencyOptions({"EUR", "GBP"}, "USD"), (QStringList{"EUR", "GBP"}));
}

TEST(ToolPanelFiguresTest, GitFolderAndFileList)
{
    const struct {
        QVariant folder;
        const char* shown;
    } folders[] = {
        {QVariant(), "No folder chosen"},
        {"/home/ada", "~"},
        {"/home/ada/src/quorvelle", "~/src/quorvelle"},
        // Only the home folder itself, not a folder whose name starts the same way.
        {"/home/adam/src", "/home/adam/src"},
        {"/srv/repo", "/srv/repo"},
    };
    // The home folder is an argument, so the shortening to ~ does not depend on the account that
    // runs the test.
    for (const auto& f : folders)
        EXPECT_EQ(ToolPanelFigures::gitFolder(f.folder, "/home/ada"), f.shown);

    ToolPanelFigures figures;
    // Folder names with URL characters go to and come back from the chooser unchanged.
    const QString odd = "/srv/a b#1?%20";
    // Parsed as URL text, # would begin a fragment, ? a query, and %20 would turn into a space.
    // Both directions therefore have to treat the string as a local path.
    EXPECT_EQ(figures.localPath(figures.chooserFolder(odd)), odd);
    // With no folder stored, the chooser starts in the home folder.
    EXPECT_EQ(figures.localPath(figures.chooserFolder(QVariant())), QDir::homePath());
    // An address that is not a local file gives an empty path, and setGitStatusFolder stores
    // nothing for an empty path.
    EXPECT_EQ(figures.localPath(QUrl("https://example.org/repo")), "");

    // At most nine names are listed and the rest are counted: 12 files give nine names and "and 3
    // more". At exactly nine the extra line is empty.
    const struct {
        int files;
        int listed;
        const char* more;
    } cases[] = {{0, 0, ""}, {9, 9, ""}, {10, 9, "and 1 more"}, {12, 9, "and 3 more"}, {50'000, 9, "and 49991 more"}};
    for (const auto& c : cases) {
        QStringList files;
        for (int i = 0; i < c.files; ++i)
            files.append(QStringLiteral("src/file%1.cpp").arg(i));
        const QVariantMap shown = figures.gitStatus(QVariantMap{
            {"branch", "main"}, {"ahead", 0}, {"behind", 0}, {"hasUpstream", true}, {"files", files}});
        EXPECT_EQ(shown["files"].toStringList(), files.mid(0, c.listed)) << c.files;
        EXPECT_EQ(shown["more"], c.more) << c.files;
        // The summary counts every changed file, not just the nine that are listed.
        EXPECT_EQ(shown["summary"], c.files == 0 ? QString("Clean · up to date")
                                                 : QStringLiteral("%1 changed · up to date").arg(c.files));
    }
}

// The panels and the tiles read and write the tools' settings through one object, over the keys
// the tiles read; a second object over the same defaults stands for a tile made elsewhere.
class ToolSettingsTest : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: fakes needs home, and both
    // settings objects need the defaults inside fakes. Keep home first.
    TempHome home;
    FakePlatform fakes{home};
    ToolSettings settings{fakes.defaults()};
    ToolSettings tile{fakes.defaults()};
};

TEST_F(ToolSettingsTest, DefaultsAndEditsTheTileSees)
{
    EXPECT_EQ(settings.calculatorExpression(), "");
    EXPECT_EQ(settings.unitValue(), "1");
    EXPECT_EQ(settings.unitCategory(), "length");
    EXPECT_EQ(settings.unitFrom(), "mi");
    EXPECT_EQ(settings.unitTo(), "km");
    EXPECT_EQ(settings.currencyAmount(), "100");
    EXPECT_EQ(settings.passwordLength(), 20);
    EXPECT_FALSE(settings.gitStatusFolder().has_value());

    // The spies watch the tile while the edits go through settings, so a count shows that the
    // change came across the shared defaults and not from a direct call.
    QSignalSpy tileExpression(&tile, &ToolSettings::calculatorExpressionChanged);
    settings.setCalculatorExpression("2+2");
    EXPECT_EQ(tile.calculatorExpression(), "2+2");
    EXPECT_EQ(tileExpression.size(), 1);

    QSignalSpy tileUnits(&tile, &ToolSettings::unitsChanged);
    // Choosing a category also replaces both units with that category's own pair, since mi and km
    // would mean nothing for a weight.
    settings.chooseUnitCategory("weight");
    EXPECT_EQ(tile.unitCategory(), "weight");
    EXPECT_EQ(tile.unitFrom(), "lb");
    EXPECT_EQ(tile.unitTo(), "kg");
    // A category change touches the category and both units, so the tile may be told more than
    // once; only a lower bound is checked.
    EXPECT_GE(tileUnits.size(), 1);
    settings.swapUnits();
    EXPECT_EQ(tile.unitFrom(), "kg");
    EXPECT_EQ(tile.unitTo(), "lb");
    // A name that is no category changes nothing.
    settings.chooseUnitCategory("volume");
    EXPECT_EQ(settings.unitCategory(), "weight");
    settings.chooseUnitCategory("length");
    // Returning to length gives its starting pair again. Nothing of the swapped weight units
    // carries over.
    EXPECT_EQ(settings.unitFrom(), "mi");
    EXPECT_EQ(settings.unitTo(), "km");

    QSignalSpy tileAmount(&tile, &ToolSettings::currencyAmountChanged);
    settings.setCurrencyAmount("250");
    EXPECT_EQ(tile.currencyAmount(), "250");
    EXPECT_EQ(tileAmount.size(), 1);
}

// A stored length the generator does not make reads as the nearest it does, for the panel as for
// the tile, so no view names a length other than the one copied.
TEST_F(ToolSettingsTest, PasswordLengthReadsAsTheGeneratorMakesIt)
{
    // The limits are 4 and 256: 0 and −3 read as 4, 10,000 reads as 256, and a length within the
    // limits is unchanged.
    const struct {
        qint64 stored;
        int shown;
    } cases[] = {{0, 4}, {-3, 4}, {10'000, 256}, {32, 32}, {4, 4}, {256, 256}};
    for (const auto& c : cases) {
        // Written straight to the store, past the setter, so the bounds have to be applied on
        // reading.
        fakes.defaults().setInteger("passwordLength", c.stored);
        EXPECT_EQ(settings.passwordLength(), c.shown) << c.stored;
        EXPECT_EQ(tile.passwordLength(), c.shown) << c.stored;
    }
    settings.setPasswordLength(12);
    EXPECT_EQ(tile.passwordLength(), 12);
    // The digits inside a string are not parsed: "32" does not read as 32 but as the default of
    // 20.
    fakes.defaults().setString("passwordLength", "32");
    EXPECT_EQ(settings.passwordLength(), 20) << "a value of another kind reads as the default";
}

TEST_F(ToolSettingsTest, GitFolderIsStoredOnlyWhenChosen)
{
    QSignalSpy changed(&tile, &ToolSettings::gitFolderChanged);
    // An empty path leaves the key unset, so both objects still see no folder and no signal is
    // sent.
    settings.setGitStatusFolder("");
    EXPECT_FALSE(settings.gitStatusFolder().has_value());
    EXPECT_FALSE(tile.gitFolderName().has_value());
    EXPECT_EQ(changed.size(), 0);
    settings.setGitStatusFolder("/srv/repo");
    EXPECT_EQ(settings.gitStatusFolder(), "/srv/repo");
    EXPECT_EQ(tile.gitFolderName(), "repo");
    EXPECT_EQ(changed.size(), 1);
}

TEST(QRCodeImageTest, SharpCodesWithinTheSizeOrNone)
{
    for (const int points : {200, 512}) {
        const auto image = QRCodeImage::makeQRImage("https://example.org/quorvelle", points);
        // This must stop the test, because the lines below dereference the optional.
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width(), image->height());
        EXPECT_EQ(image->devicePixelRatio(), 2);
        EXPECT_LE(image->width(), 2 * points);
        // A version 3 code has 29 modules: each module is a whole number of pixels.
        EXPECT_EQ(image->width() % 29, 0);
        // The size is in points at two pixels each, and the module size is rounded down. For 200
        // points, 400 / 29 gives 13 pixels a module and an image 377 wide; for 512, 1024 / 29
        // gives 35 and 1015.
        EXPECT_EQ(image->width() / 29, 2 * points / 29);
        // The finder pattern's corner is dark, the gap inside its ring light.
        const int module = image->width() / 29;
        EXPECT_EQ(qGray(image->pixel(0, 0)), 0);
        // The sample is the middle of the module one in from the top left. It lands in the gap
        // only because the image has no blank margin round the code.
        EXPECT_EQ(qGray(image->pixel(module + module / 2, module + module / 2)), 255);
    }
    EXPECT_FALSE(QRCodeImage::makeQRImage("", 200).has_value());
    // More than the largest code holds at level M.
    EXPECT_FALSE(QRCodeImage::makeQRImage(QString(3'000, QLatin1Char('a')), 200).has_value());
    // 2,000 one-byte letters fit. The 1,000 euro signs below are fewer characters but take three
    // bytes each in UTF-8, 3,000 bytes in all.
    EXPECT_TRUE(QRCodeImage::makeQRImage(QString(2'000, QLatin1Char('a')), 200).has_value());
    // Bytes, not characters, count: multi-byte text fills the code sooner.
    EXPECT_FALSE(QRCodeImage::makeQRImage(QString(1'000, QChar(0x20AC)), 200).has_value());
}

class ToolPanelActionsTest : public testing::Test {
protected:
    // The body runs once all members exist. The tools are adopted before setTools, because the
    // pointer passed to the actions comes from the context, which owns the models.
    ToolPanelActionsTest()
    {
        clipboard.start();
        context.setClipboard(clipboard);
        context.adoptTools(std::make_unique<ToolModels>(ToolModels::Services{
            *p.paths, fakes.defaults(), fakes.clock(), fakes.scheduler(), fakes.log(), fakes.pasteboard()}));
        context.setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append({title, detail, symbol});
        });
        actions.setTools(context.tools());
    }

    // From fakes to context, each member is built from ones declared above it, so moving a line
    // can hand a constructor something not yet built.
    TempHome home;
    FakePlatform fakes{home};
    const Platform& p = fakes.platform;
    ClipboardPreferences appSettings{fakes.defaults()};
    AppModel model{AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem}};
    ClipboardModel clipboard{ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                                      fakes.pasteboard(), "quorvelle"},
                             appSettings};
    WidgetContext context{model};
    ToolActions actions;
    QList<QStringList> toasts;
};

TEST_F(ToolPanelActionsTest, TheQRCodeImageIsTheClipboardsOnlyContent)
{
    // Something is already on the pasteboard, so a single offered type afterwards means the image
    // replaced it and was not added beside it.
    fakes.pasteboard().copyText("before");
    ASSERT_TRUE(actions.copyQRCode("https://example.org/quorvelle"));
    // A copy, not a reference: it serves as the snapshot that the refused copy at the end is
    // compared with.
    const QMap<QString, QByteArray> offered = fakes.pasteboard().offered;
    ASSERT_EQ(offered.size(), 1) << offered.keys().join(", ").toStdString();
    QImage copied;
    ASSERT_TRUE(copied.loadFromData(offered.first(), "PNG"));
    // The 512-point rendering, not the 200-point preview.
    EXPECT_EQ(copied.width(), QRCodeImage::makeQRImage("https://example.org/quorvelle", 512)->width());
    // The preview can be no wider than 400 pixels, so a greater width rules it out.
    EXPECT_GT(copied.width(), 2 * 200);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], (QStringList{"Copied the QR code", "Paste it as an image", "qrcode"}));

    // A text no code holds copies nothing and says nothing.
    EXPECT_FALSE(actions.copyQRCode(QString(3'000, QLatin1Char('a'))));
    EXPECT_EQ(fakes.pasteboard().offered, offered);
    EXPECT_EQ(toasts.size(), 1);
}

} // namespace
