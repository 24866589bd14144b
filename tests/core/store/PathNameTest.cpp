#include <PellandrineCore/store/PathName.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// Built by hand: a decoder would take a leading U+FEFF for a byte order mark and drop it.
QString withChar(const char* before, char32_t c, const char* after)
{
    QString text = QString::fromUtf8(before);
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(char16_t(c));
    }
    return text + QString::fromUtf8(after);
}

// What is shown of a name from outside: characters that show nothing or move others are shown
// as a mark of their own, so "report", U+202E, "fdp.exe" can no longer read "reportexe.pdf".
TEST(PathNameTest, ShowsInvisibleAndReorderingCharactersVisibly)
{
    const QString replacement(QChar(0xFFFD));
    const struct {
        const char* what;
        QString name;
        QString shown;
    } cases[] = {
        {"plain", "report.pdf", "report.pdf"},
        {"letters, accents, emoji and other scripts", QString::fromUtf8("café ✓ 📄 שלום.txt"),
         QString::fromUtf8("café ✓ 📄 שלום.txt")},
        // Persian needs the non-joiner, a family emoji the joiner.
        {"joiners kept", withChar("a", 0x200C, "b") + withChar("👨", 0x200D, "👩"),
         withChar("a", 0x200C, "b") + withChar("👨", 0x200D, "👩")},
        {"right-to-left override", withChar("report", 0x202E, "fdp.exe"), "report" + replacement + "fdp.exe"},
        {"isolates and marks", withChar("a", 0x2067, "b") + withChar("", 0x200F, "c") + withChar("", 0x061C, ""),
         "a" + replacement + "b" + replacement + "c" + replacement},
        {"zero width space and byte order mark", withChar("a", 0x200B, "b") + withChar("", 0xFEFF, ""),
         "a" + replacement + "b" + replacement},
        {"line and paragraph separators", withChar("a", 0x2028, "b") + withChar("", 0x2029, ""),
         "a" + replacement + "b" + replacement},
        {"tag characters", withChar("a", 0xE0041, "b"), "a" + replacement + "b"},
        {"line feed, tab and escape as their pictures", "x\n\ty\x1b", QString::fromUtf8("x␊␉y␛")},
        {"delete and a C1 control", withChar("a\x7f", 0x85, "b"), QString::fromUtf8("a␡") + replacement + "b"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownName(c.name), c.shown);
    }
}

TEST(PathNameTest, ShowsTheLastComponentOfAPath)
{
    EXPECT_EQ(shownFileName(withChar("/home/ana/Downloads/report", 0x202E, "fdp.exe")),
              withChar("report", 0xFFFD, "fdp.exe"));
    // A folder whose name ends in a line feed: its own name, the line feed shown.
    EXPECT_EQ(shownFileName("/home/ana/x\n/"), QString::fromUtf8("x␊"));
    EXPECT_EQ(shownFileNames({"/a/one.txt", "/", "/b/two/"}), QStringList({"one.txt", "/", "two"}));
}

} // namespace
