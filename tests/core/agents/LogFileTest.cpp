/*
 * Exercises the listing and reading of line-based JSON logs on real files in a temporary home. The
 * listing tests fix which directory entries count as recent logs. The reading tests fix how a
 * limited window at the head or tail of a file becomes lines and then JSON objects, and which
 * files give nothing at all. The last test covers the checks that look for a word in an unparsed
 * line.
 */
#include <PellandrineCore/agents/LogFile.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pellandrine;
using agents_test::jsonl;
using agents_test::testNow;
using agents_test::writeFile;

namespace {

// Cuts the root and its slash from each path, so a log one folder down reads "nested/deep.jsonl".
// The result is a set because the listing's order is not part of what these tests check.
QSet<QString> names(const QList<LogFile>& files, const QString& root)
{
    QSet<QString> result;
    for (const LogFile& file : files)
        result.insert(file.url.mid(root.size() + 1));
    return result;
}

} // namespace

TEST(RecentLogFilesTest, KeepsRecentRegularLogsOnly)
{
    testing_support::TempHome home;
    const QString root = home.path("logs");
    const QDateTime cutoff = testNow().addSecs(-21600);
    // The cutoff itself is excluded: a log modified exactly then is left out, while one a second
    // later is kept.
    writeFile(root + "/at-cutoff.jsonl", "{}\n", cutoff);
    writeFile(root + "/after-cutoff.jsonl", "{}\n", cutoff.addSecs(1));
    writeFile(root + "/.hidden.jsonl", "{}\n", cutoff.addSecs(1));
    // The extension is matched by case, so this recent file must stay out of both listings.
    writeFile(root + "/upper.JSONL", "{}\n", cutoff.addSecs(1));
    writeFile(root + "/notes.json", "{}\n", cutoff.addSecs(1));
    // A name that is nothing but the extension is no log, unlike ".hidden.jsonl", which has a name
    // before it.
    writeFile(root + "/.jsonl", "{}\n", cutoff.addSecs(1));
    writeFile(root + "/nested/deep.jsonl", "{}\n", cutoff.addSecs(1));
    // A folder with a log's name is not listed itself, yet the recursive listing must still go
    // into it and find the log inside.
    QDir().mkpath(root + "/folder.jsonl");
    writeFile(root + "/folder.jsonl/inside.jsonl", "{}\n", cutoff.addSecs(1));
    // A link to a recent log is not a log of its own.
    ASSERT_EQ(::symlink(QFile::encodeName(root + "/after-cutoff.jsonl").constData(),
                        QFile::encodeName(root + "/link.jsonl").constData()),
              0);

    const auto flat = recentLogFiles(root, cutoff, false);
    EXPECT_EQ(names(flat, root), QSet<QString>({"after-cutoff.jsonl", ".hidden.jsonl"}));
    for (const LogFile& file : flat) {
        EXPECT_EQ(file.modified, cutoff.addSecs(1));
        EXPECT_EQ(file.size, 3);
    }

    EXPECT_EQ(names(recentLogFiles(root, cutoff, true), root),
              QSet<QString>({"after-cutoff.jsonl", ".hidden.jsonl", "nested/deep.jsonl", "folder.jsonl/inside.jsonl"}));

    EXPECT_TRUE(recentLogFiles(root + "/missing", cutoff, true).isEmpty());
    // A root that is a plain file gives an empty list, just as a missing root does.
    EXPECT_TRUE(recentLogFiles(root + "/after-cutoff.jsonl", cutoff, false).isEmpty());
}

TEST(RecentLogFilesTest, SessionIDIsTheNameLessTheExtension)
{
    EXPECT_EQ(LogFile::sessionID("/p/abc-123.jsonl"), QStringLiteral("abc-123"));
    // Only the last extension is cut, so dots inside the name stay part of the id.
    EXPECT_EQ(LogFile::sessionID("/p/rollout.2026.jsonl"), QStringLiteral("rollout.2026"));
}

TEST(LogLinesTest, SplitDropsEmptyPiecesAndTheCutFirstLine)
{
    const struct {
        QByteArray bytes;
        // Empty pieces go first, and only then is the first remaining line dropped: "\na\nb"
        // becomes a, b and then just b. A single line with no newline therefore leaves nothing.
        bool droppingFirst;
        QList<QByteArray> expected;
    } cases[] = {
        {"a\nb\n", false, {"a", "b"}},
        {"a\nb\n", true, {"b"}},
        {"\n\na\n\n\nb", false, {"a", "b"}},
        // The window began at a line start, yet the first line is still taken as cut off.
        {"\na\nb", true, {"b"}},
        {"", true, {}},
        {"\n\n", false, {}},
        {"only", true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLogLines(c.bytes, c.droppingFirst), c.expected) << c.bytes.toStdString();
}

TEST(LogLinesTest, TailWindowLosesTheFirstLineOnlyWhenTheFileIsLonger)
{
    testing_support::TempHome home;
    const QByteArray first = R"({"n":1})";
    for (const qint64 size : {qint64(262144), qint64(262145)}) {
        // A first line, then a padding line long enough to bring the file to `size`.
        const QByteArray last = R"({"n":2,"pad":")" + QByteArray(size - 25, 'x') + "\"}";
        // The 25 bytes taken off the padding are everything else in the file: 7 for the first
        // object, 14 before the padding, 2 after it, and 2 newlines. Changing either object's text
        // changes that number, which the size check below would catch.
        const QByteArray bytes = first + '\n' + last + '\n';
        ASSERT_EQ(bytes.size(), size);
        const QString path = home.write(QStringLiteral("tail-%1.jsonl").arg(size), bytes);
        const auto objects = readTailObjects(path, 262144);
        // At 262144 bytes the window covers the whole file and both lines survive. One byte more
        // and the window starts at the second byte, inside the first object, so that line is
        // dropped and only n = 2 is left.
        if (size == 262144) {
            ASSERT_EQ(objects.size(), 2);
            EXPECT_EQ(objects.first().value("n").toInt(), 1);
        } else {
            ASSERT_EQ(objects.size(), 1);
            EXPECT_EQ(objects.first().value("n").toInt(), 2);
        }
    }
}

TEST(LogLinesTest, OnlyObjectLinesAreParsed)
{
    testing_support::TempHome home;
    // Arrays, numbers, plain strings and text after an object are skipped without ending the read.
    // A carriage return after an object is JSON whitespace, so the last line still counts, while a
    // line holding only "\r" gives nothing.
    const QString path = home.write("mixed.jsonl", jsonl({R"({"a":1})", "", "[1,2]", "42", "not json", R"("text")",
                                                          R"({"a":2} trailing)", "\r", R"({"a":3})" "\r"}));
    const auto objects = readTailObjects(path, 262144);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].value("a").toInt(), 1);
    EXPECT_EQ(objects[1].value("a").toInt(), 3);
}

TEST(LogLinesTest, HeadObjectIsTheFirstNonEmptyLineWithinTheWindow)
{
    testing_support::TempHome home;
    EXPECT_EQ(headObject("\n\n{\"a\":1}\n{\"a\":2}\n")->value("a").toInt(), 1);
    EXPECT_EQ(headObject("{\"a\":1}")->value("a").toInt(), 1);
    // The first non-empty line decides alone: when it is not an object, the search does not move
    // on to the valid object below it.
    EXPECT_FALSE(headObject("[1]\n{\"a\":2}\n").has_value());
    EXPECT_FALSE(headObject("\n\n").has_value());

    // The first line is longer than the 65536-byte window, so its end is never seen. It must give
    // nothing, and the short object after it must not be taken in its place.
    const QByteArray longFirst = R"({"pad":")" + QByteArray(65536, 'x') + "\"}\n{\"a\":2}\n";
    EXPECT_FALSE(readHeadObject(home.write("long.jsonl", longFirst), 65536).has_value());
    EXPECT_EQ(readHeadObject(home.write("short.jsonl", "{\"a\":1}\n"), 65536)->value("a").toInt(), 1);
    EXPECT_FALSE(readHeadObject(home.path("missing.jsonl"), 65536).has_value());
}

TEST(LogLinesTest, SpecialFilesAndLinksAreNeverRead)
{
    testing_support::TempHome home;
    const QString target = home.write("real.jsonl", "{\"a\":1}\n");
    const QString link = home.path("link.jsonl");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(readTailLines(link, 262144).isEmpty());
    EXPECT_FALSE(readHeadObject(link, 65536).has_value());

    // A FIFO that took a log's place after the listing must not block the refresh.
    const QString fifo = home.path("fifo.jsonl");
    // On POSIX systems a plain open of a FIFO for reading waits until someone opens it for
    // writing, and this test never does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(readTailLines(fifo, 262144).isEmpty());
    EXPECT_FALSE(readHeadObject(fifo, 65536).has_value());
    // The limit is far above what two refused reads need, so a slow machine does not fail the
    // test.
    EXPECT_LT(timer.elapsed(), 5000);

    EXPECT_TRUE(readTailLines(home.path("gone.jsonl"), 262144).isEmpty());
}

TEST(LogLinesTest, EscapesThatCouldSpellAWordAreSeen)
{
    EXPECT_TRUE(lineHas(R"({"type":"user"})", "\"user\""));
    EXPECT_FALSE(lineHas(R"({"type":"summary"})", "\"user\""));
    const struct {
        QByteArray line;
        bool mayHide;
    } cases[] = {
        {R"({"type":"user"})", false},
        {R"({"text":"a\nb\t\"c\" \\ \/ \b\f\r"})", false},
        {R"({"type":"\u0075ser"})", true},
        // The parser reads an unknown escape as the character itself: "assist\ant" is "assistant".
        {R"({"type":"assist\ant"})", true},
        {R"({"type":"task\_complete"})", true},
        // An escaped backslash followed by a letter hides nothing.
        {R"({"path":"C:\\user"})", false},
        {R"({"path":"C:\\\user"})", true},
        {"ends with \\", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineMayHideText(c.line), c.mayHide) << c.line.toStdString();
}
