#include "support/FakePlatform.h"
#include "support/OtherUser.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "extras/BookmarkStore.h"
#include "extras/HabitStore.h"
#include "extras/MoodLog.h"
#include "extras/TodoStore.h"
#include "platform/linux/FileUserDefaults.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "tools/QuickNote.h"
#include "tools/SnippetStore.h"

#include <PellandrineCore/agents/ClaudeHookFiles.h>
#include <PellandrineCore/agents/ClaudeStatusLineHook.h>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

// Every file the user owns, against the same bad contents: whatever is in the file's place, using
// the store once (load, one change, its save) ends with the user's bytes still there, in place or
// set aside under a name the log gives, and never blocks on what it finds.

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

enum class UserFileCase {
    empty,
    truncated,
    wrongTypes,
    oneBadEntry,
    unknownKeys,
    oneMegabyte,
    fiftyMegabytes,
    manyEntries,
    fifo,
    linkToZero,
    directory,
    noAccess,
    byteOrderMark,
};

const char* userFileCaseName(UserFileCase c)
{
    switch (c) {
    case UserFileCase::empty: return "0 bytes";
    case UserFileCase::truncated: return "truncated";
    case UserFileCase::wrongTypes: return "wrong types";
    case UserFileCase::oneBadEntry: return "one bad entry among good ones";
    case UserFileCase::unknownKeys: return "unknown keys";
    case UserFileCase::oneMegabyte: return "a 1 MB value";
    case UserFileCase::fiftyMegabytes: return "a 50 MB value";
    case UserFileCase::manyEntries: return "2,000 entries";
    case UserFileCase::fifo: return "a FIFO";
    case UserFileCase::linkToZero: return "a link to /dev/zero";
    case UserFileCase::directory: return "a directory";
    case UserFileCase::noAccess: return "mode 000";
    case UserFileCase::byteOrderMark: return "a byte-order mark in front";
    }
    return "?";
}

QString userFileUuid(int n)
{
    return QStringLiteral("%1-1111-4111-8111-111111111111").arg(n, 8, 10, QLatin1Char('0'));
}

class UserFilesTest;

// One file of ours as the table sees it: how its text is made from entries, and what using it
// once means.
struct UserFileStore {
    const char* name;
    // Under the home folder.
    QString relativePath;
    // The file's bytes for entries with these texts; `extra` (a JSON member, or empty) goes into
    // every entry.
    std::function<QByteArray(const QList<QByteArray>& texts, const QByteArray& extra)> make;
    // A file whose values have the wrong kinds, and one with a bad entry between two good ones.
    QByteArray wrongTypes;
    QByteArray oneBadEntry;
    // Makes the store over the file, waits for it to have read it, changes one thing and waits
    // for that to be written.
    std::function<void(UserFilesTest&)> useOnce;
    // Whether the cases of what stands in the file's place apply (not for a value inside another
    // store's file).
    bool fileCases = true;
    // Claude Code's settings: given back byte for byte, never set aside.
    bool byteForByte = false;
    // A folder under the home folder where the store keeps what it takes out of its file (the
    // clipboard's long texts): the user's bytes may be there as well.
    QString besideFolder = {};
};

QByteArray userFileList(const QList<QByteArray>& entries)
{
    QByteArray out = "[\n";
    for (qsizetype i = 0; i < entries.size(); ++i)
        out += "  " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    return out + "]\n";
}

QByteArray userFileMember(const QByteArray& extra)
{
    return extra.isEmpty() ? QByteArray() : ", " + extra;
}

class UserFilesTest : public ::testing::Test {
public:
    TempHome home;
    FakePlatform fakes{home};

    QString path(const UserFileStore& store) const { return home.path(store.relativePath); }
    QStringList aside(const UserFileStore& store) const
    {
        const QFileInfo info(path(store));
        return QDir(info.path()).entryList({info.fileName() + ".unreadable-*"},
                                           QDir::AllEntries | QDir::System | QDir::Hidden);
    }
    void reset()
    {
        QDir(home.home()).removeRecursively();
        QDir().mkpath(home.home());
        fakes.log().lines.clear();
        fakes.defaults().remove(QString::fromLatin1(MoodLog::kKey));
    }
};

void userFilesWaitFor(const std::function<bool()>& done)
{
    // Generous: tens of megabytes parse slowly with the sanitizers on a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor(done, 60000));
}

// Loads a personal list, lets `change` save it once, and waits for the write.
template <typename Element, typename Make, typename Change>
void userFilesUseList(UserFilesTest& t, Make make, Change change)
{
    auto store = make(typename ListFile<Element>::Services{*t.fakes.platform.paths, t.fakes.clock(), t.fakes.log()});
    userFilesWaitFor([&] { return store->file()->hasLoaded(); });
    change(*store);
    store->file()->waitForWrites();
}

const QList<UserFileStore>& userFileStores()
{
    static const QList<UserFileStore> stores = {
        {"defaults", ".config/Pellandrine/defaults.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QByteArray out = "{\n";
             for (qsizetype i = 0; i < texts.size(); ++i)
                 out += "  \"key" + QByteArray::number(i) + "\": {\"kind\": \"string\", \"value\": \"" + texts[i] + "\""
                        + userFileMember(extra) + "}" + (i + 1 < texts.size() ? ",\n" : "\n");
             return out + "}\n";
         },
         R"({"a": {"kind": "integer", "value": "wrong-MARKER"}, "b": {"kind": 5, "value": 1}})",
         R"({"a": {"kind": "bool", "value": true}, "bad": {"kind": "date", "value": "bad-MARKER"}, "c": {"kind": "bool", "value": false}})",
         [](UserFilesTest& t) {
             FileUserDefaults defaults(t.home.path(".config/Pellandrine/defaults.json"), t.fakes.log());
             defaults.setBool(QStringLiteral("changed"), true);
         }},
        {"profiles", ".local/share/Pellandrine/profiles.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QList<QByteArray> items;
             for (qsizetype i = 0; i < texts.size(); ++i)
                 items.append("{\"id\": \"" + userFileUuid(int(i)).toLatin1() + "\", \"widget\": \"" + texts[i] + "\""
                              + userFileMember(extra) + "}");
             return "[{\"id\": \"" + userFileUuid(99999999).toLatin1() + "\", \"name\": \"Mine\", \"items\": "
                    + userFileList(items) + "}]\n";
         },
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": 5, "items": "wrong-MARKER"}])",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "Mine", "items": [
              {"id": "A1111111-1111-4111-8111-111111111111", "widget": "clock"},
              {"id": 7, "widget": "bad-MARKER"},
              {"id": "A3333333-3333-4333-8333-333333333333", "widget": "cpu"}]}])",
         [](UserFilesTest& t) {
             const Platform& p = t.fakes.platform;
             AppModel model({*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
             model.addProfile();
         }},
        {"clipboard library", ".local/share/Pellandrine/Clipboard/library.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QList<QByteArray> items;
             for (qsizetype i = 0; i < texts.size(); ++i)
                 items.append("{\"id\": \"" + userFileUuid(int(i)).toLatin1() + "\", \"kind\": \"text\", \"text\": \""
                              + texts[i] + "\", \"createdAt\": \"2026-12-01T10:00:00Z\", \"isPinned\": true, \"collectionIDs\": []"
                              + userFileMember(extra) + "}");
             return "{\"collections\": [], \"items\": " + userFileList(items) + "}\n";
         },
         R"({"collections": "wrong-MARKER", "items": 5})",
         R"({"collections": [], "items": [
              {"id": "A1111111-1111-4111-8111-111111111111", "kind": "text", "text": "a", "createdAt": "2026-12-01T10:00:00Z", "isPinned": true},
              {"id": "A2222222-2222-4222-8222-222222222222", "kind": "bad-MARKER", "createdAt": "2026-12-01T10:00:00Z", "isPinned": true},
              {"id": "A3333333-3333-4333-8333-333333333333", "kind": "text", "text": "c", "createdAt": "2026-12-01T10:00:00Z", "isPinned": true}]})",
         [](UserFilesTest& t) {
             ClipboardPreferences settings(t.fakes.defaults());
             ClipboardModel model({*t.fakes.platform.paths, t.fakes.log(), t.fakes.clock(), t.fakes.scheduler(),
                                   t.fakes.pasteboard(), "quorvelle"},
                                  settings);
             model.copyText(QStringLiteral("copied now"));
             model.finishSaving();
         },
         true, false, QStringLiteral(".local/share/Pellandrine/Clipboard/Texts")},
        {"habits", ".local/share/Pellandrine/habits.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QList<QByteArray> items;
             for (qsizetype i = 0; i < texts.size(); ++i)
                 items.append("{\"id\": \"" + userFileUuid(int(i)).toLatin1() + "\", \"name\": \"" + texts[i]
                              + "\", \"days\": []" + userFileMember(extra) + "}");
             return userFileList(items);
         },
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": 5, "days": "wrong-MARKER"}])",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "a", "days": []},
             {"id": "22222222-2222-4222-8222-222222222222", "name": "bad-MARKER"},
             {"id": "33333333-3333-4333-8333-333333333333", "name": "c", "days": []}])",
         [](UserFilesTest& t) {
             userFilesUseList<pellandrine::Habit>(
                 t, [](const auto& services) { return std::make_unique<HabitStore>(services, QTimeZone::utc()); },
                 // Removing no habit still writes the list.
                 [](HabitStore& s) { s.remove(QUuid::createUuid()); });
         }},
        {"to-dos", ".local/share/Pellandrine/todos.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QList<QByteArray> items;
             for (qsizetype i = 0; i < texts.size(); ++i)
                 items.append("{\"id\": \"" + userFileUuid(int(i)).toLatin1() + "\", \"title\": \"" + texts[i]
                              + "\", \"isDone\": false" + userFileMember(extra) + "}");
             return userFileList(items);
         },
         R"([{"id": "11111111-1111-4111-8111-111111111111", "title": ["wrong-MARKER"], "isDone": "no"}])",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "title": "a", "isDone": false},
             {"id": "22222222-2222-4222-8222-222222222222", "title": "bad-MARKER", "isDone": 3},
             {"id": "33333333-3333-4333-8333-333333333333", "title": "c", "isDone": true}])",
         [](UserFilesTest& t) {
             userFilesUseList<pellandrine::Todo>(
                 t, [](const auto& services) { return std::make_unique<TodoStore>(services); },
                 [](TodoStore& s) { s.add(QStringLiteral("added now")); });
         }},
        {"bookmarks", ".local/share/Pellandrine/bookmarks.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QList<QByteArray> items;
             for (qsizetype i = 0; i < texts.size(); ++i)
                 items.append("{\"id\": \"" + userFileUuid(int(i)).toLatin1() + "\", \"url\": \"https://example.com/"
                              + texts[i] + "\"" + userFileMember(extra) + "}");
             return userFileList(items);
         },
         R"([{"id": "11111111-1111-4111-8111-111111111111", "url": {"wrong-MARKER": 1}}])",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "url": "https://a.example"},
             {"id": "22222222-2222-4222-8222-222222222222", "link": "bad-MARKER"},
             {"id": "33333333-3333-4333-8333-333333333333", "url": "https://c.example"}])",
         [](UserFilesTest& t) {
             userFilesUseList<pellandrine::Bookmark>(
                 t,
                 [](const auto& services) {
                     return std::make_unique<BookmarkStore>(services, std::make_unique<FaviconCache>());
                 },
                 // Removing no bookmark still writes the list.
                 [](BookmarkStore& s) { s.remove(QUuid::createUuid()); });
         }},
        {"snippets", ".local/share/Pellandrine/snippets.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QList<QByteArray> items;
             for (qsizetype i = 0; i < texts.size(); ++i)
                 items.append("{\"id\": \"" + userFileUuid(int(i)).toLatin1() + "\", \"text\": \"" + texts[i] + "\""
                              + userFileMember(extra) + "}");
             return userFileList(items);
         },
         R"([{"id": "11111111-1111-4111-8111-111111111111", "text": 5, "note": "wrong-MARKER"}])",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "text": "a"},
             {"id": "not-an-id", "text": "bad-MARKER"},
             {"id": "33333333-3333-4333-8333-333333333333", "text": "c"}])",
         [](UserFilesTest& t) {
             SnippetStore store({*t.fakes.platform.paths, t.fakes.clock(), t.fakes.log()});
             userFilesWaitFor([&] { return store.hasLoaded(); });
             store.add(QStringLiteral("added now"));
             store.waitForWrites();
         }},
        {"quick note", ".local/share/Pellandrine/QuickNote.txt",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QByteArray out;
             for (const QByteArray& text : texts)
                 out += text + ' ' + extra + '\n';
             return out;
         },
         "caf\xc3\xa9 \xff\xfe wrong-MARKER", "good line\n\xc3 bad-MARKER\ngood line\n",
         [](UserFilesTest& t) {
             QuickNote note({*t.fakes.platform.paths, t.fakes.clock(), t.fakes.scheduler(), t.fakes.log()});
             userFilesWaitFor([&] { return note.hasLoaded(); });
             // What the tile is given stays a line a tile can lay out.
             EXPECT_LE(note.firstLine().value_or(QString()).size(), 512);
             note.setText(note.text() + QStringLiteral("typed now"));
             t.fakes.scheduler().advance(QuickNote::kSaveDelay);
             note.waitForWrites();
             QCoreApplication::processEvents();
         }},
        {"mood log", ".config/Pellandrine/defaults.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QByteArray days;
             for (qsizetype i = 0; i < texts.size(); ++i)
                 days += "\"2026-12-10\": 3, \"day" + QByteArray::number(i) + "\": \"" + texts[i] + "\", ";
             if (!extra.isEmpty())
                 days += extra + ", ";
             return "{\"moodLog\": {\"kind\": \"dictionary\", \"value\": {" + days + "\"2026-12-11\": 4}}}\n";
         },
         R"({"moodLog": {"kind": "string", "value": "wrong-MARKER"}})",
         R"({"moodLog": {"kind": "dictionary", "value": {"2026-12-09": 3, "2026-12-10": "bad-MARKER", "2026-12-11": 4}}})",
         [](UserFilesTest& t) {
             FileUserDefaults defaults(t.home.path(".config/Pellandrine/defaults.json"), t.fakes.log());
             MoodLog mood(defaults, t.fakes.log(), QTimeZone::utc());
             mood.set(5, QDateTime(QDate(2026, 12, 12), QTime(9, 0), QTimeZone::utc()));
         },
         false},
        {"Claude Code settings", ".claude/settings.json",
         [](const QList<QByteArray>& texts, const QByteArray& extra) {
             QByteArray out = "{\n";
             for (qsizetype i = 0; i < texts.size(); ++i)
                 out += "  \"key" + QByteArray::number(i) + "\": {\"text\": \"" + texts[i] + "\"" + userFileMember(extra)
                        + "}" + (i + 1 < texts.size() ? ",\n" : "\n");
             return out + "}\n";
         },
         R"(["wrong-MARKER", 5])",
         R"({"model": "opus", "permissions": {"allow": "bad-MARKER"}, "theme": "dark"})",
         [](UserFilesTest& t) {
             const auto files = pellandrine::ClaudeHookFiles::in(t.home.dataHome() + "/Pellandrine", t.home.home());
             // Connecting may fail (and must then change nothing); disconnecting gives the file back.
             (void)pellandrine::ClaudeStatusLineHook::install(files);
             (void)pellandrine::ClaudeStatusLineHook::remove(files);
         },
         true, true},
    };
    return stores;
}

// Writes the case into the store's place; gives the markers that must survive and whether the
// place holds a file's bytes (else a FIFO, link or folder that must survive as what it is).
struct UserFilePlaced {
    QByteArray bytes;
    QList<QByteArray> markers;
    bool isFile = true;
};

UserFilePlaced userFilePlace(const UserFileStore& store, UserFileCase c, const QString& target)
{
    QDir().mkpath(QFileInfo(target).path());
    const QByteArray good = store.make({"first-entry", "second-MARKER"}, {});
    UserFilePlaced placed;
    switch (c) {
    case UserFileCase::empty: placed.bytes = ""; break;
    case UserFileCase::truncated: placed.bytes = good.left(good.size() / 2 + 3); placed.markers = {"first-entry"}; break;
    case UserFileCase::wrongTypes: placed.bytes = store.wrongTypes; placed.markers = {"wrong-MARKER"}; break;
    case UserFileCase::oneBadEntry: placed.bytes = store.oneBadEntry; placed.markers = {"bad-MARKER"}; break;
    case UserFileCase::unknownKeys:
        placed.bytes = store.make({"first-entry", "second-entry"}, R"("futureKey": "unknown-MARKER")");
        placed.markers = {"\"futureKey\"", "unknown-MARKER"};
        break;
    case UserFileCase::oneMegabyte:
    case UserFileCase::fiftyMegabytes: {
        const QByteArray big = "big-MARKER" + QByteArray(c == UserFileCase::oneMegabyte ? 1'000'000 : 50'000'000, 'x');
        // First, so that a note's first line is the huge one.
        placed.bytes = store.make({big, "first-entry"}, {});
        placed.markers = {big};
        break;
    }
    case UserFileCase::manyEntries: {
        QList<QByteArray> texts;
        for (int i = 0; i < 1999; ++i)
            texts.append("entry-" + QByteArray::number(i));
        texts.append("last-MARKER");
        placed.bytes = store.make(texts, {});
        placed.markers = {"entry-0", "entry-1000", "last-MARKER"};
        break;
    }
    case UserFileCase::fifo:
        EXPECT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        placed.isFile = false;
        return placed;
    case UserFileCase::linkToZero:
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), target));
        placed.isFile = false;
        return placed;
    case UserFileCase::directory:
        EXPECT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
        placed.isFile = false;
        return placed;
    case UserFileCase::noAccess:
        placed.bytes = good;
        placed.markers = {"second-MARKER"};
        break;
    case UserFileCase::byteOrderMark:
        placed.bytes = "\xEF\xBB\xBF" + good;
        placed.markers = {"first-entry", "second-MARKER"};
        break;
    }
    QFile file(target);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(placed.bytes);
    file.close();
    if (c == UserFileCase::noAccess)
        ::chmod(QFile::encodeName(target).constData(), 0);
    return placed;
}

QByteArray userFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether `bytes` hold `marker` anywhere. Qt's search takes minutes for the 50 MB markers under the
// sanitizers; the standard library's finds each rare first byte and compares from there at memory
// speed.
bool userFileHolds(const QByteArray& bytes, const QByteArray& marker)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()))
               .find(std::string_view(marker.constData(), std::size_t(marker.size())))
           != std::string_view::npos;
}

// What kind of thing stands at `path`, without following a link.
mode_t userFileType(const QString& path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Places the case in the store's file, uses the store once and checks that the user's bytes are
// still there, in place or set aside under the name the log gives.
void userFilesCheck(UserFilesTest& t, const UserFileStore& store, UserFileCase c)
{
    const bool fileCase = c == UserFileCase::fifo || c == UserFileCase::linkToZero
                          || c == UserFileCase::directory || c == UserFileCase::noAccess;
    t.reset();
    const QString target = t.path(store);
    const UserFilePlaced placed = userFilePlace(store, c, target);
    const mode_t placedType = userFileType(target);

    store.useOnce(t);

    const QStringList setAside = t.aside(store);
    ASSERT_LE(setAside.size(), 1);
    // A file of mode 000 is read back once the test has let itself read it again.
    const auto bytesOf = [c](const QString& file) {
        if (c == UserFileCase::noAccess)
            ::chmod(QFile::encodeName(file).constData(), 0600);
        return userFileBytes(file);
    };
    if (store.byteForByte) {
        // Connect and disconnect give the user's file back exactly, or leave it alone.
        EXPECT_TRUE(setAside.isEmpty());
        EXPECT_EQ(userFileType(target), placedType);
        if (placed.isFile) {
            EXPECT_TRUE(bytesOf(target) == placed.bytes);
        }
        return;
    }
    // An editor's byte-order mark is read past, never a reason to set the file aside.
    EXPECT_FALSE(c == UserFileCase::byteOrderMark && !setAside.isEmpty());
    if (!setAside.isEmpty()) {
        const QString kept = QFileInfo(target).path() + QLatin1Char('/') + setAside.first();
        EXPECT_EQ(userFileType(kept), placedType);
        if (placed.isFile) {
            EXPECT_TRUE(bytesOf(kept) == placed.bytes) << "the set-aside file is not the user's";
        }
        EXPECT_TRUE(t.fakes.log().contains(QStringLiteral("kept it as ") + setAside.first()))
            << t.fakes.log().lines.join(QLatin1Char('\n')).left(2000).toStdString();
        return;
    }
    // Kept in place: every marker is still in the file the store wrote, or beside it.
    EXPECT_FALSE(fileCase && c != UserFileCase::noAccess) << "what stood in the file's place was not set aside";
    QByteArray now = bytesOf(target);
    if (!store.besideFolder.isEmpty()) {
        QDirIterator beside(t.home.path(store.besideFolder), QDir::Files);
        while (beside.hasNext())
            now += userFileBytes(beside.next());
    }
    for (const QByteArray& marker : placed.markers)
        EXPECT_TRUE(userFileHolds(now, marker)) << "lost: " << marker.left(40).constData();
}

TEST_F(UserFilesTest, BadContentsInEveryStoreLoseNothing)
{
    const UserFileCase cases[] = {
        UserFileCase::empty,       UserFileCase::truncated,      UserFileCase::wrongTypes,
        UserFileCase::oneBadEntry, UserFileCase::unknownKeys,    UserFileCase::oneMegabyte,
        UserFileCase::fiftyMegabytes, UserFileCase::manyEntries, UserFileCase::fifo,
        UserFileCase::linkToZero,  UserFileCase::directory,      UserFileCase::byteOrderMark,
    };
    for (const UserFileStore& store : userFileStores()) {
        for (const UserFileCase c : cases) {
            const bool fileCase = c == UserFileCase::fifo || c == UserFileCase::linkToZero
                                  || c == UserFileCase::directory;
            if (fileCase && !store.fileCases)
                continue;
            SCOPED_TRACE(std::string(store.name) + ", " + userFileCaseName(c));
            userFilesCheck(*this, store, c);
        }
    }
}

// A file the user keeps at 0640 for a backup user, and under a second name (a hard link): using
// the store leaves it with its mode, and both names on the one file with the bytes it wrote.
TEST_F(UserFilesTest, EveryStoreWritesTheFileAsTheUserKeepsIt)
{
    for (const UserFileStore& store : userFileStores()) {
        if (!store.fileCases)
            continue;
        SCOPED_TRACE(store.name);
        reset();
        const QString target = path(store);
        QDir().mkpath(QFileInfo(target).path());
        const QByteArray good = store.make({"first-entry", "second-MARKER"}, {});
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(good);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        const QString second = home.path("second-name");
        ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(second).constData()), 0);

        store.useOnce(*this);

        EXPECT_TRUE(aside(store).isEmpty());
        struct stat kept{};
        struct stat other{};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &kept), 0);
        ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &other), 0);
        EXPECT_EQ(kept.st_mode & 0777, 0640u);
        EXPECT_EQ(kept.st_ino, other.st_ino) << "the save split the file from its second name";
        const QByteArray now = userFileBytes(target);
        EXPECT_TRUE(now.contains("second-MARKER")) << now.left(200).constData();
        EXPECT_TRUE(userFileBytes(second) == now);
        if (store.byteForByte) {
            EXPECT_TRUE(now == good);
        } else {
            EXPECT_FALSE(now == good) << "the store did not save";
        }
    }
}

// A file of mode 000 in the store's place: root reads it whatever its mode, so the case runs as an
// ordinary user, for whom it cannot be read.
TEST_F(UserFilesTest, AFileThatCannotBeReadLosesNothing)
{
    QUORVELLE_AS_UNPRIVILEGED_USER();
    for (const UserFileStore& store : userFileStores()) {
        if (!store.fileCases)
            continue;
        SCOPED_TRACE(store.name);
        userFilesCheck(*this, store, UserFileCase::noAccess);
    }
}

} // namespace
