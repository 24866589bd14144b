#include <PellandrineCore/clipboard/FileURIList.h>
#include <PellandrineCore/store/PathBytes.h>

#include <gtest/gtest.h>

using pellandrine::FileURIList;

namespace {

TEST(FileURIListTest, EachPathIsOneURIWithEveryByteAPathMayNotHoldEscaped)
{
    const struct {
        const char* name;
        QString path;
        QByteArray uri;
    } cases[] = {
        {"plain", "/home/ana/report.pdf", "file:///home/ana/report.pdf"},
        {"space", "/home/ana/a b.txt", "file:///home/ana/a%20b.txt"},
        // The name that made two files of one: its line feed is escaped, so it stays one line.
        {"line feed", "/home/ana/x\n/home/ana/.ssh/id_rsa", "file:///home/ana/x%0A/home/ana/.ssh/id_rsa"},
        {"carriage return and tab", "/tmp/a\r\tb", "file:///tmp/a%0D%09b"},
        {"gen-delims", "/tmp/a#b?c[d]", "file:///tmp/a%23b%3Fc%5Bd%5D"},
        {"percent", "/tmp/100%", "file:///tmp/100%25"},
        {"kept as they are", "/tmp/a-b_c.d~e!$&'()*+,;=:@", "file:///tmp/a-b_c.d~e!$&'()*+,;=:@"},
        {"quote, angle brackets, backslash", "/tmp/\"<\\>", "file:///tmp/%22%3C%5C%3E"},
        {"not ASCII", QString::fromUtf8("/tmp/café ✓"), "file:///tmp/caf%C3%A9%20%E2%9C%93"},
        // A name from an ISO-8859-1 disk: its byte, not U+FFFD's, which names another file.
        {"not UTF-8", pellandrine::PathBytes::decode("/tmp/Pr\xE4sentation.txt"), "file:///tmp/Pr%E4sentation.txt"},
        {"bidirectional override",
         QStringLiteral("/tmp/report") + QChar(0x202E) + QStringLiteral("fdp.exe"),
         "file:///tmp/report%E2%80%AEfdp.exe"},
        // Characters outside the Basic Multilingual Plane, some of whose second halves look like
        // the marks of bytes that are not UTF-8 (U+1F4C1 is U+D83D U+DCC1).
        {"folder emoji", QString::fromUtf8("/tmp/\xF0\x9F\x93\x81 report.txt"), "file:///tmp/%F0%9F%93%81%20report.txt"},
        {"skull emoji", QString::fromUtf8("/tmp/\xF0\x9F\x92\x80"), "file:///tmp/%F0%9F%92%80"},
        {"grinning face", QString::fromUtf8("/tmp/\xF0\x9F\x98\x80"), "file:///tmp/%F0%9F%98%80"},
        {"ideograph of extension B", QString::fromUtf8("/tmp/\xF0\xA0\xAE\xB7"), "file:///tmp/%F0%A0%AE%B7"},
        {"flag", QString::fromUtf8("/tmp/\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"), "file:///tmp/%F0%9F%87%A9%F0%9F%87%AA"},
        {"emoji beside a byte that is not UTF-8", pellandrine::PathBytes::decode("/tmp/\xF0\x9F\x93\x9D\xE4"),
         "file:///tmp/%F0%9F%93%9D%E4"},
        {"the replacement character", QString::fromUtf8("/tmp/Pr\xEF\xBF\xBDs"), "file:///tmp/Pr%EF%BF%BDs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileURIList::uri(c.path), c.uri);
        // What we offer, in each form, reads back as the very same file.
        EXPECT_EQ(FileURIList::paths(FileURIList::uriList({c.path})), QStringList{c.path});
        EXPECT_EQ(FileURIList::copiedPaths(FileURIList::gnomeCopiedFiles({c.path})), QStringList{c.path});
        EXPECT_EQ(FileURIList::paths(FileURIList::uri(c.path)), QStringList{c.path});
    }
}

TEST(FileURIListTest, TheListsOfferEveryFileOnALineOfItsOwn)
{
    const QStringList paths{QStringLiteral("/home/ana/x\n"), QStringLiteral("/home/ana/b c")};
    EXPECT_EQ(FileURIList::uriList(paths), "file:///home/ana/x%0A\r\nfile:///home/ana/b%20c\r\n");
    EXPECT_EQ(FileURIList::gnomeCopiedFiles(paths), "copy\nfile:///home/ana/x%0A\nfile:///home/ana/b%20c");
    EXPECT_EQ(FileURIList::uriList({}), QByteArray());
    EXPECT_EQ(FileURIList::gnomeCopiedFiles({}), "copy");
}

TEST(FileURIListTest, ReadsLocalFilesAndLeavesOutWhatNamesNoneOrAnotherHost)
{
    const struct {
        const char* name;
        QByteArray list;
        QStringList paths;
    } cases[] = {
        {"as file managers write it", "file:///home/ana/a%20b.txt\r\nfile:///home/ana/dir\r\n",
         {"/home/ana/a b.txt", "/home/ana/dir"}},
        {"escaped line feed is one file", "file:///home/ana/x%0A/home/ana/.ssh/id_rsa\r\n",
         {"/home/ana/x\n/home/ana/.ssh/id_rsa"}},
        {"without CR, last line unended", "file:///a\nfile:///b", {"/a", "/b"}},
        {"comments and blank lines", "# copied\r\n\r\nfile:///a\r\n", {"/a"}},
        {"localhost, any case of scheme and host", "FILE://LocalHost/a\r\n", {"/a"}},
        {"unescaped brackets as Qt writes them", "file:///tmp/b[1].txt\r\n", {"/tmp/b[1].txt"}},
        {"UTF-8 escapes", "file:///tmp/caf%C3%A9\r\n", {QString::fromUtf8("/tmp/café")}},
        {"escapes that are not UTF-8", "file:///tmp/Pr%E4sentation.txt\r\nfile:///tmp/Pr%EF%BF%BDsentation.txt\r\n",
         {pellandrine::PathBytes::decode("/tmp/Pr\xE4sentation.txt"), QString::fromUtf8("/tmp/Pr\xEF\xBF\xBDsentation.txt")}},
        {"unescaped bytes as written", "file:///tmp/Pr\xE4s\r\nfile:///tmp/caf\xC3\xA9\r\n",
         {pellandrine::PathBytes::decode("/tmp/Pr\xE4s"), QString::fromUtf8("/tmp/caf\xC3\xA9")}},
        {"another scheme", "https://example.org/a\r\nfile:///a\r\n", {"/a"}},
        {"another host", "file://server/share/a\r\n", {}},
        {"relative", "file:a/b\r\n", {}},
        {"query", "file:///a?b\r\n", {}},
        {"fragment", "file:///a#b\r\n", {}},
        // Every system call would stop at the NUL and reach "/tmp/safe" instead.
        {"NUL", "file:///tmp/safe%00/../x\r\n", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileURIList::paths(c.list), c.paths);
    }
}

// What a file manager offers that writes only GNOME's form: what the paste does, then the files.
TEST(FileURIListTest, ReadsTheFilesOfGnomesCopiedFilesAfterItsAction)
{
    const struct {
        const char* name;
        QByteArray copied;
        QStringList paths;
    } cases[] = {
        {"copy", "copy\nfile:///home/ana/a%20b.txt\nfile:///tmp/Pr%E4s",
         {"/home/ana/a b.txt", pellandrine::PathBytes::decode("/tmp/Pr\xE4s")}},
        {"cut, ended lines", "cut\r\nfile:///a\r\n", {"/a"}},
        {"our own offer", FileURIList::gnomeCopiedFiles({"/x\n", "/b c"}), {"/x\n", "/b c"}},
        {"another action", "link\nfile:///a", {}},
        {"no action", "file:///a\nfile:///b", {}},
        {"only the action", "copy", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileURIList::copiedPaths(c.copied), c.paths);
    }
}

} // namespace
