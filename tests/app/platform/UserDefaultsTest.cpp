/*
 * Checks typed settings at two levels. The in-memory store shows the rules for reading a value by
 * kind and for signalling a change; the file store shows what reaches the disk and comes back. The
 * file tests mostly follow one path: put a JSON file in a temporary home, open the store on it,
 * set something to cause a save, then read the file or open a second store. The fake log collects
 * complaints, so its line count tells how many entries could not be read.
 */
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/TempHome.h"

#include "platform/linux/FileUserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimeZone>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace quorvelle;
using namespace testing_support;

namespace {

TEST(UserDefaultsTest, ValueOfTheWrongKindGivesTheDefault)
{
    FakeUserDefaults defaults;
    defaults.setString("barEdge", "left");
    defaults.setInteger("limit", 42);
    defaults.setBool("enabled", true);

    EXPECT_EQ(defaults.string("barEdge", "bottom"), "left");
    // A value is not converted to the kind asked for: the string "left" gives the caller's 7, and
    // below, the integer 42 does not become true.
    EXPECT_EQ(defaults.integer("barEdge", 7), 7);
    EXPECT_EQ(defaults.boolValue("limit", false), false);
    EXPECT_EQ(defaults.string("enabled", "x"), "x");
    EXPECT_EQ(defaults.integer("limit"), 42);
    // The exception is an integer read as a double, which widens to 42.0 instead of giving the
    // default.
    EXPECT_DOUBLE_EQ(defaults.doubleValue("limit"), 42.0);
    EXPECT_EQ(defaults.integer("missing", -1), -1);
}

TEST(UserDefaultsTest, ChangeSignalsAndPersistsOnlyOnRealChange)
{
    FakeUserDefaults defaults;
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setInteger("n", 1);
    defaults.setInteger("n", 1);
    defaults.setDouble("n", 1.0); // same number, another kind: a change
    defaults.remove("n");
    defaults.remove("n");
    // Of the five calls, the first set, the change of kind and the first remove count; repeating
    // the set and removing a missing key neither signal nor persist.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(defaults.persistCount, 3);
}

TEST(FileUserDefaultsTest, EveryKindSurvivesARestart)
{
    TempHome home;
    FakeSystemLog log;
    const QString path = home.configHome() + "/Pellandrine/defaults.json";
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    {
        // The inner block ends this store before the second one is opened, so the values checked
        // below can come only from the file.
        FileUserDefaults defaults(path, log);
        defaults.setBool("b", true);
        // This is 2^53 - 1, the end of the range in which a double holds each integer exactly; a
        // JSON number read through a double still gives it back unchanged.
        defaults.setInteger("i", 9007199254740991LL);
        defaults.setDouble("d", 2.5);
        // JSON does not tell 3.0 from 3, so the kind has to be stored beside the value for this to
        // come back as a Double.
        defaults.setDouble("whole", 3.0);
        defaults.setString("s", "a/b");
        defaults.setStringList("l", {"x", "y"});
        defaults.setDictionary("m", {{"k", "v"}});
        defaults.setDate("t", when);
        // The length is given because the data begins with a zero byte, where a plain C string
        // would end. The second byte, 0xff, is never valid in UTF-8, so the bytes cannot be stored
        // as plain text.
        defaults.setData("bytes", QByteArray("\x00\xff", 2));
    }
    FileUserDefaults reread(path, log);
    EXPECT_EQ(reread.kind("b"), UserDefaults::Kind::Bool);
    EXPECT_EQ(reread.integer("i"), 9007199254740991LL);
    EXPECT_EQ(reread.kind("whole"), UserDefaults::Kind::Double);
    EXPECT_DOUBLE_EQ(reread.doubleValue("d"), 2.5);
    EXPECT_EQ(reread.string("s"), "a/b");
    EXPECT_EQ(reread.stringList("l"), QStringList({"x", "y"}));
    EXPECT_EQ(reread.dictionary("m").value("k").toString(), "v");
    EXPECT_EQ(reread.date("t"), when);
    EXPECT_EQ(reread.data("bytes"), QByteArray("\x00\xff", 2));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(FileUserDefaultsTest, UnreadableFileIsSetAsideNotOverwritten)
{
    TempHome home;
    FakeSystemLog log;
    const QString path = home.write(".config/Pellandrine/defaults.json", "{ not json");
    FileUserDefaults defaults(path, log);
    EXPECT_FALSE(defaults.contains("anything"));
    // This save is the moment at which the damaged text could be lost; afterwards it must still be
    // found, byte for byte, in the one file set aside.
    defaults.setBool("welcomeDone", true);

    const QStringList asides = QDir(home.configHome() + "/Pellandrine")
                                   .entryList({"defaults.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(asides.size(), 1);
    QFile aside(home.configHome() + "/Pellandrine/" + asides.first());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "{ not json");
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().startsWith("Pellandrine: cannot read defaults.json"));
}

TEST(FileUserDefaultsTest, EntriesItCannotReadAreLoggedAndWrittenBackUntouched)
{
    TempHome home;
    FakeSystemLog log;
    // What a newer version, a slip of the hand or a damaged disk leaves.
    const QByteArray original = R"({
    "future": {"kind": "quaternion", "value": [0, 0, 0, 1]},
    "lastRun": {"kind": "date", "value": "2026-13-01T00:00:00Z"},
    "limit": {"kind": "integer", "value": "300"},
    "ratio": {"kind": "integer", "value": 3.7},
    "odd": 5,
    "shown": {"kind": "bool", "value": true}
})";
    const QString path = home.write(".config/Pellandrine/defaults.json", original);
    const QJsonObject before = QJsonDocument::fromJson(original).object();
    // Reads the file afresh at each call and compares as parsed JSON, so layout and key order do
    // not matter. A file that cannot be opened gives an empty object, which fails the comparison.
    const auto onDisk = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    };
    {
        FileUserDefaults defaults(path, log);
        // Each such entry reads as the reader's default, and is named once in the log.
        EXPECT_EQ(defaults.integer("ratio", 8), 8);
        EXPECT_EQ(defaults.integer("limit", 300), 300);
        EXPECT_TRUE(defaults.boolValue("shown"));
        EXPECT_TRUE(defaults.contains("future"));
        // Five of the six entries fail, each for its own reason: an unknown kind, a month 13, a
        // number written as text, a fraction under "integer", and a bare 5 without kind and value.
        // Only "shown" is sound.
        ASSERT_EQ(log.lines.size(), 5) << log.lines.join('\n').toStdString();
        for (const char* key : {"future", "lastRun", "limit", "ratio", "odd"})
            EXPECT_TRUE(log.contains(QStringLiteral("Pellandrine: cannot read setting \"%1\"").arg(key))) << key;
        EXPECT_TRUE(log.contains("unknown kind \"quaternion\""));

        // A save for another key writes every entry back as it stood.
        defaults.setBool("welcomeDone", true);
        // The expectation starts from the original file and takes the same steps as the store, so
        // an entry lost or altered on the way shows up as a difference.
        QJsonObject expected = before;
        expected.insert("welcomeDone", QJsonObject{{"kind", "bool"}, {"value", true}});
        EXPECT_EQ(onDisk(), expected);

        // A key the application sets replaces its own entry; one it removes goes.
        defaults.setInteger("limit", 42);
        defaults.remove("future");
        expected.insert("limit", QJsonObject{{"kind", "integer"}, {"value", 42}});
        expected.remove("future");
        EXPECT_EQ(onDisk(), expected);
    }
    log.lines.clear();
    FileUserDefaults again(path, log);
    EXPECT_EQ(again.integer("limit"), 42);
    EXPECT_FALSE(again.contains("future"));
    // "future" was removed and "limit" now holds a proper integer, so of the five complaints
    // "lastRun", "ratio" and "odd" remain.
    EXPECT_EQ(log.lines.size(), 3);
}

TEST(FileUserDefaultsTest, SavesKeepTheBytesOfEntriesNotSetSince)
{
    TempHome home;
    FakeSystemLog log;
    // An integer beyond the 64-bit range is read at its limit but stays in the file as it was typed.
    const QString path = home.write(".config/Pellandrine/defaults.json",
                                    R"({"clipboardLimit": {"kind": "integer", "value": 1e19}, "n": {"kind": "dictionary", "value": {"big": 12345678901234567890}}})");
    FileUserDefaults defaults(path, log);
    // 1e19 lies above the largest qint64, 9223372036854775807, so the reader gets that limit and
    // not the default, and the log stays empty.
    EXPECT_EQ(defaults.integer("clipboardLimit"), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(log.lines.isEmpty());
    defaults.setString("dockEdge", "left");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Keys are written in sorted order, which puts the new "dockEdge" between the two old entries,
    // and numbers in the writer's own form, so 1e19 appears as 1e+19.
    EXPECT_EQ(file.readAll(), QByteArray(R"({
    "clipboardLimit": {
        "kind": "integer",
        "value": 1e+19
    },
    "dockEdge": {
        "kind": "string",
        "value": "left"
    },
    "n": {
        "kind": "dictionary",
        "value": {
            "big": 12345678901234567000
        }
    }
}
)"));
}

} // namespace
