/*
 * Turns what the tool panels hold (a typed expression or amount, exchange rates, a folder, a git
 * status) into the texts, lists and URLs they show. Calculator, units and currency answer with the
 * map built by result(), where canCopy is false whenever the dash is shown. The shorter overloads
 * fill in the user's locale or home folder and call the static ones, which take it as an argument
 * and so can be run for a chosen locale or home.
 */
#include "ToolPanelFigures.h"

#include "ToolTileFigures.h"
#include "time/UserLocale.h"

#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/tools/Calculator.h>
#include <PellandrineCore/tools/CurrencyRates.h>
#include <PellandrineCore/tools/DecimalNumber.h>
#include <PellandrineCore/tools/UnitCategory.h>

#include <QtCore/QDir>
#include <QtCore/QUrl>

#include <unicode/ucurr.h>

#include <cmath>

namespace quorvelle {

namespace {
namespace ToolPanelFiguresText {

const QString dash = QStringLiteral("—");

// The text to show and the text to copy are separate, since they can differ. canCopy carries
// whether there is a copy text at all, because copyText falls back to an empty string.
QVariantMap result(const QString& text, const std::optional<QString>& copyText)
{
    return {{QStringLiteral("text"), text},
            {QStringLiteral("canCopy"), copyText.has_value()},
            {QStringLiteral("copyText"), copyText.value_or(QString())}};
}

// A typed amount: commas read as decimal points, nothing else tolerated (not even a leading space).
std::optional<double> typedNumber(const QString& text)
{
    QString typed = text;
    // A comma is never a group separator here: "1,5" is read as 1.5, and "1,234" as 1.234, not as
    // a thousand and more.
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto number = pellandrine::DecimalNumber::parse(typed);
    // Infinity and NaN are refused like text that does not parse, so callers can count on a finite
    // number.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

} // namespace ToolPanelFiguresText
} // namespace


QVariantMap ToolPanelFigures::calculator(const QString& expression) const
{
    const auto value = pellandrine::Calculator::evaluate(expression);
    if (value) {
        const QString formatted = pellandrine::Calculator::format(*value, decimalPoint());
        return ToolPanelFiguresText::result(formatted, formatted);
    }
    // An empty expression shows 0 and one that does not evaluate shows the dash; neither can be
    // copied.
    return ToolPanelFiguresText::result(expression.isEmpty() ? QStringLiteral("0") : ToolPanelFiguresText::dash, std::nullopt);
}

// Returns the expression as it stands after the key and stores nothing, so the caller has to keep
// the answer. "1+" with the key "2" becomes "1+2"; "=" then replaces it with its value. When "="
// meets an expression that does not evaluate, the expression comes back unchanged, so nothing
// typed is lost.
QString ToolPanelFigures::pressKey(const QString& expression, const QString& key) const
{
    if (key == QLatin1String("C"))
        return {};
    if (key == QLatin1String("=")) {
        const auto value = pellandrine::Calculator::evaluate(expression);
        return value ? pellandrine::Calculator::format(*value, decimalPoint()) : expression;
    }
    return expression + key;
}

QString ToolPanelFigures::decimalPoint() const
{
    return ToolTileFigures::calculatorPoint();
}

QVariantMap ToolPanelFigures::units(const QString& value, const QString& category, const QString& from,
                                    const QString& to) const
{
    return units(value, category, from, to, UserLocale::numbers());
}

QVariantMap ToolPanelFigures::units(const QString& value, const QString& category, const QString& from,
                                    const QString& to, const QLocale& locale)
{
    namespace units = pellandrine::UnitCategories;
    // An unknown category falls back to length. The map returns the category really used, so the
    // panel can follow it.
    const pellandrine::UnitCategory kind = units::fromRawValue(category).value_or(pellandrine::UnitCategory::length);
    QVariantList categories;
    for (const pellandrine::UnitCategory each : units::allCases())
        categories.append(QVariantMap{{QStringLiteral("name"), units::rawValue(each)},
                                      {QStringLiteral("title"), units::title(each)}});
    const auto number = ToolPanelFiguresText::typedNumber(value);
    // The conversion depends on the two units alone; the category only picks which units are
    // listed.
    const auto converted = number ? units::convert(*number, from, to) : std::nullopt;
    const std::optional<QString> shown = converted && std::isfinite(*converted)
        ? std::optional(ToolTileFigures::significant(*converted, 8, false, locale))
        : std::nullopt;
    QVariantMap figures = ToolPanelFiguresText::result(shown.value_or(ToolPanelFiguresText::dash), shown);
    figures.insert(QStringLiteral("category"), units::rawValue(kind));
    figures.insert(QStringLiteral("categories"), categories);
    figures.insert(QStringLiteral("units"), units::units(kind));
    return figures;
}

QVariantMap ToolPanelFigures::currency(const QString& amount, const QVariant& rates, const QString& from,
                                       const QString& to) const
{
    return currency(amount, rates, from, to, UserLocale::money());
}

QVariantMap ToolPanelFigures::currency(const QString& amount, const QVariant& rates, const QString& from,
                                       const QString& to, const QLocale& locale)
{
    const auto number = ToolPanelFiguresText::typedNumber(amount);
    // Rates that have not arrived are undefined or null and give the dash, as an unreadable amount
    // does.
    if (!number || !rates.isValid() || rates.isNull())
        return ToolPanelFiguresText::result(ToolPanelFiguresText::dash, std::nullopt);
    const QVariantMap map = rates.toMap();
    pellandrine::CurrencyRates record;
    record.base = map.value(QStringLiteral("base")).toString();
    const QVariantMap table = map.value(QStringLiteral("rates")).toMap();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        record.rates.insert(it.key(), it.value().toDouble());
    const auto converted = record.convert(*number, from, to);
    if (!converted || !std::isfinite(*converted))
        return ToolPanelFiguresText::result(ToolPanelFiguresText::dash, std::nullopt);
    // Grouped for reading, ungrouped for pasting into other programs, with the locale's other
    // number options kept. In US English 1234.56 euros show as "1,234.56" and copy as "1234.56";
    // the same amount in yen, with no decimals, shows as "1,235" and copies as "1235".
    QLocale ungrouped = locale;
    ungrouped.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const int digits = currencyDigits(to);
    return ToolPanelFiguresText::result(grouped.toString(*converted, 'f', digits),
                                        ungrouped.toString(*converted, 'f', digits));
}

int ToolPanelFigures::currencyDigits(const QString& code)
{
    // ICU knows each currency's minor unit (ISO 4217): none for the yen or the won, three for the
    // Bahraini dinar. A code it does not know keeps the usual two.
    if (code.size() != 3)
        return 2;
    const std::u16string iso = code.toUpper().toStdU16String();
    UErrorCode status = U_ZERO_ERROR;
    const int32_t digits = ucurr_getDefaultFractionDigits(iso.c_str(), &status);
    // The whole || chain is the condition: a failed lookup, a negative count or one above 4 gives
    // 2.
    return U_FAILURE(status) || digits < 0 || digits > 4 ? 2 : int(digits);
}

QStringList ToolPanelFigures::currencyOptions(const QStringList& currencies, const QString& bound) const
{
    // The list is never empty: until currencies are known, the bound one is the single choice, so
    // a selector still has its current value to show.
    return currencies.isEmpty() ? QStringList{bound} : currencies;
}

QString ToolPanelFigures::currencyName(const QString& code) const
{
    return currencyName(code, UserLocale::money());
}

QString ToolPanelFigures::currencyName(const QString& code, const QLocale& locale)
{
    // ICU wants exactly three letters; anything else has no name.
    if (code.size() != 3)
        return code;
    const std::u16string iso = code.toUpper().toStdU16String();
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const QByteArray localeName = locale.name().toLatin1();
    // Without a name, the pointer that comes back can be the code passed in, so iso must live
    // until fromUtf16() has copied the text.
    const UChar* name = ucurr_getName(iso.c_str(), localeName.constData(), UCURR_LONG_NAME, &isChoiceFormat, &length,
                                      &status);
    // Without a name ICU hands the code back (with a warning status).
    if (U_FAILURE(status) || !name || length <= 0)
        return code;
    const QString named = QString::fromUtf16(name, length);
    // Case is ignored because ICU was given the upper-case form: an unknown "abc" would come back
    // as "ABC", and the caller gets its own spelling instead.
    return named.compare(code, Qt::CaseInsensitive) == 0 ? code : named;
}

QString ToolPanelFigures::gitFolder(const QVariant& folder) const
{
    return gitFolder(folder, QDir::homePath());
}

QString ToolPanelFigures::gitFolder(const QVariant& folder, const QString& home)
{
    if (!folder.isValid() || folder.isNull())
        return QStringLiteral("No folder chosen");
    // Shown, not used: a folder's name may hold characters that hide or reorder others.
    const QString path = pellandrine::shownName(folder.toString());
    // With an empty home every absolute path would pass the prefix test below, and "/srv/a" would
    // show as "~/srv/a". With "/" as home, the root itself would show as "~".
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    // The slash is part of the test, so for the home "/home/user" the folder "/home/user2" stays
    // whole, while "/home/user/src" becomes "~/src".
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

QVariantMap ToolPanelFigures::gitStatus(const QVariant& status) const
{
    const QVariantMap map = status.toMap();
    const QStringList files = map.value(QStringLiteral("files")).toStringList();
    // Zero or negative when the list fits, which leaves "more" empty; three files beyond the limit
    // give "and 3 more". mid() copes with a list shorter than the limit.
    const qsizetype more = files.size() - kShownGitFiles;
    return {{QStringLiteral("branch"), map.value(QStringLiteral("branch")).toString()},
            {QStringLiteral("summary"), ToolTileFigures::gitCaption(map)},
            {QStringLiteral("files"), files.mid(0, kShownGitFiles)},
            {QStringLiteral("more"), more > 0 ? tr("and %1 more").arg(more) : QString()}};
}

QString ToolPanelFigures::localPath(const QUrl& url) const
{
    // From the URL's escaped bytes: a folder's name need not be UTF-8.
    const std::optional<QString> path = pellandrine::PathBytes::fromUrl(url);
    // A URL that gives no path answers with an empty string. Cleaning drops a trailing slash and
    // resolves "." and "..", so one folder is not kept under several spellings.
    return path ? QDir::cleanPath(*path) : QString();
}

QUrl ToolPanelFigures::chooserFolder(const QVariant& folder) const
{
    // Undefined, null and an empty string all count as no choice, and the chooser then opens at
    // the home folder.
    const bool chosen = folder.isValid() && !folder.isNull() && !folder.toString().isEmpty();
    return pellandrine::PathBytes::url(chosen ? folder.toString() : QDir::homePath());
}

} // namespace quorvelle
