#include <PellandrineCore/tools/Base64Tool.h>
#include <PellandrineCore/tools/HashTool.h>
#include <PellandrineCore/tools/JSONTool.h>
#include <PellandrineCore/tools/StrictUtf8.h>
#include <PellandrineCore/tools/TextStats.h>

#include <QtCore/QStringDecoder>

#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

#include <optional>
#include <random>
#include <vector>

using namespace pellandrine;

namespace {

const QString kTwoSpaces = QStringLiteral("  ");

TEST(JSONToolTest, RelaysWhiteSpaceOnly)
{
    const QString compact = QStringLiteral(R"({"a":1,"b":[1,2],"c":{}})");
    const QString pretty = QStringLiteral("{\n"
                                          "  \"a\": 1,\n"
                                          "  \"b\": [\n"
                                          "    1,\n"
                                          "    2\n"
                                          "  ],\n"
                                          "  \"c\": {}\n"
                                          "}");
    EXPECT_EQ(JSONTool::format(compact, true, kTwoSpaces), pretty);
    EXPECT_EQ(JSONTool::format(pretty, false, kTwoSpaces), compact);
    EXPECT_EQ(JSONTool::format(pretty, true, kTwoSpaces), pretty);

    struct Case {
        const char* text;
        const char* minified;
        const char* pretty; // with a tab as the indentation
    };
    const Case cases[] = {
        // Key order, number text and string content stay exactly as written.
        {R"({ "z" : 1.50 , "a" : -0e3 })", R"({"z":1.50,"a":-0e3})", "{\n\t\"z\": 1.50,\n\t\"a\": -0e3\n}"},
        {R"({"k": "a, b: [c] \" {d}", "e" : [ ] })", R"({"k":"a, b: [c] \" {d}","e":[]})",
         "{\n\t\"k\": \"a, b: [c] \\\" {d}\",\n\t\"e\": []\n}"},
        {R"(["\\", "x"])", R"(["\\","x"])", "[\n\t\"\\\\\",\n\t\"x\"\n]"},
        {"[ \n\t ]", "[]", "[]"},
        {"{\r\n}", "{}", "{}"},
        {" 5 ", "5", "5"},
        {"\"x\"", "\"x\"", "\"x\""},
        {"\n true", "true", "true"},
        {"null", "null", "null"},
        {R"({"é":"👋 \ud83d\udc4b"})", R"({"é":"👋 \ud83d\udc4b"})", "{\n\t\"é\": \"👋 \\ud83d\\udc4b\"\n}"},
        // Numbers past what a 64-bit integer or a double holds are JSON too, kept digit for digit.
        {"[12345678901234567890123]", "[12345678901234567890123]", "[\n\t12345678901234567890123\n]"},
        {R"({"id": 18446744073709551616, "n": -99999999999999999999.5e-3})",
         R"({"id":18446744073709551616,"n":-99999999999999999999.5e-3})",
         "{\n\t\"id\": 18446744073709551616,\n\t\"n\": -99999999999999999999.5e-3\n}"},
        {"[1e400, true, \"1e400 x\", 2E-999]", "[1e400,true,\"1e400 x\",2E-999]",
         "[\n\t1e400,\n\ttrue,\n\t\"1e400 x\",\n\t2E-999\n]"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(JSONTool::isValid(text)) << c.text;
        EXPECT_EQ(JSONTool::format(text, false, kTwoSpaces), QString::fromUtf8(c.minified)) << c.text;
        EXPECT_EQ(JSONTool::format(text, true, QStringLiteral("\t")), QString::fromUtf8(c.pretty)) << c.text;
    }
}

TEST(JSONToolTest, RejectsWhatIsNotStrictJson)
{
    const char* invalid[] = {
        "",        "  ",       "[1,]",   "{'a':1}",     "{\"a\":1,}", "[1] [2]", "01",       "1.",
        ".5",      "+1",       "nul",    "\"\\x\"",     "\"a\tb\"",   "\"\\ud800\"", "\"\\udc00\"", "[1e400,]",
        "NaN",     "Infinity", "{\"a\"}", "[\"open",    "// c\n1",
        // Beside a number too large to hold, the rest is checked all the same.
        "[1e400", "[012345678901234567890123]", "[1e400.5]", "[-]", "[1e]", "[99999999999999999999 1]",
        "{\"a\": 18446744073709551616,}", "[1e400e5]", "[\"x\" 1e400]", "[truee400]", "[1e400] x",
    };
    for (const char* text : invalid) {
        EXPECT_FALSE(JSONTool::isValid(QString::fromUtf8(text))) << text;
        EXPECT_EQ(JSONTool::format(QString::fromUtf8(text), true, kTwoSpaces), std::nullopt) << text;
    }
    // A lone surrogate in the text itself has no UTF-8 form.
    EXPECT_FALSE(JSONTool::isValid(QLatin1Char('"') + QChar(0xD800) + QLatin1Char('"')));
}

// Neither the check nor the formatter may recurse once per level of a pasted text.
TEST(JSONToolTest, SurvivesDeepNesting)
{
    for (const qsizetype depth : {qsizetype(100'000), qsizetype(5'000)}) {
        const QString open(depth, QLatin1Char('['));
        EXPECT_FALSE(JSONTool::isValid(open)) << depth;
        EXPECT_EQ(JSONTool::format(open + QString(depth, QLatin1Char(']')), true, kTwoSpaces), std::nullopt) << depth;
    }
    const QString deep = QString(500, QLatin1Char('[')) + QLatin1Char('1') + QString(500, QLatin1Char(']'));
    const auto pretty = JSONTool::format(deep, true, QStringLiteral(" "));
    ASSERT_TRUE(pretty.has_value());
    EXPECT_TRUE(pretty->contains(QLatin1Char('\n') + QString(500, QLatin1Char(' ')) + QLatin1Char('1')));
    EXPECT_EQ(JSONTool::format(*pretty, false, kTwoSpaces), deep);
}

TEST(Base64ToolTest, EncodesUtf8AndDecodesLeniently)
{
    const std::pair<const char*, const char*> encoded[] = {
        {"", ""}, {"hello", "aGVsbG8="}, {"?\?>", "Pz8+"}, {"?\??", "Pz8/"}, {"héllo 👋", "aMOpbGxvIPCfkYs="},
    };
    for (const auto& [text, base64] : encoded)
        EXPECT_EQ(Base64Tool::encode(QString::fromUtf8(text)), QString::fromLatin1(base64)) << text;

    const std::pair<const char*, const char*> decoded[] = {
        {"aGVsbG8=", "hello"},       {"aGVsbG8", "hello"},     {"aGVs bG8=", "hello"},
        {"aGVs\r\nbG8\n", "hello"},  {"Pz8-", "?\?>"},          {"Pz8_", "?\??"},
        {"aMOpbGxvIPCfkYs", "héllo 👋"},
    };
    for (const auto& [base64, text] : decoded)
        EXPECT_EQ(Base64Tool::decode(QString::fromLatin1(base64)), QString::fromUtf8(text)) << base64;

    const char* undecodable[] = {
        "",        "   \n",   "a",      "a===",    "aG=sbG8=", "aGVsbA=a", "====", "aGVs*bG8=",
        "////",    "wA==",    "7aCA",   "gA==",    "é",        "aGVsbG8=aGVsbG8=",
    };
    for (const char* base64 : undecodable)
        EXPECT_EQ(Base64Tool::decode(QString::fromUtf8(base64)), std::nullopt) << base64;
}

// The decoder checks the alphabet and the padding itself and leaves the decoding to OpenSSL's
// lenient block decoder: on texts made of letters, padding, spaces and strays in every order it
// must agree with Qt's strict decoder run over the same cleaned text.
TEST(Base64ToolTest, AgreesWithQtsStrictDecoder)
{
    const auto strict = [](const QString& text) -> std::optional<QString> {
        QByteArray base64;
        for (const QChar c : text) {
            if (c.isSpace())
                continue;
            if (c.unicode() > 0x7f)
                return std::nullopt;
            base64 += c == QLatin1Char('-') ? '+' : c == QLatin1Char('_') ? '/' : char(c.unicode());
        }
        if (base64.isEmpty())
            return std::nullopt;
        while (base64.size() % 4 != 0)
            base64 += '=';
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        auto result = StrictUtf8::decode(*decoded);
        return result && !result->isEmpty() ? result : std::nullopt;
    };
    const QString pieces[] = {
        QStringLiteral("aGVs"), QStringLiteral("bG8"), QStringLiteral("Pz8-"), QStringLiteral("Pz8_"), QStringLiteral("Q"),
        QStringLiteral("="),    QStringLiteral("=="),  QStringLiteral(" "),    QStringLiteral("\n"),  QStringLiteral("\u00a0"),
        QStringLiteral("w6k"),  QStringLiteral("*"),   QStringLiteral("\u00e9"), QStringLiteral("+/"),   QStringLiteral("wA"),
    };
    std::mt19937 random(51);
    int decodable = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = std::uniform_int_distribution<int>(1, 6)(random); n > 0; --n)
            text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        const std::optional<QString> expected = strict(text);
        decodable += expected ? 1 : 0;
        ASSERT_EQ(Base64Tool::decode(text), expected) << text.toStdString();
    }
    // The mix reaches both outcomes often.
    EXPECT_GT(decodable, 1000);
    EXPECT_LT(decodable, 19000);

    // Texts long enough to be decoded in many slices, broken into lines as mail does, URL-safe,
    // ending with each padding; a stray or a misplaced "=" far into the text still refuses it.
    for (const int extra : {0, 1, 2}) {
        QByteArray bytes;
        while (bytes.size() < 100000)
            bytes += "caf\xC3\xA9 \xF0\x9F\x91\x8B line " + QByteArray::number(bytes.size()) + '\n';
        bytes += QByteArray(extra, 'x');
        QString base64 = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
        for (qsizetype at = 76; at < base64.size(); at += 78)
            base64.insert(at, QStringLiteral("\r\n"));
        EXPECT_EQ(Base64Tool::decode(base64), QString::fromUtf8(bytes)) << extra;
        EXPECT_EQ(Base64Tool::decode(QString(base64).insert(90000, QLatin1Char('*'))), std::nullopt);
        EXPECT_EQ(Base64Tool::decode(QString(base64).insert(90000, QLatin1Char('='))), std::nullopt);
    }
}

// Large texts are encoded and decoded a slice at a time into room made in one go: a character or
// a UTF-8 sequence cut by a slice's end, and a text past the size whose room is made at once, must
// give what the whole text gives.
TEST(Base64ToolTest, LargeTextsGiveWhatTheWholeTextGives)
{
    const QString wave = QString::fromUtf8("\xF0\x9F\x91\x8B");
    QString mixed;
    while (mixed.size() < 3'000'000)
        mixed += QString::fromUtf8("\xE6\x9D\xB1\xE4\xBA\xAC caf\xC3\xA9 ") + wave + QStringLiteral(" line\n");
    const struct {
        const char* name;
        QString text;
        bool roundTrip;
    } cases[] = {
        {"ASCII, one slice and one character", QString(16 * 1024 + 1, QLatin1Char('a')), true},
        {"ASCII, three slices less one", QString(3 * 16 * 1024 - 1, QLatin1Char('b')), true},
        {"a pair across the first slice's end", QString(16 * 1024 - 1, QLatin1Char('c')) + wave + QStringLiteral("d"), true},
        {"multi-byte text of several megabytes", mixed, true},
        {"a lone surrogate inside and at the end",
         QString(20000, QLatin1Char('e')) + QChar(0xd800) + QStringLiteral("f") + QChar(0xdbff), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString encoded = Base64Tool::encode(c.text);
        ASSERT_EQ(encoded, QString::fromLatin1(c.text.toUtf8().toBase64()));
        ASSERT_EQ(Base64Tool::encodeAscii(c.text), c.text.toUtf8().toBase64());
        if (c.roundTrip) {
            EXPECT_EQ(Base64Tool::decode(encoded), c.text);
        }
    }

    // Bytes that are not UTF-8, where a slice's bytes end and at the very end, refuse the text; a
    // leading byte-order mark is dropped as Qt's decoder drops it.
    const QByteArray ascii(12 * 1024 - 1, 'g');
    const QByteArray refused[] = {ascii + "\xE6" + "a" + ascii, ascii + "\xE6\x9D\xB1" + ascii + "\xE6\x9D", mixed.toUtf8() + "\xC3"};
    for (const QByteArray& bytes : refused)
        EXPECT_EQ(Base64Tool::decode(QString::fromLatin1(bytes.toBase64())), std::nullopt) << bytes.size();
    const QByteArray marked = "\xEF\xBB\xBF" + mixed.toUtf8();
    EXPECT_EQ(Base64Tool::decode(QString::fromLatin1(marked.toBase64())), QString::fromUtf8(marked));
    EXPECT_EQ(StrictUtf8::decode(marked), QString::fromUtf8(marked));
    EXPECT_EQ(StrictUtf8::decode(marked + "\xF8"), std::nullopt);
}

// Encoding turns twelve bytes into sixteen letters at a time where it can: every letter of the
// alphabet, in every place of such a block, from every start and to every end of a text, must be
// what one triple at a time gives.
TEST(Base64ToolTest, EveryLetterInEveryPlaceOfABlock)
{
    // Every ASCII unit, then two-, three- and four-byte characters, then ASCII backwards: bytes
    // that give every 6-bit field in each of a triple's four places.
    QString source;
    for (char16_t unit = 0x01; unit < 0x80; ++unit)
        source += QChar(unit);
    source += QString::fromUtf8("\xC3\xA9\xC3\xBF\xC2\x80\xDF\xBF\xE6\x9D\xB1\xEF\xBF\xBD\xE0\xA0\x80\xF0\x9F\x91\x8B\xF4\x8F\xBF\xBF");
    for (char16_t unit = 0x7f; unit > 0; --unit)
        source += QChar(unit);
    const QByteArrayView alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    for (qsizetype start = 0; start < 16; ++start) {
        // Short texts, under a block, and long ones cut at every place of their last block.
        for (qsizetype length = 0; length <= 20; ++length) {
            const QString text = source.mid(start, length);
            const QByteArray expected = text.toUtf8().toBase64();
            ASSERT_EQ(Base64Tool::encodeAscii(text), expected) << "from " << start << ", " << length << " units";
            ASSERT_EQ(Base64Tool::encode(text), QString::fromLatin1(expected)) << "from " << start << ", " << length << " units";
        }
        for (qsizetype cut = 0; cut < 16; ++cut) {
            const QString text = source.mid(start, source.size() - start - cut);
            const QByteArray expected = text.toUtf8().toBase64();
            const QByteArray encoded = Base64Tool::encodeAscii(text);
            ASSERT_EQ(encoded, expected) << "from " << start << ", less " << cut << " units";
            ASSERT_EQ(Base64Tool::encode(text), QString::fromLatin1(expected)) << "from " << start << ", less " << cut << " units";
            for (const char letter : alphabet)
                ASSERT_TRUE(encoded.contains(letter)) << letter << " from " << start << ", less " << cut << " units";
        }
    }
}

// Both directions look at eight units at a time where they can: the UTF-8 length of the text to
// encode, and the letters of a text to decode. Every kind of unit that changes the outcome, at
// every place in such a block and across the blocks' ends, must give what the unit-at-a-time
// rules give.
TEST(Base64ToolTest, EveryUnitCountsWhereverItFalls)
{
    const auto units = [](std::initializer_list<char16_t> list) {
        QString text;
        for (const char16_t unit : list)
            text += QChar(unit);
        return text;
    };
    // The UTF-8 length: bytes per unit at each limit, pairs, and surrogates without their pair,
    // which toUtf8 writes as "?".
    const QString encoded[] = {
        units({0x7f}),         units({0x80}),         units({0x7ff}),          units({0x800}),
        units({0xffff}),       units({0xd83d, 0xdc4b}), units({0xd800}),       units({0xdfff}),
        units({0xdbff, 0xdbff, 0xdc00}), units({0xdc00, 0xd800}), units({0xe000, 0xd7ff}),
    };
    for (const QString& piece : encoded) {
        for (const qsizetype before : {0, 1, 6, 7, 8, 9, 15, 16, 8 * 1024 - 1, 8 * 1024, 8 * 1024 + 1}) {
            for (const qsizetype after : {0, 1, 7, 8, 9, 20}) {
                const QString text = QString(before, QLatin1Char('a')) + piece + QString(after, QLatin1Char('b'));
                const QByteArray expected = text.toUtf8().toBase64();
                ASSERT_EQ(Base64Tool::encode(text), QString::fromLatin1(expected))
                    << std::hex << int(piece.front().unicode()) << std::dec << " after " << before << " before " << after;
                ASSERT_EQ(Base64Tool::encodeAscii(text), expected)
                    << std::hex << int(piece.front().unicode()) << std::dec << " after " << before << " before " << after;
            }
        }
    }

    // A decoded text with one unit put into its Base64, or a letter replaced.
    QByteArray bytes;
    while (bytes.size() < 40000)
        bytes += "caf\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x91\x8B ~~~ ??? >>> " + QByteArray::number(bytes.size()) + '\n';
    const QString base64 = QString::fromLatin1(bytes.toBase64());
    const QString text = QString::fromUtf8(bytes);
    // Spaces, and the URL-safe letters in place of "+" and "/", change nothing; anything else
    // refuses the text: the ASCII next to the alphabet's ranges, and units whose low byte is a
    // letter or a digit.
    struct Change {
        QChar unit;
        bool replaces; // replaces a "+" or "/" (the nearest), else it is put in
        bool keeps;
    };
    std::vector<Change> changes = {{QLatin1Char('-'), true, true}, {QLatin1Char('_'), true, true}};
    for (const QChar space : QStringLiteral(" \n\u00a0\u3000"))
        changes.push_back({space, false, true});
    for (const QChar stray : QStringLiteral("*=@[`{:.,\u0141\uff41\u0130\u012b\u8030\u00e9"))
        changes.push_back({stray, false, false});
    std::vector<qsizetype> places;
    for (qsizetype at = 0; at < 18; ++at)
        places.insert(places.end(), {at, 16 * 1024 - 9 + at, base64.size() - 18 + at});
    for (const auto& change : changes) {
        for (qsizetype at : places) {
            QString changed = base64;
            if (change.replaces) {
                // The standard letter it stands for, the nearest one from here on (or before).
                const QLatin1Char letter(change.unit == QLatin1Char('-') ? '+' : '/');
                at = changed.indexOf(letter, at) >= 0 ? changed.indexOf(letter, at) : changed.lastIndexOf(letter, at);
                ASSERT_GE(at, 0);
                changed[at] = change.unit;
            } else {
                changed.insert(at, change.unit);
            }
            const std::optional<QString> decoded = Base64Tool::decode(changed);
            if (change.keeps) {
                ASSERT_EQ(decoded, text) << int(change.unit.unicode()) << " at " << at;
            } else {
                ASSERT_EQ(decoded, std::nullopt) << int(change.unit.unicode()) << " at " << at;
            }
        }
    }
}

// Fast validation then conversion must refuse exactly what Qt's strict decoder refuses.
TEST(StrictUtf8Test, RefusesWhatQtsStrictDecoderRefuses)
{
    const QByteArray cases[] = {
        "", "abc", "caf\xC3\xA9", "\xEF\xBB\xBF" "abc", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xF0\x9F\x91\x8B",
        "\xF4\x8F\xBF\xBF", QByteArray("a\0b", 3),
        // Stray continuation, overlong forms, surrogates, beyond U+10FFFF, cut short, bytes never used.
        "\x80", "a\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xF0\x80\x80\x80", "\xED\xA0\x80",
        "\xED\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x91", "\xFE", "\xFF",
        "caf\xC3", "\xC3(",
    };
    for (const QByteArray& bytes : cases) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        const std::optional<QString> expected = decoder.hasError() ? std::nullopt : std::optional<QString>(text);
        EXPECT_EQ(StrictUtf8::decode(bytes), expected) << bytes.toHex().constData();
    }
}

TEST(HashToolTest, WritesLowerCaseHexOfTheUtf8Bytes)
{
    struct Case {
        const char* text;
        const char* sha256;
        const char* md5;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "900150983cd24fb0d6963f7d28e17f72"},
        {"é", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HashTool::sha256(QString::fromUtf8(c.text)), QString::fromLatin1(c.sha256)) << c.text;
        EXPECT_EQ(HashTool::md5(QString::fromUtf8(c.text)), QString::fromLatin1(c.md5)) << c.text;
    }
}

TEST(TextStatsTest, CountsCharactersWordsAndLines)
{
    struct Case {
        const char* text;
        qint64 characters;
        qint64 words;
        qint64 lines;
    };
    const Case cases[] = {
        {"", 0, 0, 0},
        {"a\nb\n", 4, 2, 2},
        {"a\nb", 3, 2, 2},
        {"\n", 1, 0, 1},
        {"\n\n", 2, 0, 2},
        // CRLF is one character, and one line end (so are a lone CR and a lone LF).
        {"a\r\nb\r\n", 4, 2, 2},
        {"a\r\n", 2, 1, 1},
        {"a\rb", 3, 2, 2},
        {"a\r\n\nb", 4, 2, 3},
        {"one two  three", 14, 3, 1},
        {"Hello, world! It's 3.14.", 24, 4, 1},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1, 0, 1}, // family emoji
        {"e\xCC\x81t\xC3\xA9", 3, 1, 1},       // e + combining acute, then é
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1, 0, 1}, // flag: two regional indicators
        // Chinese has no spaces; the dictionary finds 我 / 喜欢 / 吃 / 苹果.
        {"我喜欢吃苹果", 6, 4, 1},
        {"snake_case-word", 15, 2, 1},
        // Where ASCII meets other text: an accent joins the letter before it, never a line end.
        {"ab\xCC\x81" "c", 3, 1, 1},
        {"a\r\n\xCC\x81" "b", 4, 2, 2},
        {"x\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD" "y z", 5, 3, 1}, // waving hand with a skin tone
        // Letters of other scripts join as Latin ones do; "@" is a letter, ":" and "," split
        // letters, "." and "'" join them; Korean, Japanese and Chinese stand apart.
        {"caf\xC3\xA9 na\xC3\xAFve \xD0\xBC\xD0\xB8\xD1\x80", 14, 3, 1},
        {"me@host.org a:b a,b it's 1,5 3.14 x_1 _ __", 42, 10, 1},
        {"\xEA\xB0\x80Z \xE6\x9D\xB1\xE4\xBA\xAC a", 7, 4, 1},
        {"a\xC2\xB7" "b \xF0\x9F\x91\x8B", 5, 1, 1}, // a middle dot joins letters; an emoji is no word
    };
    for (const Case& c : cases) {
        const TextStats stats(QString::fromUtf8(c.text));
        EXPECT_EQ(stats.characters, c.characters) << c.text;
        EXPECT_EQ(stats.words, c.words) << c.text;
        EXPECT_EQ(stats.lines, c.lines) << c.text;
    }
    EXPECT_EQ(TextStats(QString()), TextStats());
}

// ICU's own iterators over the whole text: what the counts must equal. Made once, as making one
// costs more than counting a short text.
qint64 textStatsTestIcuCount(const QString& text, bool words)
{
    UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::BreakIterator> wordIterator(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    static const std::unique_ptr<icu::BreakIterator> characterIterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    icu::BreakIterator* iterator = words ? wordIterator.get() : characterIterator.get();
    UText* utext = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    iterator->setText(utext, status);
    EXPECT_TRUE(U_SUCCESS(status));
    qint64 count = 0;
    iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        if (!words || iterator->getRuleStatus() >= UBRK_WORD_NONE_LIMIT)
            ++count;
    }
    utext_close(utext);
    return count;
}

// The counts walk plain text themselves and hand the rest to ICU in stretches: on texts mixing
// scripts, marks, joiners, line ends and punctuation in every order, and on every code point
// between letters, digits and punctuation, they must equal ICU's over the whole text.
TEST(TextStatsTest, CountsAsIcuDoesOverTheWholeText)
{
    const char* pieces[] = {
        "a", "Z", "@", "1", "9", "_", ".", "'", ",", ";", ":", "\"", "#", " ", "  ", "\t", "\r", "\n", "\r\n", "\v", "-",
        "\xC3\xA9",                             // é
        "e\xCC\x81", "\xCC\x81",                  // e + combining acute, the mark alone
        "\xD0\xBC\xD0\xB8\xD1\x80",                 // Cyrillic
        "\xE6\x9D\xB1\xE4\xBA\xAC", "\xE3\x81\x82", "\xE3\x82\xA2", // Han, Hiragana, Katakana
        "\xE0\xB8\x81\xE0\xB8\xB2",                 // Thai, segmented by dictionary
        "\xD7\x90",                             // Hebrew
        "\xEA\xB0\x80", "\xE1\x84\x80",             // Hangul syllable and jamo
        "\xF0\x9F\x91\x8B", "\xF0\x9F\x8F\xBD", "\xE2\x80\x8D", "\xF0\x9F\x87\xAB", // emoji, skin tone, ZWJ, flag half
        "\xC2\xB7", "\xE2\x80\xA6", "\xC2\xA0", "\xE2\x80\x8B", "\xEF\xBB\xBF", // middle dot, ellipsis, NBSP, ZWSP, BOM
        "\xEF\xBC\x91", "\xD9\xA1",                  // full-width and Arabic-Indic digits
        "\xE3\x80\x80", "\xC2\x85", "\xE2\x80\xA8", // ideographic space, NEL, line separator
        "\xE0\xA4\x95", "\xE0\xA5\x8D",             // Devanagari consonant, virama
    };
    std::mt19937 random(51);
    // Short texts for what happens at the start and the end, long ones for what lies between.
    for (int i = 0; i < 1300; ++i) {
        QByteArray bytes;
        for (int n = std::uniform_int_distribution<int>(1, i < 1000 ? 10 : 400)(random); n > 0; --n)
            bytes += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        QString text = QString::fromUtf8(bytes);
        // Now and then a lone surrogate, which no UTF-8 can carry.
        if (i % 20 == 0)
            text.insert(std::uniform_int_distribution<qsizetype>(0, text.size())(random), QChar(0xD800));
        const TextStats stats(text);
        ASSERT_EQ(stats.characters, textStatsTestIcuCount(text, false)) << bytes.toHex(' ').constData();
        ASSERT_EQ(stats.words, textStatsTestIcuCount(text, true)) << bytes.toHex(' ').constData();
    }

    // Code points a block at a time, each in its context, the contexts apart by a space.
    const char* const contexts[][2] = {{"a", "b"}, {"1", ".2"}, {"", "_"}};
    for (char32_t block = 0; block < 0x20000; block += 1024) {
        for (const auto& [before, after] : contexts) {
            QString text;
            for (char32_t c = std::max<char32_t>(block, 1); c < block + 1024; ++c) {
                if (!QChar::isSurrogate(c))
                    text += QString::fromUtf8(before) + QString::fromUcs4(&c, 1) + QString::fromUtf8(after) + QLatin1Char(' ');
            }
            const TextStats stats(text);
            ASSERT_EQ(stats.characters, textStatsTestIcuCount(text, false)) << std::hex << quint32(block) << before;
            ASSERT_EQ(stats.words, textStatsTestIcuCount(text, true)) << std::hex << quint32(block) << before;
        }
    }
}

} // namespace
