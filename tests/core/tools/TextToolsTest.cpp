#include <PellandrineCore/tools/Base64Tool.h>
#include <PellandrineCore/tools/HashTool.h>
#include <PellandrineCore/tools/JSONTool.h>
#include <PellandrineCore/tools/TextStats.h>

#include <gtest/gtest.h>

#include <optional>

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
        ".5",      "+1",       "nul",    "\"\\x\"",     "\"a\tb\"",   "\"\\ud800\"", "\"\\udc00\"", "[1e400]",
        "NaN",     "Infinity", "{\"a\"}", "[\"open",    "// c\n1",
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
    };
    for (const Case& c : cases) {
        const TextStats stats(QString::fromUtf8(c.text));
        EXPECT_EQ(stats.characters, c.characters) << c.text;
        EXPECT_EQ(stats.words, c.words) << c.text;
        EXPECT_EQ(stats.lines, c.lines) << c.text;
    }
    EXPECT_EQ(TextStats(QString()), TextStats());
}

} // namespace
