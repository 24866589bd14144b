#include <PellandrineCore/extras/Bookmark.h>
#include <PellandrineCore/extras/Habit.h>
#include <PellandrineCore/extras/Todo.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <gtest/gtest.h>

using pellandrine::Bookmark;
using pellandrine::Habit;
using pellandrine::JSONFileStore;
using pellandrine::Todo;

namespace {

QJsonValue parsed(const char* json)
{
    const auto value = JSONFileStore::decode(QByteArray(json));
    EXPECT_TRUE(value.ok()) << json;
    return value.ok() ? value.value() : QJsonValue();
}

} // namespace

TEST(BookmarkNormalize, TypedTextsAndTheAddressesTheyGive)
{
    const struct {
        const char* typed;
        const char* address; // nullptr: refused
    } cases[] = {
        {"example.com", "https://example.com"},
        {"  example.com/docs?q=1 \n", "https://example.com/docs?q=1"},
        {"http://example.com", "http://example.com"},
        {"https://Example.COM/Path/", "https://example.com/Path/"},
        // This machine's own sites: a name without a dot is one only here.
        {"localhost", "https://localhost"},
        {"http://localhost:8080/x", "http://localhost:8080/x"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"intranet", nullptr},
        {"http://printer/", nullptr},
        {"exa mple.com", nullptr},
        {"example.com\tx", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"ftp://example.com", nullptr},
        {"mailto:me@example.com", nullptr},
        {"https://me:secret@example.com", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript://example.com/%0aalert(1)", nullptr},
        // Holds "://" already, so it is not repaired into https.
        {"web://example.com", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = Bookmark::normalize(QString::fromUtf8(c.typed));
        if (!c.address) {
            EXPECT_FALSE(url) << c.typed << " gave " << url.value_or(QUrl()).toString().toStdString();
            continue;
        }
        ASSERT_TRUE(url) << c.typed;
        EXPECT_EQ(url->toString(), QString::fromUtf8(c.address)) << c.typed;
    }
}

TEST(ListRecords, StoredFormsReadInAnyCaseAndWriteBackWithTheirUnknownKeys)
{
    const auto habit = Habit::fromJson(
        parsed(R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd", "name": "Read", "days": ["2026-12-01", "2026-11-30"],
                   "colour": "teal"})"),
        nullptr);
    ASSERT_TRUE(habit);
    EXPECT_EQ(habit->days, (QSet<QString>{"2026-12-01", "2026-11-30"}));
    const QJsonObject written = habit->toJson().toObject();
    EXPECT_EQ(written.value("id").toString(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
    EXPECT_EQ(written.value("days").toArray(), QJsonArray({"2026-11-30", "2026-12-01"}));
    EXPECT_EQ(written.value("colour").toString(), "teal");

    const auto todo = Todo::fromJson(
        parsed(R"({"id": "0A1B2C3D-0000-4000-8000-00000000ABCD", "isDone": true, "title": "Ship"})"), nullptr);
    ASSERT_TRUE(todo);
    EXPECT_TRUE(todo->isDone);
    EXPECT_EQ(QJsonDocument(todo->toJson().toObject()).toJson(QJsonDocument::Compact),
              R"({"id":"0A1B2C3D-0000-4000-8000-00000000ABCD","isDone":true,"title":"Ship"})");

    const auto bookmark = Bookmark::fromJson(
        parsed(R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd", "url": "https://example.com/a%20b"})"), nullptr);
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(bookmark->toJson().toObject().value("url").toString(), "https://example.com/a%20b");
}

TEST(ListRecords, ARecordWithAMissingKeyOrAWrongKindIsRefusedWithAReason)
{
    const char* habits[] = {
        R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd", "name": "Read"})",
        R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd", "name": "Read", "days": "2026-12-01"})",
        R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd", "name": "Read", "days": [20261201]})",
        R"({"id": "not a uuid", "name": "Read", "days": []})",
        R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd", "name": 7, "days": []})",
    };
    for (const char* json : habits) {
        QString why;
        EXPECT_FALSE(Habit::fromJson(parsed(json), &why)) << json;
        EXPECT_FALSE(why.isEmpty()) << json;
    }
    QString why;
    EXPECT_FALSE(Todo::fromJson(parsed(R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd", "isDone": "yes", "title": "x"})"),
                                &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(Bookmark::fromJson(parsed(R"({"id": "0a1b2c3d-0000-4000-8000-00000000abcd"})"), &why));
}
