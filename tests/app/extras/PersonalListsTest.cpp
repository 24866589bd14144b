#include "ExtrasFixture.h"

#include "support/FakeWebServer.h"

#include "extras/BookmarkStore.h"
#include "extras/FaviconCache.h"
#include "extras/HabitStore.h"
#include "extras/MoodLog.h"
#include "extras/TodoStore.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace quorvelle;
using extras_tests::ExtrasFixture;
using testing_support::FakeWebServer;

namespace {

class PersonalListsTest : public ::testing::Test, protected ExtrasFixture {
protected:
    ListFile<pellandrine::Todo>::Services services() { return {paths, clock, log}; }
    QString file(const QString& name) const { return paths.applicationSupportFile(name); }
    QByteArray contents(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The titles in the file as it is now.
    QStringList storedTitles(const QString& name = QStringLiteral("todos.json")) const
    {
        QStringList titles;
        const auto value = pellandrine::JSONFileStore::decode(contents(name));
        if (value.ok())
            for (const QJsonValue& todo : value.value().toArray())
                titles.append(todo.toObject().value("title").toString());
        return titles;
    }
    static QStringList titles(const TodoStore& store)
    {
        QStringList out;
        for (const auto& todo : store.items())
            out.append(todo.title);
        return out;
    }
    template <typename Store>
    static void loaded(Store& store)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.file()->hasLoaded(); }, 10'000));
        store.file()->waitForWrites();
    }
    QStringList asideFiles(const QString& name) const
    {
        return QDir(paths.applicationSupport()).entryList({name + ".unreadable-*"}, QDir::Files);
    }
};

const char* kTwoTodos = R"([
  {"id": "00000000-0000-4000-8000-000000000001", "isDone": false, "title": "one"},
  {"id": "00000000-0000-4000-8000-000000000002", "isDone": true, "title": "two"}
])";

} // namespace

TEST_F(PersonalListsTest, WhatIsAddedBeforeTheReadEndsFollowsTheFileAndIsWrittenAtOnce)
{
    home.write(".local/share/Pellandrine/todos.json", kTwoTodos);
    TodoStore store(services());
    store.add("  added at launch \n");
    EXPECT_FALSE(store.file()->hasLoaded());
    loaded(store);
    EXPECT_EQ(titles(store), QStringList({"one", "two", "added at launch"}));
    // Written without waiting for another change: quitting now loses nothing.
    EXPECT_EQ(storedTitles(), QStringList({"one", "two", "added at launch"}));
    EXPECT_EQ(store.pending().size(), 2);
}

TEST_F(PersonalListsTest, AFileThatCannotBeReadIsSetAsideBeforeTheNextChangeReplacesIt)
{
    const QByteArray cases[] = {
        R"([{"id": "00000000-0000-4000-8000-000000000001", "isDone": "no", "title": "wrong kind"}])",
        R"([{"id": "00000000-0000-4000-8000-000000000001", "isDone": false, "title": "good"}, {"title": "bad"}])",
        R"({"not": "an array"})",
        QByteArray(10 * 1024 * 1024, '['),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(60).toStdString());
        QDir(paths.applicationSupport()).removeRecursively();
        log.lines.clear();
        home.write(".local/share/Pellandrine/todos.json", bytes);
        TodoStore store(services());
        loaded(store);
        EXPECT_TRUE(store.items().isEmpty());
        const QStringList aside = asideFiles("todos.json");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(log.contains("todos.json"));
        store.add("fresh");
        store.file()->waitForWrites();
        EXPECT_EQ(storedTitles(), QStringList({"fresh"}));
        QFile kept(paths.applicationSupportFile(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
    }
}

TEST_F(PersonalListsTest, WritesFollowTheChangesInOrderAndAFailedWriteIsLogged)
{
    TodoStore store(services());
    loaded(store);
    store.add("first");
    store.add("second");
    store.toggle(store.items().first().id);
    store.file()->waitForWrites();
    EXPECT_EQ(storedTitles(), QStringList({"first", "second"}));
    // "Clear Done" and removing the last task still write the list.
    store.clearDone();
    store.remove(store.items().first().id);
    store.file()->waitForWrites();
    EXPECT_EQ(pellandrine::JSONFileStore::decode(contents("todos.json")).value(), QJsonValue(QJsonArray()));

    // The folder turns into a file: the write fails, is logged, and the list in memory stays.
    ASSERT_TRUE(QDir().rename(paths.applicationSupport(), paths.applicationSupport() + ".moved"));
    home.write(".local/share/Pellandrine", "in the way");
    store.add("kept in memory");
    store.file()->waitForWrites();
    EXPECT_TRUE(log.contains("Pellandrine: cannot save todos.json: ")) << log.lines.join('\n').toStdString();
    EXPECT_EQ(titles(store), QStringList({"kept in memory"}));
}

TEST_F(PersonalListsTest, ARecordUnderAnIdentifierAlreadySeenGetsOneOfItsOwn)
{
    home.write(".local/share/Pellandrine/todos.json", R"([
      {"id": "00000000-0000-4000-8000-000000000001", "isDone": false, "title": "one"},
      {"id": "00000000-0000-4000-8000-000000000001", "isDone": false, "title": "twin"}])");
    TodoStore store(services());
    loaded(store);
    ASSERT_EQ(store.items().size(), 2);
    store.remove(store.items().first().id);
    EXPECT_EQ(titles(store), QStringList({"twin"}));
}

TEST_F(PersonalListsTest, HabitsKeepFiveTrimmedNamesAndMarkTheDayOfTheGivenZone)
{
    const QTimeZone berlin("Europe/Berlin");
    HabitStore store({paths, clock, log}, berlin);
    loaded(store);
    for (const char* name : {"  Read\n", "", "   ", "Walk", "Stretch", "Water", "Journal", "Sixth"})
        store.add(name);
    ASSERT_EQ(store.items().size(), 5);
    EXPECT_EQ(store.items().first().name, "Read");
    EXPECT_EQ(store.items().last().name, "Journal");

    const QUuid read = store.items().first().id;
    // 23:59 and 00:01 in Berlin are two days, whatever the UTC date says.
    const QDateTime beforeMidnight(QDate(2026, 12, 12), QTime(22, 59), QTimeZone::utc());
    const QDateTime afterMidnight(QDate(2026, 12, 12), QTime(23, 1), QTimeZone::utc());
    store.toggle(read, beforeMidnight);
    store.toggle(read, afterMidnight);
    EXPECT_EQ(store.items().first().days, (QSet<QString>{"2026-12-12", "2026-12-13"}));
    store.toggle(read, afterMidnight);
    EXPECT_EQ(store.items().first().days, (QSet<QString>{"2026-12-12"}));
    QSignalSpy changed(&store, &HabitStore::itemsChanged);
    store.toggle(QUuid::createUuid(), afterMidnight);
    EXPECT_EQ(changed.count(), 0);
    store.file()->waitForWrites();
    EXPECT_TRUE(contents("habits.json").contains(R"("2026-12-12")"));
    EXPECT_FALSE(contents("habits.json").contains(R"("2026-12-13")"));

    const HabitStore preview({{"Read", {0, 1, 3}}}, afterMidnight, berlin);
    EXPECT_EQ(preview.items().first().days, (QSet<QString>{"2026-12-13", "2026-12-12", "2026-12-10"}));
}

// A hand-edited or synced file of 2,000 habits or bookmarks: the store keeps its limit on reading
// too (its tile draws no more), says so in one log line, and writes the records past the limit
// back as they were, so a change to the first ones loses none of the others.
TEST_F(PersonalListsTest, AStoresLimitAppliesOnReadingAndTheRestStaysInTheFile)
{
    const auto recordsOf = [this](const QString& name) {
        const auto value = pellandrine::JSONFileStore::decode(contents(name));
        return value.ok() ? value.value().toArray() : QJsonArray();
    };
    const struct {
        const char* file;
        int limit;
        std::function<QJsonObject(int)> record;
        // Makes the store, reads the file, changes the first record and returns how many it shows.
        std::function<qsizetype()> changeFirst;
    } cases[] = {
        {"habits.json", HabitStore::kMaxHabits,
         [](int i) {
             return QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                {"name", QString("habit %1").arg(i)}, {"days", QJsonArray()}};
         },
         [this] {
             HabitStore store({paths, clock, log}, QTimeZone::utc());
             loaded(store);
             store.toggle(store.items().first().id, at(9, 0));
             store.file()->waitForWrites();
             return store.items().size();
         }},
        {"bookmarks.json", BookmarkStore::kMaxBookmarks,
         [](int i) {
             return QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                {"url", QString("https://site%1.example/").arg(i)}};
         },
         [this] {
             BookmarkStore store({paths, clock, log}, std::make_unique<FaviconCache>());
             loaded(store);
             store.remove(store.items().first().id);
             store.file()->waitForWrites();
             return store.items().size();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        log.lines.clear();
        QJsonArray records;
        for (int i = 0; i < 2000; ++i)
            records.append(c.record(i));
        home.write(QString(".local/share/Pellandrine/") + c.file, QJsonDocument(records).toJson());

        const qsizetype shown = c.changeFirst();
        EXPECT_LE(shown, c.limit);
        EXPECT_EQ(log.lines.filter(QString("%1 holds 2000 entries, more than the %2 kept").arg(c.file).arg(c.limit)).size(), 1)
            << log.lines.join('\n').toStdString();
        const QJsonArray written = recordsOf(c.file);
        // Past the limit, the file's records in their order, untouched.
        ASSERT_GE(written.size(), 2000 - c.limit);
        EXPECT_EQ(written.last(), records.last());
        EXPECT_EQ(written.at(written.size() - (2000 - c.limit)), records.at(c.limit));
        EXPECT_GE(written.size(), 1999);
    }
}

TEST_F(PersonalListsTest, TheMoodLogKeepsSixtyDaysInTheDefaults)
{
    const QDateTime today(QDate(2026, 12, 12), QTime(12, 0), QTimeZone::utc());
    defaults.setDictionary("moodLog", {{"2026-12-01", 2}, {"2026-10-13", 4}, {"2026-10-12", 1}, {"2027-01-01", 3}});
    MoodLog mood(defaults, log, zone);
    EXPECT_EQ(mood.mood(today.addDays(-11)), 2);
    mood.set(5, today);
    // Kept: the 60 days ending today (2026-10-14 onwards); earlier and later days go.
    EXPECT_EQ(mood.days(), (QHash<QString, qint64>{{"2026-12-12", 5}, {"2026-12-01", 2}}));
    EXPECT_EQ(defaults.dictionary("moodLog"), (QVariantMap{{"2026-12-12", qint64(5)}, {"2026-12-01", qint64(2)}}));
    mood.set(std::nullopt, today);
    EXPECT_EQ(mood.mood(today), std::nullopt);
    EXPECT_FALSE(defaults.dictionary("moodLog").contains("2026-12-12"));

    const MoodLog preview({1, std::nullopt, 3, 4, 5, 6, 7}, today, zone);
    EXPECT_EQ(preview.mood(today), 7);
    EXPECT_EQ(preview.mood(today.addDays(-6)), 1);
    EXPECT_EQ(preview.mood(today.addDays(-5)), std::nullopt);
    EXPECT_TRUE(log.lines.isEmpty());
}

// What is stored under "moodLog" and is no level is the user's: a mood click keeps the levels
// that read and writes the rest back as it was; a value that is no dictionary moves to a key of
// its own. Each is logged.
TEST_F(PersonalListsTest, TheMoodLogKeepsWhatItCannotRead)
{
    const QDateTime today(QDate(2026, 12, 12), QTime(12, 0), QTimeZone::utc());
    const struct {
        const char* label;
        QVariant stored;
        QHash<QString, qint64> days;
        QVariantMap written;
    } cases[] = {
        {"a word beside two levels",
         QVariantMap{{"2026-12-09", 3}, {"2026-12-10", "USER-happy"}, {"2026-12-11", 4}},
         {{"2026-12-09", 3}, {"2026-12-11", 4}},
         {{"2026-12-09", qint64(3)}, {"2026-12-10", "USER-happy"}, {"2026-12-11", qint64(4)}, {"2026-12-12", qint64(5)}}},
        {"a fraction, kept even when its day is long past",
         QVariantMap{{"2026-12-01", 2.5}, {"2020-01-01", "old"}},
         {},
         {{"2026-12-01", 2.5}, {"2020-01-01", "old"}, {"2026-12-12", qint64(5)}}},
        {"a value of today's is replaced by today's level",
         QVariantMap{{"2026-12-12", "meh"}},
         {},
         {{"2026-12-12", qint64(5)}}},
        {"no dictionary", QString("happy"), {}, {{"2026-12-12", qint64(5)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log.lines.clear();
        defaults.remove("moodLog");
        defaults.remove("moodLog.unreadable-20261212T120000Z");
        ASSERT_TRUE(defaults.setValue("moodLog", c.stored));
        MoodLog mood(defaults, log, zone);
        EXPECT_EQ(mood.days(), c.days);
        EXPECT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();
        mood.set(5, today);
        EXPECT_EQ(defaults.dictionary("moodLog"), c.written);
        if (c.stored.typeId() == QMetaType::QString) {
            EXPECT_EQ(defaults.string("moodLog.unreadable-20261212T120000Z"), c.stored.toString());
            EXPECT_TRUE(log.contains("kept it as \"moodLog.unreadable-20261212T120000Z\""));
        }
    }
}

TEST_F(PersonalListsTest, BookmarksKeepSixAddressesAndAPreviewWritesNothing)
{
    BookmarkStore store({paths, clock, log}, std::make_unique<FaviconCache>());
    loaded(store);
    EXPECT_FALSE(store.add("not an address"));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(store.add(QStringLiteral("site%1.example").arg(i)));
    EXPECT_FALSE(store.add("seventh.example"));
    store.remove(store.items().first().id);
    EXPECT_TRUE(store.add("seventh.example"));
    store.file()->waitForWrites();
    const auto stored = pellandrine::JSONFileStore::decode(contents("bookmarks.json"));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value().toArray().last().toObject().value("url").toString(), "https://seventh.example");

    QDir(paths.applicationSupport()).removeRecursively();
    BookmarkStore preview(QStringList{"kept.example", "no dot", "mailto:x@y.z"});
    ASSERT_EQ(preview.items().size(), 1);
    EXPECT_TRUE(preview.add("another.example"));
    EXPECT_EQ(preview.file(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(paths.applicationSupport()));
}

TEST_F(PersonalListsTest, TheHubMakesEachListOnceAndReadsNothingBeforeThat)
{
    home.write(".local/share/Pellandrine/habits.json", "not json");
    auto extras = hub();
    // Time for a read that the hub must not make before a list is asked for.
    QTest::qWait(50);
    EXPECT_TRUE(asideFiles("habits.json").isEmpty());
    HabitStore* habits = extras->habits();
    EXPECT_EQ(extras->habits(), habits);
    loaded(*habits);
    EXPECT_EQ(asideFiles("habits.json").size(), 1);
    EXPECT_EQ(extras->todos(), extras->todos());
    EXPECT_EQ(extras->bookmarks()->icons()->isOffline(), false);
}

// --- Site icons ---------------------------------------------------------------------------------

namespace {

QByteArray pngIcon(QColor colour = Qt::red)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A GIF whose header claims a picture of 60,000 x 60,000 pixels.
QByteArray hugeGifHeader()
{
    QByteArray gif("GIF89a");
    gif.append(char(0x60)).append(char(0xEA)).append(char(0x60)).append(char(0xEA));
    gif.append(char(0x00)).append(char(0x00)).append(char(0x00));
    gif.append(QByteArray(64, '\0'));
    return gif;
}

} // namespace

class FaviconCacheTest : public PersonalListsTest {
protected:
    FaviconCacheTest()
    {
        server.setHandler([this](const QString& target) -> std::optional<FakeWebServer::Reply> {
            const QString host = target.section('/', 1, 1);
            return replies.value(host, FakeWebServer::Reply{404, "no"});
        });
    }
    std::unique_ptr<FaviconCache> cache()
    {
        return std::make_unique<FaviconCache>(folder(), scheduler, [url = server.url()](const QString& host) {
            return QUrl(url.toString() + "/" + host + "/favicon.ico");
        });
    }
    QString folder() const { return paths.applicationSupportFile("Favicons"); }
    // Loads and lets the file read, the request and the write end.
    void loadAndSettle(FaviconCache& icons, const QString& host)
    {
        const qsizetype before = server.requests().size();
        icons.load(host);
        (void)QTest::qWaitFor([&] { return !icons.image(host).isNull() || server.requests().size() > before; }, 10'000);
        // The icon's file is written after the answer, with no sign of its own to wait for.
        QTest::qWait(100);
    }

    FakeWebServer server;
    QHash<QString, FakeWebServer::Reply> replies;
};

TEST_F(FaviconCacheTest, AnIconIsFetchedOnceStoredAndReadFromItsFileAfterARestart)
{
    replies.insert("good.example", {200, pngIcon()});
    {
        auto icons = cache();
        QSignalSpy changed(icons.get(), &FaviconCache::imagesChanged);
        icons->load("good.example");
        icons->load("good.example");
        ASSERT_TRUE(changed.wait(10'000));
        EXPECT_EQ(icons->image("good.example").pixelColor(4, 4), QColor(Qt::red));
        EXPECT_EQ(server.requests(), QList<QString>({"/good.example/favicon.ico"}));
    }
    QFile stored(folder() + "/good.example.ico");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored.exists(); }, 5000));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), pngIcon());

    auto restarted = cache();
    QSignalSpy changed(restarted.get(), &FaviconCache::imagesChanged);
    restarted->load("good.example");
    ASSERT_TRUE(changed.wait(10'000));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(FaviconCacheTest, WhatIsNoIconGivesNothingIsNotAskedAgainAndWritesNothing)
{
    replies.insert("missing.example", {404, "not found"});
    replies.insert("page.example", {200, "<html>hello</html>"});
    replies.insert("large.example", {200, pngIcon() + QByteArray(600 * 1024, 'x')});
    replies.insert("claims.example", {200, hugeGifHeader()});
    auto icons = cache();
    for (const char* host : {"missing.example", "page.example", "large.example", "claims.example"}) {
        loadAndSettle(*icons, host);
        EXPECT_TRUE(icons->image(host).isNull()) << host;
        const qsizetype asked = server.requests().size();
        icons->load(host);
        // Time for a request that a failed host must not make again.
        QTest::qWait(50);
        EXPECT_EQ(server.requests().size(), asked) << host;
    }
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());

    // Hosts that cannot name a file of the folder are not tried at all.
    for (const char* host : {"", ".", "..", "../x", "a\\b"})
        icons->load(host);
    // Time for requests that such hosts must not cause.
    QTest::qWait(100);
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_TRUE(QDir(paths.applicationSupport()).entryList(QDir::Files).isEmpty());

    FaviconCache preview;
    preview.load("good.example");
    // Time for a request that a preview must not make.
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), 4);
}

// A site that gave no answer (down for now) is asked again by itself on the backoff, and at once when
// a list that shows it asks for its icon again; its icon is kept once it comes.
TEST_F(FaviconCacheTest, ASiteDownForNowIsAskedAgainUntilItsIconComes)
{
    replies.insert("down.example", {503, "busy"});
    auto icons = cache();
    loadAndSettle(*icons, "down.example");
    EXPECT_TRUE(icons->image("down.example").isNull());
    ASSERT_TRUE(icons->retry()->isFailing());
    EXPECT_EQ(icons->retry()->waiting(), pellandrine::RetryBackoff::kFirst);
    // The bookmarks shown again: asked at once, not at the end of the wait.
    icons->load("down.example");
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons->retry()->failures() == 2; }, 10'000));

    // By itself at the end of the wait, not before; once the site is up again, that attempt
    // brings the icon.
    const std::chrono::milliseconds wait = icons->retry()->waiting();
    EXPECT_EQ(wait, 2 * pellandrine::RetryBackoff::kFirst);
    replies.insert("down.example", {200, pngIcon()});
    scheduler.advance(wait - std::chrono::milliseconds(1));
    EXPECT_EQ(icons->retry()->waiting(), wait) << "still waiting";
    scheduler.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !icons->image("down.example").isNull(); }, 10'000));
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_FALSE(icons->retry()->isFailing());
    EXPECT_EQ(icons->retry()->waiting(), std::chrono::milliseconds(0));
    const qsizetype asked = server.requests().size();
    icons->load("down.example");
    scheduler.advance(std::chrono::minutes(10));
    // Time for a request that an icon already loaded must not cause.
    QTest::qWait(100);
    EXPECT_EQ(server.requests().size(), asked);
}

// A megabyte in one value (a pasted address, a hand-edited title) reaches the tiles and rows cut
// to what they can lay out; the whole value stays in the store, to open and to write back.
TEST_F(PersonalListsTest, HugeValuesReachTheViewsCut)
{
    const QString huge = QString(1'000'000, QLatin1Char('x'));
    const auto cutOf = [](const QVariant& row, const char* key) { return row.toMap().value(key).toString(); };
    const QString shown = QString(511, QLatin1Char('x')) + QChar(0x2026);

    home.write(".local/share/Pellandrine/todos.json",
               R"([{"id": "00000000-0000-4000-8000-000000000001", "isDone": false, "title": ")" + huge.toUtf8() + "\"}]");
    TodoStore todos(services());
    loaded(todos);
    ASSERT_EQ(todos.items().size(), 1);
    EXPECT_EQ(todos.items().first().title, huge);
    EXPECT_EQ(cutOf(todos.itemList().first(), "title"), shown);
    EXPECT_EQ(cutOf(todos.pendingList().first(), "title"), shown);

    home.write(".local/share/Pellandrine/habits.json",
               R"([{"id": "00000000-0000-4000-8000-000000000001", "days": [], "name": ")" + huge.toUtf8() + "\"}]");
    HabitStore habits({paths, clock, log}, zone);
    loaded(habits);
    ASSERT_EQ(habits.items().size(), 1);
    EXPECT_EQ(cutOf(habits.itemList().first(), "name"), shown);

    const QString address = "https://example.com/" + huge;
    home.write(".local/share/Pellandrine/bookmarks.json",
               R"([{"id": "00000000-0000-4000-8000-000000000001", "url": ")" + address.toUtf8() + "\"}]");
    BookmarkStore bookmarks({paths, clock, log}, std::make_unique<FaviconCache>());
    loaded(bookmarks);
    ASSERT_EQ(bookmarks.itemList().size(), 1);
    EXPECT_EQ(cutOf(bookmarks.itemList().first(), "url"), address);
    EXPECT_EQ(cutOf(bookmarks.itemList().first(), "shownURL").size(), 512);
    EXPECT_EQ(cutOf(bookmarks.itemList().first(), "siteHost"), "example.com");
}
