/*
 * Turns a tool and a stored mode number into the strings a tile shows and into the outcome of
 * running the tool on a text. A mode is a bare index into the list modes() builds, and
 * effectiveMode() clamps it against that list before title(), shortLabel() or apply() use it. The
 * order of the mode names, the short labels and the index tests in apply() therefore has to change
 * together. apply() hands the work to the JSON, Base64, hash, case and URL helpers and adds a
 * note. Nothing is kept between calls except the constant label lists.
 */
#include "TextTool.h"

#include "Base64Tool.h"
#include "HashTool.h"
#include "JSONTool.h"
#include "TextCase.h"
#include "TextStats.h"
#include "URLTool.h"

#include <PellandrineCore/system/CountText.h>

#include <QtCore/QStringView>

#include <algorithm>

namespace pellandrine::TextTools {

namespace {

// Characters as a reader counts them: an emoji with its modifiers is one.
QString textToolCharacters(const QString& text)
{
    return countText(TextStats(text).characters, u"character", u"characters");
}

// Splits at LF only, so a blank line of a CRLF text arrives as a lone CR and is skipped as well:
// "a\r\n\r\nb" gives 2. A line of spaces still counts.
qint64 textToolNonEmptyLines(const QString& text)
{
    qint64 lines = 0;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        if (!line.isEmpty() && line != u"\r")
            ++lines;
    }
    return lines;
}

} // namespace

QList<TextTool> allTools()
{
    return {TextTool::json, TextTool::base64, TextTool::hash, TextTool::textCase, TextTool::url};
}

// These strings are also the middle part of modeKey(), so changing one leaves modes saved under
// the old key unread.
QString rawValue(TextTool tool)
{
    switch (tool) {
    case TextTool::json:
        return QStringLiteral("json");
    case TextTool::base64:
        return QStringLiteral("base64");
    case TextTool::hash:
        return QStringLiteral("hash");
    case TextTool::textCase:
        return QStringLiteral("textCase");
    case TextTool::url:
        return QStringLiteral("url");
    }
    return {};
}

// Searches allTools(), so a tool missing from that list would not be found even if rawValue()
// knows it. An empty string matches no tool.
std::optional<TextTool> fromRawValue(const QString& raw)
{
    for (const TextTool tool : allTools()) {
        if (rawValue(tool) == raw)
            return tool;
    }
    return std::nullopt;
}

// Kinds are a separate vocabulary from raw values: they agree for base64 and hash but not for the
// other three, so neither lookup can stand in for the other.
std::optional<TextTool> fromWidgetKind(const QString& kind)
{
    if (kind == u"jsonFormatter")
        return TextTool::json;
    if (kind == u"base64")
        return TextTool::base64;
    if (kind == u"hash")
        return TextTool::hash;
    if (kind == u"caseConverter")
        return TextTool::textCase;
    if (kind == u"urlTools")
        return TextTool::url;
    return std::nullopt;
}

QString titleWord(TextTool tool)
{
    switch (tool) {
    case TextTool::json:
        return QStringLiteral("JSON");
    case TextTool::base64:
        return QStringLiteral("Base64");
    case TextTool::hash:
        return QStringLiteral("Hash");
    case TextTool::textCase:
        return QStringLiteral("Case");
    case TextTool::url:
        return QStringLiteral("URL");
    }
    return {};
}

QString symbol(TextTool tool)
{
    switch (tool) {
    case TextTool::json:
        return QStringLiteral("curlybraces");
    case TextTool::base64:
        return QStringLiteral("lock.doc.fill");
    case TextTool::hash:
        return QStringLiteral("number.square.fill");
    case TextTool::textCase:
        return QStringLiteral("textformat");
    case TextTool::url:
        return QStringLiteral("link");
    }
    return {};
}

QString tint(TextTool tool)
{
    switch (tool) {
    case TextTool::json:
        return QStringLiteral("orange");
    case TextTool::base64:
        return QStringLiteral("teal");
    case TextTool::hash:
        return QStringLiteral("purple");
    case TextTool::textCase:
        return QStringLiteral("blue");
    case TextTool::url:
        return QStringLiteral("cyan");
    }
    return {};
}

QStringList modes(TextTool tool)
{
    switch (tool) {
    case TextTool::json:
        return {QStringLiteral("Pretty"), QStringLiteral("Minify")};
    case TextTool::base64:
        return {QStringLiteral("Encode"), QStringLiteral("Decode")};
    case TextTool::hash:
        return {QStringLiteral("SHA-256"), QStringLiteral("MD5")};
    case TextTool::textCase: {
        QStringList names;
        // Built from allCases(), which apply() indexes with the same number, so name and style
        // stay in step.
        for (const TextCase style : TextCases::allCases())
            names.append(TextCases::title(style));
        return names;
    }
    case TextTool::url:
        return {QStringLiteral("Clean"), QStringLiteral("Decode"), QStringLiteral("Encode")};
    }
    // One empty name rather than an empty list: effectiveMode() needs an upper bound of at least
    // 0, and title() reads an entry without checking.
    return {QString()};
}

QString shortLabel(TextTool tool, qint64 mode)
{
    // Each list runs parallel to modes() for its tool and needs as many entries, because the index
    // is clamped to the size of modes(), not of these lists.
    static const QStringList json{QStringLiteral("{ }"), QStringLiteral("{}")};
    static const QStringList base64{QStringLiteral("ENC"), QStringLiteral("DEC")};
    static const QStringList hash{QStringLiteral("256"), QStringLiteral("MD5")};
    static const QStringList textCase{QStringLiteral("AB"), QStringLiteral("ab"), QStringLiteral("Ab"),
                                      QStringLiteral("aB"), QStringLiteral("a_b")};
    static const QStringList url{QStringLiteral("CLN"), QStringLiteral("DEC"), QStringLiteral("ENC")};
    const int index = effectiveMode(tool, mode);
    switch (tool) {
    case TextTool::json:
        return json.at(index);
    case TextTool::base64:
        return base64.at(index);
    case TextTool::hash:
        return hash.at(index);
    case TextTool::textCase:
        return textCase.at(index);
    case TextTool::url:
        return url.at(index);
    }
    return {};
}

int effectiveMode(TextTool tool, qint64 stored)
{
    // Clamps in 64 bits before narrowing, so a huge value cannot wrap into a valid index. With two
    // modes, -3 gives 0 and 7 gives 1.
    return int(std::clamp<qint64>(stored, 0, modes(tool).size() - 1));
}

QString modeKey(TextTool tool)
{
    return QStringLiteral("textTool.") + rawValue(tool) + QStringLiteral(".mode");
}

QString title(TextTool tool, qint64 mode)
{
    // The case tile's note already names the style.
    if (tool == TextTool::textCase)
        return titleWord(tool);
    return titleWord(tool) + QStringLiteral(" · ") + modes(tool).at(effectiveMode(tool, mode));
}

// A text that does not suit the mode gives no result, and the note then carries the reason.
TextToolOutcome apply(TextTool tool, const QString& text, qint64 mode)
{
    const int index = effectiveMode(tool, mode);
    switch (tool) {
    case TextTool::json: {
        const bool pretty = index == 0;
        auto formatted = JSONTool::format(text, pretty, QStringLiteral("  "));
        if (!formatted)
            return {std::nullopt, QStringLiteral("Not JSON")};
        // Made before the return below moves the text away. Pretty output is measured in lines,
        // minified output in characters.
        const QString note = pretty ? countText(textToolNonEmptyLines(*formatted), u"line", u"lines")
                                    : textToolCharacters(*formatted);
        return {std::move(formatted), note};
    }
    case TextTool::base64: {
        if (index == 0) {
            // Base64 letters are ASCII: each is one character, and the result stays bytes.
            QByteArray encoded = Base64Tool::encodeAscii(text);
            // Read the size before the bytes are moved into the result.
            const QString note = countText(encoded.size(), u"character", u"characters");
            return {TextToolResult::fromAscii(std::move(encoded)), note};
        }
        auto decoded = Base64Tool::decode(text);
        if (!decoded)
            return {std::nullopt, QStringLiteral("Not Base64 text")};
        const QString note = textToolCharacters(*decoded);
        return {std::move(decoded), note};
    }
    case TextTool::hash:
        // Hashing has no failure branch, and the notes can be fixed: 256 bits are 64 hex digits,
        // 128 bits are 32.
        if (index == 0)
            return {HashTool::sha256(text), QStringLiteral("64 hex digits")};
        return {HashTool::md5(text), QStringLiteral("32 hex digits")};
    case TextTool::textCase: {
        const TextCase style = TextCases::allCases().at(index);
        return {TextCases::apply(style, text), TextCases::title(style)};
    }
    case TextTool::url:
        if (index == 0) {
            auto cleaned = URLTool::clean(text);
            if (!cleaned)
                return {std::nullopt, QStringLiteral("Not a web link")};
            // Compared with the trimmed input, so a result that differs only by the white space
            // around the link counts as unchanged. Must precede the move.
            const bool changed = *cleaned != text.trimmed();
            return {std::move(cleaned), changed ? QStringLiteral("Trackers removed") : QStringLiteral("No trackers found")};
        }
        if (index == 1) {
            auto decoded = URLTool::decode(text);
            // A decoded text equal to the input is reported like a failed decode, so no result is
            // offered that would merely copy the input.
            if (!decoded || *decoded == text)
                return {std::nullopt, QStringLiteral("Nothing to decode")};
            return {std::move(decoded), QStringLiteral("Decoded")};
        }
        return {URLTool::encode(text), QStringLiteral("Encoded")};
    }
    // Reached only for a value outside the enumerators: no result and an empty note.
    return {};
}

} // namespace pellandrine::TextTools
