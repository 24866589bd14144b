#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>

#include <gtest/gtest.h>

namespace PathBytes = pellandrine::PathBytes;

namespace {

// Every path's bytes come back exactly, through the form kept in files too; only the bytes that
// are not UTF-8 are held apart, and the shown name marks each by its value.
TEST(PathBytesTest, BytesComeBackExactlyAndOnlyUndecodableOnesAreMarked)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray stored;
        QString text;
        QString shown;
    } cases[] = {
        {"ASCII", "/tmp/report.txt", "/tmp/report.txt", "/tmp/report.txt", "report.txt"},
        {"UTF-8", "/tmp/Pr\xC3\xA4sentation.txt", "/tmp/Pr%C3%A4sentation.txt",
         QString::fromUtf8("/tmp/Pr\xC3\xA4sentation.txt"), QString::fromUtf8("Pr\xC3\xA4sentation.txt")},
        {"ISO-8859-1", "/tmp/Pr\xE4sentation.txt", "/tmp/Pr%E4sentation.txt",
         QString::fromUtf8("/tmp/Pr\xEF\xBF\xBDsentation.txt"), QStringLiteral("Pr\\xE4sentation.txt")},
        // Its U+FFFD look-alike is a name of its own, shown as it is.
        {"the replacement character itself", "/tmp/Pr\xEF\xBF\xBDsentation.txt", "/tmp/Pr%EF%BF%BDsentation.txt",
         QString::fromUtf8("/tmp/Pr\xEF\xBF\xBDsentation.txt"), QString::fromUtf8("Pr\xEF\xBF\xBDsentation.txt")},
        {"a folder's byte", "/tmp/\xFF/a", "/tmp/%FF/a", QString::fromUtf8("/tmp/\xEF\xBF\xBD/a"), "a"},
        {"cut sequence at the end", "/tmp/a\xC3", "/tmp/a%C3", QString::fromUtf8("/tmp/a\xEF\xBF\xBD"),
         QStringLiteral("a\\xC3")},
        {"overlong slash", "/tmp/\xC0\xAF", "/tmp/%C0%AF", QString::fromUtf8("/tmp/\xEF\xBF\xBD\xEF\xBF\xBD"),
         QStringLiteral("\\xC0\\xAF")},
        {"encoded surrogate", "/tmp/\xED\xB3\xA4", "/tmp/%ED%B3%A4",
         QString::fromUtf8("/tmp/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"), QStringLiteral("\\xED\\xB3\\xA4")},
        {"four bytes beside a stray one", "/tmp/\xF0\x9F\x98\x80\x80", "/tmp/%F0%9F%98%80%80",
         QString::fromUtf8("/tmp/\xF0\x9F\x98\x80\xEF\xBF\xBD"), QString::fromUtf8("\xF0\x9F\x98\x80\\x80")},
        {"line feed and percent", "/tmp/a\n100%", "/tmp/a%0A100%25", "/tmp/a\n100%",
         QString::fromUtf8("a\xE2\x90\x8A" "100%")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathBytes::decode(c.bytes);
        EXPECT_EQ(PathBytes::encode(path), c.bytes);
        EXPECT_EQ(PathBytes::stored(path), c.stored);
        EXPECT_EQ(PathBytes::fromStored(c.stored), path);
        EXPECT_EQ(PathBytes::text(path), c.text);
        EXPECT_EQ(pellandrine::shownFileName(path), c.shown);
        EXPECT_EQ(PathBytes::hasUndecodedBytes(path), !c.bytes.isValidUtf8());
    }
    // The name and its look-alike stay two paths, two stored forms.
    EXPECT_NE(PathBytes::decode("/tmp/Pr\xE4s"), PathBytes::decode("/tmp/Pr\xEF\xBF\xBDs"));
    EXPECT_EQ(PathBytes::fromStored("/tmp/safe%00/../x"), std::nullopt);
}

TEST(PathBytesTest, StoredFormsAreGivenOnlyWhereTheTextWouldNameAnotherFile)
{
    const QString plain = QStringLiteral("/tmp/a b");
    const QString odd = PathBytes::decode("/tmp/Pr\xE4s");
    EXPECT_EQ(PathBytes::storedWhereLossy({plain, QString::fromUtf8("/tmp/caf\xC3\xA9")}), std::nullopt);
    EXPECT_EQ(PathBytes::storedWhereLossy({plain, odd}), (QStringList{"/tmp/a%20b", "/tmp/Pr%E4s"}));
}

} // namespace
