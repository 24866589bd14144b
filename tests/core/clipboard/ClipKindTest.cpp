/*
 * Pins down how a clip's kind is spelled and how a piece of copied text is sorted into one. Tables
 * of text and expected kind feed a single parameterised check, so a new rule needs only a new row.
 * The tables expect only text, link or color, and plain text is the answer for whatever fits
 * neither of the other two.
 */
#include <PellandrineCore/clipboard/ClipKind.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// The spelling and order are compared literally, then each value goes through fromRawValue and
// back. Lookup is case-sensitive and has no fallback: "TEXT", "colour" and the empty string give
// no kind at all.
TEST(ClipKindTest, RawValuesInOrderAndExact)
{
    QStringList raw;
    for (const ClipKind kind : ClipKind::allCases())
        raw.append(kind.rawValue());
    EXPECT_EQ(raw, (QStringList{"text", "link", "color", "image", "file"}));
    for (const ClipKind kind : ClipKind::allCases())
        EXPECT_EQ(ClipKind::fromRawValue(kind.rawValue()), kind);
    EXPECT_FALSE(ClipKind::fromRawValue(u"TEXT"));
    EXPECT_FALSE(ClipKind::fromRawValue(u"colour"));
    EXPECT_FALSE(ClipKind::fromRawValue(u""));
}

struct Classified {
    const char* text;
    ClipKind expected;
};

class ClipKindClassify : public ::testing::TestWithParam<Classified> {};

TEST_P(ClipKindClassify, Text)
{
    EXPECT_EQ(ClipKind::classify(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

// After a "#", three, six or eight hex digits make a colour; four ("#abcd") or five do not. White
// space around the text is ignored, U+3000 and U+2029 included, but the rest must be the colour
// and nothing else, so "x #FFF" and "rgb(1,2,3);" stay text. Function names match in any case,
// need the bracket directly after them, and take neither an empty list nor a unit such as "deg".
INSTANTIATE_TEST_SUITE_P(
    Colours, ClipKindClassify,
    ::testing::Values(Classified{"#FFF", ClipKind::color}, Classified{"#ffffff", ClipKind::color},
                      Classified{"#AABBCCDD", ClipKind::color}, Classified{"  #aBc\n", ClipKind::color},
                      Classified{"\u3000#123456\u2029", ClipKind::color}, Classified{"#abcd", ClipKind::text},
                      Classified{"#12345", ClipKind::text}, Classified{"ABCDEF", ClipKind::text},
                      Classified{"#ABCDEFG", ClipKind::text}, Classified{"x #FFF", ClipKind::text},
                      Classified{"rgb(255, 0, 0)", ClipKind::color}, Classified{"RGBA(0,0,0,.5)", ClipKind::color},
                      Classified{"hsl(120 50% 50% / 0.5)", ClipKind::color},
                      Classified{"hsla(0,0%,0%,1)", ClipKind::color},
                      Classified{"rgb(\n  1,\n  2,\n  3\n)", ClipKind::color},
                      Classified{"rgb(1,\u00a02,3)", ClipKind::color}, Classified{"rgb (1,2,3)", ClipKind::text},
                      Classified{"hsl(120deg, 50%, 50%)", ClipKind::text}, Classified{"rgb()", ClipKind::text},
                      Classified{"rgb(1,2,3);", ClipKind::text}, Classified{"cmyk(1,2,3,4)", ClipKind::text}));

INSTANTIATE_TEST_SUITE_P(
    Links, ClipKindClassify,
    ::testing::Values(Classified{"https://example.com", ClipKind::link},
                      Classified{"http://example.com:8080/a/b?q=1&r=2#top", ClipKind::link},
                      Classified{"HTTPS://Example.COM/Path", ClipKind::link},
                      Classified{"hTtP://localhost", ClipKind::link}, Classified{"http://[::1]:631/", ClipKind::link},
                      Classified{"  https://example.com/x  ", ClipKind::link},
                      Classified{"https://example.com/x\n", ClipKind::link},
                      Classified{"https://example.com/a|b", ClipKind::link},
                      Classified{"https://exa mple.com", ClipKind::text},
                      Classified{"https://example.com and more", ClipKind::text},
                      Classified{"example.com", ClipKind::text}, Classified{"example.com/path", ClipKind::text},
                      Classified{"ftp://example.com/file", ClipKind::text},
                      Classified{"mailto:someone@example.com", ClipKind::text},
                      Classified{"file:///home/user/a.txt", ClipKind::text}, Classified{"http:", ClipKind::text},
                      Classified{"https://", ClipKind::text}, Classified{"http:/path/only", ClipKind::text},
                      Classified{"https://exa%zzmple.com", ClipKind::text}));

// Empty and blank input still gets a kind, and an absolute path is text here, not a file.
INSTANTIATE_TEST_SUITE_P(Plain, ClipKindClassify,
                         ::testing::Values(Classified{"", ClipKind::text}, Classified{" \t\n ", ClipKind::text},
                                           Classified{"hello", ClipKind::text},
                                           Classified{"/home/user/file.txt", ClipKind::text}));

} // namespace
