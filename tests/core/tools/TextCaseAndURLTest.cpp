/*
 * Checks how the core splits text into words and restyles it, cleans links and percent-codes text,
 * and hands out its placeholder paragraphs. Almost every test walks a table of inputs and expected
 * values and streams the input into the failure message, so a failing row names itself. Where a
 * function may refuse its input, the row holds an optional, and the test compares presence before
 * it compares content.
 */
#include <PellandrineCore/tools/LoremIpsum.h>
#include <PellandrineCore/tools/TextCase.h>
#include <PellandrineCore/tools/URLTool.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace pellandrine;

namespace {

TEST(TextCaseTest, SplitsWordsAtCaseChangesAndSeparators)
{
    // A run of capitals gives its last letter to the next word when a small letter follows:
    // "XMLParser" is "XML" and "Parser". A digit stays with the letters before it, and a capital
    // after it starts a word. The accented literal is in two parts because C is a hex digit:
    // written together, "\xA9" and "Caf" would read as one longer escape.
    const std::pair<const char*, QStringList> cases[] = {
        {"helloWorld", {"hello", "World"}},
        {"XMLParser", {"XML", "Parser"}},
        {"myXMLParser", {"my", "XML", "Parser"}},
        {"version2Update", {"version2", "Update"}},
        {"ABC", {"ABC"}},
        {"snake_case_text", {"snake", "case", "text"}},
        {"my-file.name/x", {"my", "file", "name", "x"}},
        {"\xC3\x89t\xC3\xA9" "Caf\xC3\xA9", {"\xC3\x89t\xC3\xA9", "Caf\xC3\xA9"}},
        // Letters beyond the first plane (Deseret capital and small long I) count as one code
        // point each; a lone surrogate is no letter and separates.
        {"a\xF0\x90\x90\x80\xF0\x90\x90\xA8" "b", {"a", "\xF0\x90\x90\x80\xF0\x90\x90\xA8" "b"}},
        {"  --  ", {}},
        {"", {}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(TextCases::words(QString::fromUtf8(text)), words) << text;
    // The surrogate is put in as a QChar because UTF-8 has no form for it. It must end the first
    // word and appear in neither.
    EXPECT_EQ(TextCases::words(QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("Cd")), (QStringList{"ab", "Cd"}));
}

TEST(TextCaseTest, AppliesEachStyle)
{
    // One input with its expected text in each style. Upper and lower keep separators as they are,
    // while camel and snake are rebuilt from the words alone.
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
        const char* title;
        const char* camel;
        const char* snake;
    };
    // The first row has the words "parse", "XML", "Response" and "code", so camel gives
    // "parseXmlResponseCode". Its title is "Parsexmlresponse Code" because a text with white space
    // is only capitalised at that white space; "my-file.name" has none, so its words are joined
    // with spaces. "--" holds no words: upper and lower return it, the other three give an empty
    // text.
    const Case cases[] = {
        {"parseXMLResponse code", "PARSEXMLRESPONSE CODE", "parsexmlresponse code", "Parsexmlresponse Code",
         "parseXmlResponseCode", "parse_xml_response_code"},
        {"my-file.name", "MY-FILE.NAME", "my-file.name", "My File Name", "myFileName", "my_file_name"},
        {"helloWorld", "HELLOWORLD", "helloworld", "Hello World", "helloWorld", "hello_world"},
        // Title keeps the text's own spacing and line breaks when it has any.
        {"one\ttWO\nthree-four", "ONE\tTWO\nTHREE-FOUR", "one\ttwo\nthree-four", "One\tTwo\nThree-four",
         "oneTWoThreeFour", "one_t_wo_three_four"},
        {"--", "--", "--", "", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TextCases::apply(TextCase::upper, text), QString::fromUtf8(c.upper)) << c.text;
        EXPECT_EQ(TextCases::apply(TextCase::lower, text), QString::fromUtf8(c.lower)) << c.text;
        EXPECT_EQ(TextCases::apply(TextCase::title, text), QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(TextCases::apply(TextCase::camel, text), QString::fromUtf8(c.camel)) << c.text;
        EXPECT_EQ(TextCases::apply(TextCase::snake, text), QString::fromUtf8(c.snake)) << c.text;
    }

    const std::pair<const char*, const char*> titles[] = {
        {"upper", "UPPER"}, {"lower", "lower"}, {"title", "Title"}, {"camel", "camelCase"}, {"snake", "snake_case"}};
    // Collects the styles in the table's order, so that the list of all cases is checked for its
    // order and for having no extra entry.
    QList<TextCase> order;
    for (const auto& [raw, title] : titles) {
        const auto textCase = TextCases::fromRawValue(QString::fromLatin1(raw));
        // Stops the test here on an unknown name, as the lines below dereference the optional.
        ASSERT_TRUE(textCase.has_value()) << raw;
        order.append(*textCase);
        EXPECT_EQ(TextCases::rawValue(*textCase), QString::fromLatin1(raw));
        EXPECT_EQ(TextCases::title(*textCase), QString::fromLatin1(title));
    }
    EXPECT_EQ(TextCases::allCases(), order);
    // Raw names are matched by exact case: "UPPER" is a title, not a raw name.
    EXPECT_EQ(TextCases::fromRawValue(QStringLiteral("UPPER")), std::nullopt);
}

TEST(URLToolTest, CleansTrackingItemsAndKeepsTheRestAsWritten)
{
    // Tracker names match in any case, and "utm_" is a prefix: "utm_" alone goes, "utmx" stays.
    // When nothing is left of the query its "?" goes too, but the fragment stays, and a "?" inside
    // a fragment starts no query. No value means refused: another scheme or none, no host, a
    // broken percent code or a space inside.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"https://example.com/a?utm_source=news&id=5&FBCLID=x", "https://example.com/a?id=5"},
        {"https://example.com/a?utm_source=x&gclid=y&msclkid=1&mc_cid=2&mc_eid=3&igshid=4",
         "https://example.com/a"},
        {"https://example.com/a?id=5&utm_medium=m#sec", "https://example.com/a?id=5#sec"},
        {"https://example.com/a?utm_term=t#top", "https://example.com/a#top"},
        {"  https://example.com/a \n", "https://example.com/a"},
        {"https://example.com/a?", "https://example.com/a"},
        // Kept items stay encoded exactly as they were.
        {"https://example.com/s?q=caf%C3%A9%20au+lait&utm_campaign=x&r=a%2Fb",
         "https://example.com/s?q=caf%C3%A9%20au+lait&r=a%2Fb"},
        {"http://[::1]:8080/x?utm_a=1&b=2", "http://[::1]:8080/x?b=2"},
        {"HTTPS://Example.com/?x=1", "HTTPS://Example.com/?x=1"},
        {"https://example.com/a#x?utm_source=1", "https://example.com/a#x?utm_source=1"},
        {"https://example.com/?utm_=1&utmx=2", "https://example.com/?utmx=2"},
        {"ftp://example.com/a", std::nullopt},
        {"mailto:a@example.com", std::nullopt},
        {"example.com/a?utm_source=x", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://", std::nullopt},
        {"javascript:x", std::nullopt},
        {"javascript://example.com/%0aalert(1)", std::nullopt},
        {"https://example.com/?a=%zz", std::nullopt},
        {"https://example.com/a b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, cleaned] : cases) {
        const auto result = URLTool::clean(QString::fromUtf8(text));
        // With presence equal on both sides, a result below guarantees that the expected value can
        // be dereferenced too.
        ASSERT_EQ(result.has_value(), cleaned.has_value()) << text;
        if (result) {
            EXPECT_EQ(*result, QString::fromUtf8(*cleaned)) << text;
        }
    }
}

TEST(URLToolTest, PercentCodesStrictly)
{
    // One bad code refuses the whole text, and the decoded bytes must be valid UTF-8: "%e9" is a
    // lead byte without its followers, and "%ED%A0%80" would be a surrogate. A "+" is kept as a
    // plus, not turned into a space, and outer spaces stay.
    const std::pair<const char*, std::optional<const char*>> decoded[] = {
        {"a%20b", "a b"},   {"caf%C3%A9", "caf\xC3\xA9"}, {"%c3%a9", "\xC3\xA9"}, {" a+b ", " a+b "},
        {"\xC3\xA9%20", "\xC3\xA9 "}, {"", ""},
        {"100%", std::nullopt}, {"%", std::nullopt}, {"%2", std::nullopt}, {"%zz", std::nullopt},
        {"%e9", std::nullopt},  {"%C3", std::nullopt}, {"%ED%A0%80", std::nullopt}, {"%%41", std::nullopt},
    };
    for (const auto& [text, result] : decoded) {
        const auto value = URLTool::decode(QString::fromUtf8(text));
        ASSERT_EQ(value.has_value(), result.has_value()) << text;
        if (value) {
            EXPECT_EQ(*value, QString::fromUtf8(*result)) << text;
        }
    }

    // Only ASCII letters, digits and "-._~" pass unchanged; the rest become upper-case codes of
    // their UTF-8 bytes. "%" is coded as well, so encoding twice changes the text again: "%20"
    // becomes "%2520". As "/" and "?" are coded, this suits a part of a link, not a whole one.
    const std::pair<const char*, const char*> encoded[] = {
        {"a b/c", "a%20b%2Fc"},
        {"%20", "%2520"},
        {"\xC3\xA9", "%C3%A9"},
        {"-._~AZaz09", "-._~AZaz09"},
        {"?&=+#", "%3F%26%3D%2B%23"},
        {"", ""},
    };
    for (const auto& [text, result] : encoded)
        EXPECT_EQ(URLTool::encode(QString::fromUtf8(text)), QString::fromLatin1(result)) << text;
}

TEST(LoremIpsumTest, FourOneLineAsciiParagraphs)
{
    const QStringList paragraphs = LoremIpsum::paragraphs();
    // The opening words and exact length of each paragraph, in order; a change to the wording has
    // to be matched here.
    const std::pair<const char*, qsizetype> expected[] = {
        {"Lorem ipsum dolor sit amet, consectetur adipiscing elit", 231},
        {"Duis aute irure dolor in reprehenderit in voluptate", 213},
        {"Curabitur pretium tincidunt lacus", 215},
        {"Praesent dapibus, neque id cursus faucibus", 200},
    };
    // Must stop the test on a wrong count, since the loops below index the list up to 3.
    ASSERT_EQ(paragraphs.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QString& paragraph = paragraphs[i];
        EXPECT_TRUE(paragraph.startsWith(QLatin1String(expected[i].first))) << i;
        EXPECT_EQ(paragraph.size(), expected[i].second) << i;
        EXPECT_TRUE(paragraph.endsWith(QLatin1Char('.'))) << i;
        EXPECT_FALSE(paragraph.contains(QLatin1Char('\n'))) << i;
        for (const QChar c : paragraph)
            EXPECT_LT(c.unicode(), 0x80) << i;
    }
    // The index wraps round the four paragraphs in both directions, so -1 is the last. C++'s %
    // gives -1 for -1 % 4, so a plain remainder would not do. INT_MIN is a multiple of 4 and gives
    // 0, though its absolute value does not fit an int; INT_MAX leaves 3.
    const std::pair<int, int> indices[] = {{0, 0}, {4, 0}, {8, 0}, {3, 3}, {-1, 3}, {-4, 0}, {INT_MIN, 0}, {INT_MAX, 3}};
    for (const auto& [index, which] : indices)
        EXPECT_EQ(LoremIpsum::paragraph(index), paragraphs[which]) << index;
}

} // namespace
