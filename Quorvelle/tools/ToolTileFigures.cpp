/*
 * Turns probe results, settings and stores into the texts the tool tiles show, handed over as maps
 * of named strings and numbers. Tiles with one main figure get theirs through toolTileStat, while
 * the port list, a single port, the text tools and the mode button build maps of their own.
 * Converted units and currencies are both written by significant(), which decides digits, rounding
 * and grouping. Missing or unusable input ends in a dash, a hint or an empty map, and no method
 * here keeps anything between calls.
 */
#include "ToolTileFigures.h"

#include "DeveloperProbes.h"
#include "time/UserLocale.h"

#include "SnippetStore.h"
#include "time/DateText.h"

#include <PellandrineCore/tools/Calculator.h>
#include <PellandrineCore/tools/CurrencyRates.h>
#include <PellandrineCore/tools/DecimalNumber.h>
#include <PellandrineCore/tools/TextTool.h>
#include <PellandrineCore/tools/UnitCategory.h>
#include <PellandrineCore/tools/UnixTime.h>

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>

namespace quorvelle {

namespace {

const QString kToolTileDot = QStringLiteral(" \u00B7 ");
const QString kToolTileDash = QStringLiteral("\u2014");

// `hasUnit` tells an absent unit from one that is present but empty, which `unit` alone cannot, as
// both read as an empty text there.
QVariantMap toolTileStat(const QString& title, const QString& value, const std::optional<QString>& unit,
                         const QString& caption, const QString& tooltip = {})
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("value"), value},
            {QStringLiteral("unit"), unit.value_or(QString())},
            {QStringLiteral("hasUnit"), unit.has_value()},
            {QStringLiteral("caption"), caption},
            {QStringLiteral("tooltip"), tooltip}};
}

// Names joined with ", ", no longer than a tile could ever show.
QString toolTileJoined(const QStringList& names)
{
    QString joined;
    for (const QString& name : names) {
        if (!joined.isEmpty())
            joined += QStringLiteral(", ");
        joined += name;
        // Stops at the first name that reaches the limit, so a very long list is never joined in
        // full. The cut is by length and may fall inside a name.
        if (joined.size() >= ToolTileFigures::kCaptionCharacters)
            return joined.left(ToolTileFigures::kCaptionCharacters);
    }
    return joined;
}

// One line each, the first lines a screen can hold, then how many more there are.
QString toolTileLines(const QStringList& lines)
{
    if (lines.size() <= ToolTileFigures::kTooltipLines)
        return lines.join(QLatin1Char('\n'));
    // The rest is counted from the full list: two lines over the limit end in "… and 2 more".
    return lines.first(ToolTileFigures::kTooltipLines).join(QLatin1Char('\n'))
        + QStringLiteral("\n… and %1 more").arg(lines.size() - ToolTileFigures::kTooltipLines);
}

QStringList toolTileNames(const QVariant& value)
{
    QStringList names;
    // A value that cannot be read as a list gives an empty one, so the tile counts 0 instead of
    // failing.
    for (const QVariant& item : value.toList())
        names.append(item.toString());
    return names;
}

} // namespace

// Settles the header first, then the phases that have no result, and only then reads `value`,
// whose shape depends on the kind: a map for git, a list of names for Docker and Homebrew, a list
// of maps for the simulators. A kind that is none of the first three is treated as simulators.
QVariantMap ToolTileFigures::probe(const QString& kind, const QString& phase, const QString& title,
                                   const QString& detail, const QVariant& value, const QVariant& folderName) const
{
    const bool isGit = kind == QLatin1String("gitStatus");
    const bool ready = phase == QLatin1String("ready");
    QString header;
    if (isGit) {
        const bool hasFolder = folderName.isValid() && !folderName.isNull();
        // The folder's name wins in every phase; without one the header is the short "git" once
        // there is a result and "Git Status" until then.
        header = hasFolder ? folderName.toString() : (ready ? QStringLiteral("git") : QStringLiteral("Git Status"));
    } else if (kind == QLatin1String("docker")) {
        header = QStringLiteral("Docker");
    } else if (kind == QLatin1String("homebrew")) {
        header = QStringLiteral("Homebrew");
    } else {
        header = QStringLiteral("Simulators");
    }
    // Has to come before the test for ready: a message is not ready either and would otherwise
    // show as "Checking…".
    if (phase == QLatin1String("message"))
        return toolTileStat(header, title, std::nullopt, detail);
    // Any other phase counts as still checking. The caption is a single space, so it is not an
    // empty text.
    if (!ready)
        return toolTileStat(header, QStringLiteral("Checking…"), std::nullopt, QStringLiteral(" "));

    if (isGit) {
        const QVariantMap status = value.toMap();
        return toolTileStat(header, status.value(QStringLiteral("branch")).toString(), std::nullopt, gitCaption(status));
    }
    if (kind == QLatin1String("docker")) {
        const QStringList names = toolTileNames(value);
        // The figure counts every name, while the caption and the tooltip may each be shortened.
        return toolTileStat(header, QString::number(names.size()), QStringLiteral("running"),
                            names.isEmpty() ? QStringLiteral("No containers") : toolTileJoined(names),
                            toolTileLines(names));
    }
    if (kind == QLatin1String("homebrew")) {
        const QStringList names = toolTileNames(value);
        // With nothing outdated the tooltip tells how often the check runs; otherwise it lists the
        // names and adds the upgrade hint after a blank line.
        return toolTileStat(header, QString::number(names.size()), QStringLiteral("outdated"),
                            names.isEmpty() ? QStringLiteral("All up to date") : toolTileJoined(names),
                            names.isEmpty() ? QStringLiteral("Checked every 6 hours")
                                            : toolTileLines(names) + QStringLiteral("\n\nRun brew upgrade to update them."));
    }
    // Two lists from one pass: bare names for the caption, names with their runtime for the
    // tooltip.
    QStringList devices;
    QStringList lines;
    for (const QVariant& item : value.toList()) {
        const QVariantMap device = item.toMap();
        devices.append(device.value(QStringLiteral("name")).toString());
        lines.append(device.value(QStringLiteral("name")).toString() + kToolTileDot
                     + device.value(QStringLiteral("runtime")).toString());
    }
    return toolTileStat(header, QString::number(devices.size()), QStringLiteral("running"),
                        devices.isEmpty() ? QStringLiteral("None running") : toolTileJoined(devices),
                        toolTileLines(lines));
}

// Joins the state of the files and the state of the upstream. Three changed files on a branch two
// commits ahead give "3 changed · ↑2 ↓0". The ahead and behind counts are read only when there is
// an upstream, and an empty map reads as "Clean · no upstream".
QString ToolTileFigures::gitCaption(const QVariantMap& status)
{
    const qsizetype files = status.value(QStringLiteral("files")).toList().size();
    const QString base = files > 0 ? QString::number(files) + QStringLiteral(" changed") : QStringLiteral("Clean");
    if (!status.value(QStringLiteral("hasUpstream")).toBool())
        return base + kToolTileDot + QStringLiteral("no upstream");
    const int ahead = status.value(QStringLiteral("ahead")).toInt();
    const int behind = status.value(QStringLiteral("behind")).toInt();
    if (ahead != 0 || behind != 0)
        return base + kToolTileDot + QStringLiteral("↑%1 ↓%2").arg(ahead).arg(behind);
    return base + kToolTileDot + QStringLiteral("up to date");
}

QVariantMap ToolTileFigures::ports(const QString& phase, const QString& title, const QString& detail,
                                   const QVariant& value) const
{
    const QString general = QStringLiteral("TCP ports that apps on this computer listen on");
    if (phase != QLatin1String("ready")) {
        // Only "message" brings its own title and detail; every phase besides that and "ready"
        // shows as checking.
        const bool loading = phase != QLatin1String("message");
        return {{QStringLiteral("title"), QStringLiteral("Localhost")},
                {QStringLiteral("headline"), loading ? QStringLiteral("Checking…") : title},
                {QStringLiteral("detail"), loading ? QStringLiteral(" ") : detail},
                {QStringLiteral("ports"), QVariantList()},
                {QStringLiteral("tooltip"), general}};
    }
    const QVariantList all = value.toList();
    QStringList lines;
    for (const QVariant& item : all) {
        const QVariantMap port = item.toMap();
        // The process name is put in last, so a "%1" inside it is left as text and not taken for a
        // placeholder.
        lines.append(QStringLiteral(":%1  %2").arg(port.value(QStringLiteral("port")).toLongLong())
                         .arg(port.value(QStringLiteral("process")).toString()));
        // Leaves the loop with at most one line more than the tooltip holds, which keeps a long
        // list from being formatted in full. The extra line is dropped below.
        if (lines.size() > kTooltipLines)
            break;
    }
    QString tooltip = general;
    if (!all.isEmpty()) {
        tooltip = lines.first(std::min(lines.size(), kTooltipLines)).join(QLatin1Char('\n'));
        // Counted from `all`, because `lines` stopped early and no longer tells the total.
        if (all.size() > kTooltipLines)
            tooltip += QStringLiteral("\n… and %1 more").arg(all.size() - kTooltipLines);
    }
    // The title counts all ports, though only the first three are handed to the tile. The headline
    // is empty when there are ports to list.
    return {{QStringLiteral("title"), QStringLiteral("Localhost") + kToolTileDot + QString::number(all.size())},
            {QStringLiteral("headline"), all.isEmpty() ? QStringLiteral("Nothing listening") : QString()},
            {QStringLiteral("detail"), QString()},
            {QStringLiteral("ports"), all.mid(0, 3)},
            {QStringLiteral("tooltip"), tooltip}};
}

// Only 1 to 65535 are TCP ports one can connect to, so 0 and 65536 give no address.
std::optional<QString> ToolTileFigures::portAddress(qint64 port)
{
    if (port < 1 || port > 65535)
        return std::nullopt;
    return QStringLiteral("http://localhost:%1").arg(port);
}

QVariantMap ToolTileFigures::port(const QVariant& port) const
{
    const QVariantMap map = port.toMap();
    bool isNumber = false;
    const qint64 number = map.value(QStringLiteral("port")).toLongLong(&isNumber);
    const QString process = map.value(QStringLiteral("process")).toString();
    // A port that is not a number, or is out of range, leaves `url` empty; a missing one also
    // reads as 0 in `port` and in the label.
    const auto address = isNumber ? portAddress(number) : std::nullopt;
    // The tooltip passes both texts to a single arg call, which fills them in one pass, so neither
    // is searched for placeholders.
    return {{QStringLiteral("port"), number},
            {QStringLiteral("label"), QStringLiteral(":%1").arg(number)},
            {QStringLiteral("process"), process},
            {QStringLiteral("url"), address.value_or(QString())},
            {QStringLiteral("tooltip"), QStringLiteral("Open %1 (%2)").arg(address.value_or(QString()), process)}};
}

QString ToolTileFigures::calculatorPoint()
{
    // The calculator reads back only these two: a result put in place of its expression must stay
    // one it can evaluate.
    const QString point = UserLocale::numbers().decimalPoint();
    // A locale whose decimal sign is neither a comma nor a point falls back to the point.
    return point == QLatin1String(",") ? point : QStringLiteral(".");
}

QVariantMap ToolTileFigures::calculator(const QString& expression) const
{
    // Blank input is told apart from a failed expression, since neither gives a result: the first
    // shows 0 and a hint, the second a dash above the expression as typed.
    const bool isEmpty = expression.trimmed().isEmpty();
    const auto result = pellandrine::Calculator::evaluate(expression);
    // A failed expression is no result: it shows the dash the panel shows, never a 0 that looks
    // like one.
    const QString value = result ? pellandrine::Calculator::format(*result, calculatorPoint())
                                 : (isEmpty ? QStringLiteral("0") : kToolTileDash);
    return toolTileStat(QStringLiteral("Calculator"), value, QString(),
                        isEmpty ? QStringLiteral("Click to calculate") : expression);
}

QVariantMap ToolTileFigures::unitConverter(const QString& value, const QString& category, const QString& from,
                                           const QString& to) const
{
    // The user's number format is supplied here; the static overload takes the locale as an
    // argument and so depends on no user setting.
    return unitConverter(value, category, from, to, UserLocale::numbers());
}

QVariantMap ToolTileFigures::unitConverter(const QString& value, const QString& category, const QString& from,
                                           const QString& to, const QLocale& locale)
{
    // The category decides only the title. The conversion goes by the two unit symbols, so an
    // unknown category still converts, under the title "Units".
    const auto kind = pellandrine::UnitCategories::fromRawValue(category);
    const QString title = kind ? pellandrine::UnitCategories::title(*kind) : QStringLiteral("Units");
    QString typed = value;
    // A comma is taken as a decimal sign and not as grouping: "1,5" is parsed as "1.5", and
    // "1,000" as "1.000". The caption below keeps the text as it was typed.
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto number = pellandrine::DecimalNumber::parse(typed);
    const auto converted = number ? pellandrine::UnitCategories::convert(*number, from, to) : std::nullopt;
    // Covers text that is no number, units that do not convert and a result too large for a
    // double; all three show the dash.
    const bool isNumber = converted && std::isfinite(*converted);
    const QString shown = isNumber ? significant(*converted, 5, false, locale) : kToolTileDash;
    QVariantMap figures = toolTileStat(title, shown, to, value + QLatin1Char(' ') + from);
    // The same figure with fewer digits, for a tile too narrow for all five ("0.00012" rather than
    // "0.000…").
    QStringList shorter;
    // Runs from four digits down to one and keeps only texts that differ: 1.609344 shows as 1.6093
    // and offers 1.609, 1.61, 1.6 and 2, while 2.4 offers just 2. When the dash is shown the list
    // stays empty.
    for (int digits = 4; isNumber && digits >= 1; --digits) {
        const QString text = significant(*converted, digits, false, locale);
        if (text != shown && !shorter.contains(text))
            shorter.append(text);
    }
    figures.insert(QStringLiteral("shorter"), shorter);
    return figures;
}

QString ToolTileFigures::currencyValue(const QVariant& rates, const QString& from, const QString& to) const
{
    // Rates not yet there give a dash, before any attempt to read them.
    if (!rates.isValid() || rates.isNull())
        return kToolTileDash;
    const QVariantMap map = rates.toMap();
    pellandrine::CurrencyRates record;
    record.base = map.value(QStringLiteral("base")).toString();
    const QVariantMap table = map.value(QStringLiteral("rates")).toMap();
    // The map handed to views is copied into the typed record that convert() works on. An entry
    // that is no number goes in as 0.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        record.rates.insert(it.key(), it.value().toDouble());
    // One unit of `from` is converted, so the tile shows the rate itself and not the amount typed
    // in the panel.
    const auto converted = record.convert(1, from, to);
    if (!converted || !std::isfinite(*converted))
        return kToolTileDash;
    // Four significant digits with grouping: 15432.1 becomes 15430, which an English locale writes
    // as 15,430.
    return significant(*converted, 4, true, UserLocale::numbers());
}

QVariantMap ToolTileFigures::snippets(SnippetStore* store, int count) const
{
    Q_UNUSED(count);
    // A null store counts as empty, so the code past the check for 0 can use the store and its
    // first item without testing again.
    const qsizetype total = store ? store->items().size() : 0;
    const QString title = QStringLiteral("Snippets") + kToolTileDot + QString::number(total);
    if (total == 0)
        return toolTileStat(title, QStringLiteral("No snippets"), std::nullopt, QStringLiteral("Click to add one"));
    return toolTileStat(title, snippetLine(store->items().first().text), std::nullopt,
                        QStringLiteral("Click to copy one"));
}

QVariantMap ToolTileFigures::textTool(const QString& raw, int storedMode) const
{
    // `raw` may be a tool's raw value or a widget kind; the raw value is tried first, and a name
    // that is neither gives an empty map.
    auto tool = pellandrine::TextTools::fromRawValue(raw);
    if (!tool)
        tool = pellandrine::TextTools::fromWidgetKind(raw);
    if (!tool)
        return {};
    namespace T = pellandrine::TextTools;
    // The title and the short label are given the mode as stored, while `mode` is what
    // effectiveMode makes of it.
    return {{QStringLiteral("tool"), T::rawValue(*tool)},
            {QStringLiteral("title"), T::title(*tool, storedMode)},
            {QStringLiteral("titleWord"), T::titleWord(*tool)},
            {QStringLiteral("symbol"), T::symbol(*tool)},
            {QStringLiteral("tint"), T::tint(*tool)},
            {QStringLiteral("modes"), T::modes(*tool)},
            {QStringLiteral("mode"), T::effectiveMode(*tool, storedMode)},
            {QStringLiteral("shortLabel"), T::shortLabel(*tool, storedMode)},
            {QStringLiteral("modeKey"), T::modeKey(*tool)}};
}

QVariantMap ToolTileFigures::modeButton(const QStringList& modes, int selection) const
{
    // Without modes there is nothing to name, and the remainder below would divide by zero.
    if (modes.isEmpty())
        return {{QStringLiteral("tooltip"), QString()}, {QStringLiteral("next"), 0}};
    const qint64 count = modes.size();
    // A negative selection counts as the first mode. The arithmetic is in 64 bits, so adding one
    // to the largest int does not overflow. With three modes, selection 2 leads back to 0.
    const qint64 chosen = std::max(selection, 0);
    const qint64 next = (chosen + 1) % count;
    return {{QStringLiteral("tooltip"),
             modes.at(std::min(count - 1, chosen)) + QStringLiteral(". Click for ") + modes.at(next)},
            {QStringLiteral("next"), int(next)}};
}

// Makes one line of a snippet by looking at its first kSnippetCharacters only, so a huge snippet
// costs no more than a short one. Each run of white space, line breaks included, becomes one
// space, and none is left at either end.
QString ToolTileFigures::snippetLine(const QString& text)
{
    qsizetype cut = std::min<qsizetype>(text.size(), kSnippetCharacters);
    // Never half a character.
    if (cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate())
        --cut;
    const QStringView head = QStringView(text).first(cut);
    QString line;
    line.reserve(cut);
    bool inSpace = false;
    for (const QChar c : head) {
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        // The space is written when the next visible character arrives, which is why trailing
        // white space leaves none, and the test for an empty line drops leading white space.
        if (inSpace && !line.isEmpty())
            line += QLatin1Char(' ');
        inSpace = false;
        line += c;
    }
    return line;
}

QString ToolTileFigures::unixTimeCaption(const QVariant& clipboardText) const
{
    // No clipboard text, or text that does not parse as a Unix time, gives the plain hint.
    if (!clipboardText.isValid() || clipboardText.isNull())
        return QStringLiteral("Click to copy");
    const auto date = pellandrine::UnixTime::parse(clipboardText.toString());
    if (!date)
        return QStringLiteral("Click to copy");
    const DateText text;
    return QStringLiteral("Copied: ") + text.format(*date, QStringLiteral("dMMM")) + QLatin1Char(' ')
        + text.format(*date, QStringLiteral("jm"));
}

QString ToolTileFigures::unixSeconds(const QDateTime& date) const
{
    // Truncated toward zero.
    return QString::number(date.toMSecsSinceEpoch() / 1000);
}

// Writes a value with at most `digits` significant digits and no trailing decimal zeros. With five
// digits 1234567 becomes 1234600; with two, 0.00012345 becomes 0.00012.
QString ToolTileFigures::significant(double value, int digits, bool grouped, const QLocale& locale)
{
    if (!std::isfinite(value))
        return kToolTileDash;
    QLocale format = locale;
    // Set on a copy of the locale, and it replaces whatever number options the caller's locale
    // carried.
    format.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    // Zero has to leave here, because its logarithm is minus infinity and could not be turned into
    // a magnitude.
    if (value == 0)
        return format.toString(0);
    // Decimals for `digits` significant digits; whole numbers are rounded to them instead.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    // For 1234567 and five digits the magnitude is 6, so this is -2 and the value is rounded to
    // hundreds. For 0.00012345 and two digits the magnitude is -4, which gives 5 decimals.
    int decimals = digits - 1 - magnitude;
    double rounded = value;
    if (decimals < 0) {
        const double unit = std::pow(10.0, -decimals);
        rounded = std::round(value / unit) * unit;
        decimals = 0;
    }
    // Beyond this a value shows as 0 on a tile anyway.
    decimals = std::min(decimals, 20);
    QString text = format.toString(rounded, 'f', decimals);
    // Zeros are stripped only behind a decimal point; without this test 1200 would shrink to 12.
    // The zero digit and the point are the locale's own, so other digit scripts work too. 9.9999
    // at two digits is written as 10.0 and ends as 10.
    if (decimals > 0) {
        const QString point = format.decimalPoint();
        while (text.endsWith(format.zeroDigit()))
            text.chop(format.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A value that rounds to nothing is no negative number.
    const QString negativeZero = format.negativeSign() + format.toString(0);
    // Compared after the stripping, when a tiny negative such as -1e-30 has already shrunk from a
    // row of zeros to a bare negative zero.
    if (text == negativeZero)
        return format.toString(0);
    return text;
}

} // namespace quorvelle
