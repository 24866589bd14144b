/*
 * Checks both directions of the defaults file, in which an entry pairs a kind with a value.
 * Decoding sorts entries into typed values and unread ones, the latter kept as raw JSON with a
 * reason. Encoding takes the values together with kept entries and lets a kept entry win over a
 * value under the same key. That is how settings this program cannot read, or has not changed,
 * survive a save.
 */
#include "support/JsonText.h"

#include <PellandrineCore/store/DefaultsFile.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;
using testing_support::jsonObject;

namespace {

struct DefaultsEntryCase {
    const char* entry; // the JSON of one entry
    QVariant expected; // invalid: the entry is not understood
};

TEST(DefaultsFileTest, ReadsEachKindStrictlyAndHoldsHugeIntegersAtTheirLimits)
{
    // The upper limit is about 9.22e18, so 1e19 lies above it and is expected as max, while -1e300
    // lies far below the lower limit and is expected as min.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const DefaultsEntryCase table[] = {
        {R"({"kind": "bool", "value": true})", QVariant(true)},
        {R"({"kind": "bool", "value": 1})", QVariant()},
        {R"({"kind": "integer", "value": 300})", QVariant::fromValue(qint64(300))},
        {R"({"kind": "integer", "value": -7})", QVariant::fromValue(qint64(-7))},
        // Hand-edited history limits: held at the limit, never wrapped to a negative number.
        {R"({"kind": "integer", "value": 1e19})", QVariant::fromValue(max)},
        {R"({"kind": "integer", "value": 9223372036854775807})", QVariant::fromValue(max)},
        {R"({"kind": "integer", "value": -1e300})", QVariant::fromValue(min)},
        // A fraction is no integer: the setting keeps its default rather than reading 3.
        {R"({"kind": "integer", "value": 3.7})", QVariant()},
        {R"({"kind": "integer", "value": "300"})", QVariant()},
        {R"({"kind": "double", "value": 2.5})", QVariant(2.5)},
        {R"({"kind": "double", "value": "2.5"})", QVariant()},
        {R"({"kind": "string", "value": "a/b"})", QVariant(QStringLiteral("a/b"))},
        {R"({"kind": "string", "value": null})", QVariant()},
        {R"({"kind": "stringList", "value": ["x", "y"]})", QVariant(QStringList{"x", "y"})},
        {R"({"kind": "stringList", "value": ["x", 1]})", QVariant()},
        {R"({"kind": "dictionary", "value": {"k": "v"}})", QVariant(QVariantMap{{"k", "v"}})},
        {R"({"kind": "date", "value": "2026-01-02T03:04:05Z"})",
         QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()))},
        {R"({"kind": "date", "value": "2026-02-30T03:04:05Z"})", QVariant()},
        {R"({"kind": "date", "value": "yesterday"})", QVariant()},
        {R"({"kind": "data", "value": "AP8="})", QVariant(QByteArray("\x00\xff", 2))},
        {R"({"kind": "data", "value": "not base64!"})", QVariant()},
        {R"({"kind": "quaternion", "value": [0, 0, 0, 1]})", QVariant()},
        {R"({"value": 1})", QVariant()},
        {R"(42)", QVariant()},
    };
    for (const auto& row : table) {
        const QByteArray entry(row.entry);
        // Decoding takes a whole file, so the row's entry is wrapped as the single member "key".
        const QJsonObject file = jsonObject("{\"key\": " + entry + "}");
        // The wrapper has one member, so an empty object means the row's own JSON did not parse,
        // not that decoding refused it.
        ASSERT_FALSE(file.isEmpty()) << row.entry;
        const DefaultsFile decoded = DefaultsFile::decode(file);
        if (row.expected.isValid()) {
            EXPECT_EQ(decoded.values.value("key"), row.expected) << row.entry;
            // QVariant equality converts between number types, so a double 300 would equal a
            // qint64 300. Comparing type ids as well catches a value read as the wrong kind.
            EXPECT_EQ(decoded.values.value("key").typeId(), row.expected.typeId()) << row.entry;
            EXPECT_TRUE(decoded.unread.isEmpty()) << row.entry;
        } else {
            // A refused entry must be absent rather than present with an invalid value, so that a
            // lookup falls back to the setting's default.
            EXPECT_FALSE(decoded.values.contains("key")) << row.entry;
            // Kept as it stood, with a reason to log.
            EXPECT_EQ(decoded.unread.value("key"), file.value("key")) << row.entry;
            EXPECT_FALSE(decoded.reasons.value("key").isEmpty()) << row.entry;
        }
    }
}

TEST(DefaultsFileTest, KeptEntriesGoBackUntouchedAndValuesAreWrittenWithTheirKinds)
{
    // One entry of an unknown kind, and one whose number is beyond the integer range. Both must
    // come back with the same content.
    const QJsonObject kept = jsonObject(R"({
        "future": {"kind": "quaternion", "value": [0, 0, 0, 1]},
        "clipboardLimit": {"kind": "integer", "value": 1e19}})");
    // "clipboardLimit" is in both inputs with different numbers: the limit here, 1e19 in the kept
    // entry. The output shows which one wins.
    const QHash<QString, QVariant> values{{"clipboardLimit", QVariant::fromValue(std::numeric_limits<qint64>::max())},
                                          {"welcomeDone", true}};
    // "clipboardLimit" was read (as the limit) but not set since: its entry stays as the user wrote it.
    const auto bytes = JSONFileStore::encode(DefaultsFile::encode(values, kept));
    ASSERT_TRUE(bytes);
    // Compares the whole text, so the sorted keys, four-space indent and final newline are checked
    // too. "welcomeDone" has no kept entry, so its kind "bool" comes from the type of the value.
    EXPECT_EQ(*bytes, QByteArray(R"({
    "clipboardLimit": {
        "kind": "integer",
        "value": 1e+19
    },
    "future": {
        "kind": "quaternion",
        "value": [
            0,
            0,
            0,
            1
        ]
    },
    "welcomeDone": {
        "kind": "bool",
        "value": true
    }
}
)")) << bytes->constData();
}

} // namespace
