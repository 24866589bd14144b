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
        // Characters outside the Basic Multilingual Plane whose second half falls among the
        // escapes' code units (U+1F4C1 is U+D83D U+DCC1), beside ones whose second half does not.
        {"folder emoji", "/tmp/\xF0\x9F\x93\x81 data", "/tmp/%F0%9F%93%81%20data",
         QString::fromUtf8("/tmp/\xF0\x9F\x93\x81 data"), QString::fromUtf8("\xF0\x9F\x93\x81 data")},
        {"skull then a stray byte", "/tmp/\xF0\x9F\x92\x80\x80", "/tmp/%F0%9F%92%80%80",
         QString::fromUtf8("/tmp/\xF0\x9F\x92\x80\xEF\xBF\xBD"), QString::fromUtf8("\xF0\x9F\x92\x80\\x80")},
        {"a stray byte then the memo emoji", "/tmp/\xC1\xF0\x9F\x93\x9D", "/tmp/%C1%F0%9F%93%9D",
         QString::fromUtf8("/tmp/\xEF\xBF\xBD\xF0\x9F\x93\x9D"), QString::fromUtf8("\\xC1\xF0\x9F\x93\x9D")},
        {"ideograph of extension B", "/tmp/\xF0\xA0\xAE\xB7", "/tmp/%F0%A0%AE%B7",
         QString::fromUtf8("/tmp/\xF0\xA0\xAE\xB7"), QString::fromUtf8("\xF0\xA0\xAE\xB7")},
        {"a plane-16 character ending in U+DC97", "/tmp/\xF3\x90\x92\x97", "/tmp/%F3%90%92%97",
         QString::fromUtf8("/tmp/\xF3\x90\x92\x97"), QString::fromUtf8("\xF3\x90\x92\x97")},
        {"flag", "/tmp/\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "/tmp/%F0%9F%87%A9%F0%9F%87%AA",
         QString::fromUtf8("/tmp/\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"),
         QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA")},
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

// Every character outside the Basic Multilingual Plane, each followed by a byte that is not
// UTF-8: the character keeps its bytes and only the stray bytes are held apart.
TEST(PathBytesTest, EveryAstralCharacterBesideStrayBytesComesBackExactly)
{
    QByteArray bytes = "/tmp/";
    qsizetype strays = 0;
    for (char32_t c = 0x10000; c <= 0x10FFFF; ++c) {
        const char utf8[] = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                             char(0x80 | (c & 0x3F))};
        bytes.append(utf8, 4);
        if (c % 7 == 0) {
            bytes += char(0x80 + c % 0x80);
            ++strays;
        }
    }
    const QString path = PathBytes::decode(bytes);
    EXPECT_EQ(PathBytes::encode(path), bytes);
    EXPECT_TRUE(PathBytes::hasUndecodedBytes(path));
    EXPECT_EQ(PathBytes::text(path).count(QChar::ReplacementCharacter), strays);
    EXPECT_EQ(PathBytes::fromStored(PathBytes::stored(path)), path);

    const QString plain = PathBytes::decode("/tmp/\xF0\x9F\x93\x81\xF0\x9F\x92\xBB\xF0\x9F\x93\x9D");
    EXPECT_FALSE(PathBytes::hasUndecodedBytes(plain));
    EXPECT_EQ(PathBytes::text(plain), plain);
    EXPECT_EQ(PathBytes::url(plain).toLocalFile(), plain);
}

TEST(PathBytesTest, StoredFormsAreGivenOnlyWhereTheTextWouldNameAnotherFile)
{
    const QString plain = QStringLiteral("/tmp/a b");
    const QString odd = PathBytes::decode("/tmp/Pr\xE4s");
    EXPECT_EQ(PathBytes::storedWhereLossy({plain, QString::fromUtf8("/tmp/caf\xC3\xA9")}), std::nullopt);
    EXPECT_EQ(PathBytes::storedWhereLossy({plain, odd}), (QStringList{"/tmp/a%20b", "/tmp/Pr%E4s"}));
}

} // namespace
