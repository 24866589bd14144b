/*
 * Checks the common front of the text tools, where a tool, a text and a mode number give an
 * optional result and a note. Tables cover the outcome of the modes, the clamping of mode numbers
 * with the labels and titles that follow from it, and the names and keys that identify a tool. A
 * last sweep runs each tool in each of its modes on odd texts and expects a note every time.
 */
#include <PellandrineCore/tools/TextTool.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace pellandrine;

namespace {

// Marks a row that expects no result. An empty literal would not do, as it would expect a result
// that is present but empty.
const char* textToolNone = nullptr;

TEST(TextToolTest, EachModeGivesItsResultAndNote)
{
    // The note is expected on failure as well as on success. Pretty JSON reports lines and
    // minified JSON characters: {"a":[1,2]} has 11. The Base64 row "//79/A==" decodes to the bytes
    // FF FE FD FC, which are no UTF-8. Decoding a link gives the same note for a text without
    // codes and for a broken code such as "100%".
    const struct {
        TextTool tool;
        qint64 mode;
        // A QString rather than a literal, so that a row can build its text, such as the 100,000
        // nested brackets.
        QString text;
        const char* result; // nullptr: no result
        const char* note;
    } cases[] = {
        {TextTool::json, 0, R"({"a":[1,2],"b":{}})", "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}", "7 lines"},
        {TextTool::json, 1, "{ \"a\" : [ 1, 2 ] }", R"({"a":[1,2]})", "11 characters"},
        // A string's own characters are counted as a reader sees them: the emoji is one.
        {TextTool::json, 1, QString::fromUtf8("[\"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\"]"),
         "[\"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\"]", "5 characters"},
        {TextTool::json, 0, "{a: 1}", textToolNone, "Not JSON"},
        {TextTool::json, 1, "   ", textToolNone, "Not JSON"},
        {TextTool::json, 0, QString(100'000, u'[') + QString(100'000, u']'), textToolNone, "Not JSON"},
        {TextTool::base64, 0, "Hello", "SGVsbG8=", "8 characters"},
        {TextTool::base64, 1, "SGVsbG8=", "Hello", "5 characters"},
        // Bytes that are not UTF-8 text are no text to show.
        {TextTool::base64, 1, "//79/A==", textToolNone, "Not Base64 text"},
        {TextTool::base64, 1, "not base64!", textToolNone, "Not Base64 text"},
        {TextTool::hash, 0, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "64 hex digits"},
        {TextTool::hash, 1, "abc", "900150983cd24fb0d6963f7d28e17f72", "32 hex digits"},
        {TextTool::textCase, 0, "hello world", "HELLO WORLD", "UPPER"},
        {TextTool::textCase, 3, "hello world", "helloWorld", "camelCase"},
        {TextTool::textCase, 4, "helloWorld", "hello_world", "snake_case"},
        {TextTool::url, 0, " https://a.example/p?utm_source=x&id=2\n", "https://a.example/p?id=2", "Trackers removed"},
        // Nothing taken out: the link is still offered, trimmed.
        {TextTool::url, 0, " https://a.example/p?id=2 ", "https://a.example/p?id=2", "No trackers found"},
        {TextTool::url, 0, "ftp://a.example/", textToolNone, "Not a web link"},
        {TextTool::url, 1, "a%20b%C3%A9", "a b\xC3\xA9", "Decoded"},
        {TextTool::url, 1, "plain text", textToolNone, "Nothing to decode"},
        {TextTool::url, 1, "100%", textToolNone, "Nothing to decode"},
        {TextTool::url, 2, "a b/\xC3\xA9", "a%20b%2F%C3%A9", "Encoded"},
    };
    for (const auto& c : cases) {
        const TextToolOutcome outcome = TextTools::apply(c.tool, c.text, c.mode);
        // Turns the null pointer into an empty optional, so one comparison checks both presence
        // and content.
        const std::optional<QString> expected = c.result ? std::optional(QString::fromUtf8(c.result)) : std::nullopt;
        // Only the first 40 characters are printed, which keeps the deeply nested row from
        // flooding the message.
        EXPECT_EQ(outcome.result, expected) << TextTools::rawValue(c.tool).toStdString() << " " << c.mode << " "
                                            << c.text.left(40).toStdString();
        EXPECT_EQ(outcome.note, QString::fromUtf8(c.note)) << TextTools::rawValue(c.tool).toStdString() << " "
                                                           << c.mode << " " << c.text.left(40).toStdString();
    }
}

TEST(TextToolTest, StoredModesOutsideTheRangeAreClamped)
{
    // A number below the range becomes the first mode and one above it the last: for JSON, -3
    // gives 0 and 7 gives 1. The clamp has to happen in 64 bits, before narrowing to int: the low
    // 32 bits of LLONG_MAX read as -1, which would give mode 0 instead of the expected 2.
    const struct {
        TextTool tool;
        qint64 stored;
        int effective;
        const char* label;
        const char* title;
    } cases[] = {
        {TextTool::json, 0, 0, "{ }", "JSON · Pretty"},
        {TextTool::json, 7, 1, "{}", "JSON · Minify"},
        {TextTool::json, -3, 0, "{ }", "JSON · Pretty"},
        {TextTool::json, LLONG_MIN, 0, "{ }", "JSON · Pretty"},
        {TextTool::url, LLONG_MAX, 2, "ENC", "URL · Encode"},
        {TextTool::hash, 1, 1, "MD5", "Hash · MD5"},
        {TextTool::base64, 1, 1, "DEC", "Base64 · Decode"},
        // The case tile's note names the style; its title never does.
        {TextTool::textCase, 2, 2, "Ab", "Case"},
        {TextTool::textCase, 9, 4, "a_b", "Case"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextTools::effectiveMode(c.tool, c.stored), c.effective) << c.stored;
        EXPECT_EQ(TextTools::shortLabel(c.tool, c.stored), QString::fromUtf8(c.label)) << c.stored;
        EXPECT_EQ(TextTools::title(c.tool, c.stored), QString::fromUtf8(c.title)) << c.stored;
    }
    // A JSON mode of 7 gives the Minify outcome.
    EXPECT_EQ(TextTools::apply(TextTool::json, "[ 1 ]", 7).result, QString("[1]"));
    // The note shows which mode ran: -3 is clamped to 0, cleaning, which refuses "a%20b" as a
    // link, whereas mode 1 would have decoded it.
    EXPECT_EQ(TextTools::apply(TextTool::url, "a%20b", -3).note, "Not a web link");
}

TEST(TextToolTest, NamesKindsAndKeys)
{
    // Raw names must lead back to their own tool, so no two tools can share one. A tool without
    // modes would leave clamping no valid index.
    for (const TextTool tool : TextTools::allTools()) {
        EXPECT_EQ(TextTools::fromRawValue(TextTools::rawValue(tool)), tool);
        EXPECT_FALSE(TextTools::modes(tool).isEmpty());
    }
    EXPECT_EQ(TextTools::modeKey(TextTool::json), "textTool.json.mode");
    EXPECT_EQ(TextTools::modeKey(TextTool::textCase), "textTool.textCase.mode");
    // Widget kinds are a separate set of names from the raw ones: "caseConverter" leads to the
    // tool whose key says "textCase". A kind that belongs to no text tool gives no value.
    EXPECT_EQ(TextTools::fromWidgetKind("caseConverter"), TextTool::textCase);
    EXPECT_EQ(TextTools::fromWidgetKind("urlTools"), TextTool::url);
    EXPECT_EQ(TextTools::fromWidgetKind("textCounter"), std::nullopt);
    EXPECT_EQ(TextTools::fromRawValue("JSON"), std::nullopt);
    // The position in this list is the mode number, so reordering it would change what a given
    // number does: 3 is "camelCase" here and in the outcome table.
    EXPECT_EQ(TextTools::modes(TextTool::textCase),
              (QStringList{"UPPER", "lower", "Title", "camelCase", "snake_case"}));
}

TEST(TextToolTest, OddTextsGiveAnOutcomeNeverACrash)
{
    // Half of a surrogate pair, which has no UTF-8 form, so tools working on bytes meet a text
    // they cannot convert exactly.
    const QString loneSurrogate(1, QChar(0xD800));
    for (const TextTool tool : TextTools::allTools()) {
        // The bound comes from the tool's own list, so a mode added there is swept without a
        // change here.
        for (int mode = 0; mode < TextTools::modes(tool).size(); ++mode) {
            for (const QString& text : {loneSurrogate, QString(" \n\t "), QString()}) {
                const TextToolOutcome outcome = TextTools::apply(tool, text, mode);
                // The result may be absent for these texts; only the note is required.
                EXPECT_FALSE(outcome.note.isEmpty()) << TextTools::rawValue(tool).toStdString() << mode;
            }
        }
    }
    // The digest of a lone surrogate is that of its replacement character's bytes, as for any text.
    EXPECT_EQ(TextTools::apply(TextTool::hash, loneSurrogate, 0).result->size(), 64);
}

} // namespace
