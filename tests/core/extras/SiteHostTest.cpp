#include <PellandrineCore/extras/SiteHost.h>

#include <QtCore/QUrl>
#include <gtest/gtest.h>

using pellandrine::SiteHost;

namespace {

// Palette order: blue, purple, pink, orange, teal, indigo, green, red.
TEST(SiteHost, HostLetterAndColourOfAnAddress)
{
    const struct {
        const char* address;
        const char* host;
        const char* letter;
        int palette;
    } cases[] = {
        {"https://ab", "ab", "A", 3},
        {"https://a", "a", "A", 1},
        // Only the exact lower-case prefix goes, and the colour comes from the rest.
        {"https://www.ab", "ab", "A", 3},
        // An address keeps its host in lower case; only text that is no host keeps its capitals,
        // and the prefix must be exactly "www.".
        {"https://WWW.ab", "ab", "A", 3},
        {"WWW.ab", "WWW.ab", "W", -1},
        {"https://www.", "", "?", 0},
        {"https://wwwx.org/page", "wwwx.org", "W", (3 * 'w' + 'x' + '.' + 'o' + 'r' + 'g') % 8},
        {"http://docs.example.org:8080/a?b#c", "docs.example.org", "D", -1},
        // An address without a host shows its whole text.
        {"mailto:someone@example.org", "mailto:someone@example.org", "M", -1},
        // An international host is shown in its letters where its domain's registry refuses
        // look-alike letters, in its encoded form elsewhere.
        {"https://müller.de", "müller.de", "M", -1},
        {"https://xn--mller-kva.de/x", "müller.de", "M", -1},
        {"https://bücher.example", "xn--bcher-kva.example", "X", -1},
    };
    for (const auto& c : cases) {
        const QString host = SiteHost::of(QUrl(QString::fromUtf8(c.address)));
        EXPECT_EQ(host.toStdString(), c.host) << c.address;
        EXPECT_EQ(SiteHost::letter(host).toStdString(), c.letter) << c.address;
        if (c.palette >= 0) {
            EXPECT_EQ(SiteHost::paletteIndex(host), c.palette) << c.address;
        }
    }
}

TEST(SiteHost, ColourSumsCodePointsNotUtf16Units)
{
    // U+1F600 is one code point of 128512 (≡ 0 mod 8) but two UTF-16 units summing to 112189 (≡ 5).
    EXPECT_EQ(SiteHost::paletteIndex(QString::fromUtf8("😀")), 0);
    EXPECT_EQ(SiteHost::letter(QString::fromUtf8("😀.example")).toStdString(), "😀");
    EXPECT_EQ(SiteHost::paletteIndex(QString()), 0);
    // A very long host stays within the palette.
    const int index = SiteHost::paletteIndex(QString(300, QChar(0xFFFF)));
    EXPECT_GE(index, 0);
    EXPECT_LT(index, SiteHost::kPaletteSize);
}

} // namespace
