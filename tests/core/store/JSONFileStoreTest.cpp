#include "support/SmallFileSystem.h"
#include "support/TempHome.h"

#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/JsonDate.h>
#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace pellandrine;
using testing_support::TempHome;

namespace {

// A small record of the kind our files hold: a nested object, a list, a date and a path.
struct Note {
    QString title;
    QString path;
    QDateTime createdAt;
    QStringList tags;

    bool operator==(const Note&) const = default;

    QJsonValue toJson() const
    {
        return QJsonObject{{"title", title},
                           {"path", path},
                           {"createdAt", JsonDate::encode(createdAt)},
                           {"meta", QJsonObject{{"zeta", 1}, {"alpha", QJsonArray::fromStringList(tags)}}}};
    }

    static std::optional<Note> fromJson(const QJsonValue& json, QString* error)
    {
        const auto object = json.toObject();
        auto title = JsonFields::string(object, "title", error);
        auto path = JsonFields::string(object, "path", error);
        auto createdAt = JsonFields::date(object, "createdAt", error);
        if (!title || !path || !createdAt)
            return std::nullopt;
        QStringList tags;
        for (const auto& tag : object.value("meta").toObject().value("alpha").toArray())
            tags.append(tag.toString());
        return Note{*title, *path, *createdAt, tags};
    }
};

QByteArray readStored(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime kWhen(QDate(2026, 3, 4), QTime(5, 6, 7, 890), QTimeZone::utc());

class JSONFileStoreTest : public ::testing::Test {
protected:
    TempHome home;
    QString path(const QString& relative) const { return home.dataHome() + "/Pellandrine/" + relative; }
};

TEST_F(JSONFileStoreTest, MissingFileGivesDefaultAndCreatesNothing)
{
    JSONFileStore store(path("nested/notes.json"));
    int defaults = 0;
    auto loaded = store.load<QList<Note>>([&] {
        ++defaults;
        return QList<Note>{Note{"fallback", "", kWhen, {}}};
    });
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(loaded.value().first().title, "fallback");
    EXPECT_FALSE(QFileInfo::exists(path("nested")));
    EXPECT_FALSE(QFileInfo::exists(home.dataHome() + "/Pellandrine"));
}

TEST_F(JSONFileStoreTest, SaveCreatesFoldersPrivateAndRoundTripsWithoutFraction)
{
    JSONFileStore store(path("a/b/notes.json"));
    const QList<Note> notes{Note{"Plans", "/home/me/plans.txt", kWhen, {"x", "y"}}};
    ASSERT_FALSE(store.save(notes).has_value());

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path("a/b/notes.json")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(path("a/b")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto loaded = store.load<QList<Note>>([] { return QList<Note>{}; });
    ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
    QList<Note> expected = notes;
    expected.first().createdAt = kWhen.addMSecs(-890);
    EXPECT_EQ(loaded.value(), expected);
}

TEST_F(JSONFileStoreTest, BytesAreSortedEscapedPrettyAndStable)
{
    JSONFileStore store(path("notes.json"));
    const Note note{"a/b", "/tmp", kWhen, {"t"}};
    ASSERT_FALSE(store.save(note).has_value());
    const QByteArray first = readStored(store.url());
    ASSERT_FALSE(store.save(note).has_value());
    EXPECT_EQ(readStored(store.url()), first);

    const QByteArray golden = "{\n"
                              "    \"createdAt\": \"2026-03-04T05:06:07Z\",\n"
                              "    \"meta\": {\n"
                              "        \"alpha\": [\n"
                              "            \"t\"\n"
                              "        ],\n"
                              "        \"zeta\": 1\n"
                              "    },\n"
                              "    \"path\": \"\\/tmp\",\n"
                              "    \"title\": \"a\\/b\"\n"
                              "}\n";
    EXPECT_EQ(first, golden);
}

TEST_F(JSONFileStoreTest, OptionalValueStoresNull)
{
    JSONFileStore store(path("cache.json"));
    ASSERT_FALSE(store.save(std::optional<Note>()).has_value());
    EXPECT_EQ(readStored(store.url()), "null\n");
    auto loaded = store.load<std::optional<Note>>([] { return std::optional<Note>(Note{"x", "", kWhen, {}}); });
    ASSERT_TRUE(loaded.ok());
    EXPECT_FALSE(loaded.value().has_value());
}

struct BadFile {
    const char* name;
    QByteArray bytes;
    StoreError::Kind kind;
};

class JSONFileStoreBadInput : public JSONFileStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(JSONFileStoreBadInput, FailsWithoutCallingDefaultOrTouchingFile)
{
    const QString file = home.write(".local/share/Pellandrine/notes.json", GetParam().bytes);
    JSONFileStore store(file);
    bool defaultCalled = false;
    auto loaded = store.load<Note>([&] {
        defaultCalled = true;
        return Note{};
    });
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().kind, GetParam().kind);
    EXPECT_FALSE(defaultCalled);
    EXPECT_EQ(readStored(file), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JSONFileStoreBadInput,
    ::testing::Values(
        BadFile{"ZeroBytes", "", StoreError::Kind::Decode},
        BadFile{"NotJson", "this is not json", StoreError::Kind::Decode},
        BadFile{"TwoValues", "{} {}", StoreError::Kind::Decode},
        BadFile{"DateWithFraction",
                R"({"title":"t","path":"p","createdAt":"2026-03-04T05:06:07.5Z"})", StoreError::Kind::Decode},
        BadFile{"DateWithOffset",
                R"({"title":"t","path":"p","createdAt":"2026-03-04T05:06:07+01:00"})", StoreError::Kind::Decode},
        BadFile{"MissingKey", R"({"title":"t","createdAt":"2026-03-04T05:06:07Z"})", StoreError::Kind::Decode},
        BadFile{"WrongType", R"({"title":1,"path":"p","createdAt":"2026-03-04T05:06:07Z"})",
                StoreError::Kind::Decode}),
    [](const auto& info) { return std::string(info.param.name); });

// An editor's byte-order mark in front of a file is read past; anywhere else it is a fault.
TEST(JSONFileStoreDecodeTest, AByteOrderMarkInFrontIsReadPast)
{
    const struct {
        QByteArray bytes;
        bool reads;
    } table[] = {
        {"\xEF\xBB\xBF{\"a\": [1, \"b\"]}", true},
        {"{\"a\": [1, \"b\"]}", true},
        {"\xEF\xBB\xBF", false},
        {"\xEF\xBB{\"a\": [1, \"b\"]}", false},
        {" \xEF\xBB\xBF{\"a\": [1, \"b\"]}", false},
    };
    for (const auto& row : table) {
        const auto decoded = JSONFileStore::decode(row.bytes);
        ASSERT_EQ(decoded.ok(), row.reads) << row.bytes.toHex().constData();
        if (row.reads) {
            const QJsonArray a = decoded.value().toObject().value("a").toArray();
            ASSERT_EQ(a.size(), 2);
            EXPECT_EQ(a.at(1).toString(), QStringLiteral("b"));
        }
    }
}

TEST(JSONFileStoreDecodeTest, ErrorOffsetLiesWithinTheFile)
{
    // Files that end too soon fail where they end, not past it; others where the fault is.
    const struct {
        QByteArray bytes;
        qsizetype offset;
    } table[] = {
        {"{", 1},
        {"[1,", 3},
        {"{\"a\": [1, 2", 11},
        {"\"unterminated", 13},
        {"{\"a\": tru}", 10}, // where the parser noticed, after the bad word
        {"x", 0},
        // Counted in the file's bytes, the byte-order mark read past included.
        {"\xEF\xBB\xBF{", 4},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", 3},
    };
    for (const auto& row : table) {
        const auto decoded = JSONFileStore::decode(row.bytes);
        ASSERT_FALSE(decoded) << row.bytes.constData();
        const QString message = decoded.error().message;
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("at offset (\\d+)")).match(message);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(message);
        EXPECT_EQ(match.captured(1).toLongLong(), row.offset) << row.bytes.constData() << ": " << qPrintable(message);
    }
}

// Something other than a regular file in the file's place (a FIFO would block an open() for ever,
// waiting for a writer): a read error at once, which owners treat as any unreadable file.
TEST_F(JSONFileStoreTest, ANonRegularFileIsAReadErrorAtOnce)
{
    const QString fifo = path("fifo.json");
    const QString folder = path("folder.json");
    ASSERT_FALSE(makeFolder(folder).has_value());
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, folder, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(file.toStdString());
        bool defaultCalled = false;
        auto loaded = JSONFileStore(file).load<Note>([&] {
            defaultCalled = true;
            return Note{};
        });
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().kind, StoreError::Kind::Read);
        EXPECT_FALSE(defaultCalled);
    }
    // Moved aside like any unreadable file, and a save then writes a regular file in its place.
    QStringList logged;
    ASSERT_TRUE(setAsideUnreadable(fifo, "not a regular file", kWhen,
                                   [&](const QString& what, const QString&) { logged.append(what); }));
    ASSERT_FALSE(JSONFileStore(fifo).save(Note{"t", "p", kWhen, {}}).has_value());
    EXPECT_TRUE(QFileInfo(fifo).isFile());
    EXPECT_EQ(logged.size(), 1);
}

// Pictures and other files read whole are bounded: a file one byte over the limit is refused
// without being read into memory, one at the limit reads whole, and a limit far beyond the file
// (more than a byte array can hold) reads it too, since the buffer follows the file's size.
TEST_F(JSONFileStoreTest, ARegularFileReadIsBoundedByItsLimit)
{
    const QString file = home.write("picture.png", QByteArray(64, 'x'));
    const struct {
        qint64 limit;
        bool reads;
    } cases[] = {{64, true}, {63, false}, {0, false}, {qint64(1) << 40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const StoreResult<QByteArray> read = readRegularFile(file, c.limit);
        ASSERT_EQ(read.ok(), c.reads);
        if (c.reads)
            EXPECT_EQ(read.value(), QByteArray(64, 'x'));
        else
            EXPECT_TRUE(read.error().message.endsWith(QStringLiteral("larger than %1 bytes").arg(c.limit)))
                << qPrintable(read.error().message);
    }
    EXPECT_FALSE(readRegularFile(QStringLiteral("/dev/zero"), 64).ok());
}

TEST_F(JSONFileStoreTest, FolderThatCannotBeCreatedFailsAndLeavesPreviousFile)
{
    // A regular file sits where the folder should be.
    const QString blocker = home.write("blocker", "keep me");
    JSONFileStore store(blocker + "/sub/notes.json");
    auto error = store.save(Note{"t", "p", kWhen, {}});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, StoreError::Kind::CreateFolder);
    EXPECT_EQ(readStored(blocker), "keep me");
}

TEST_F(JSONFileStoreTest, UnencodableValueLeavesPreviousFile)
{
    JSONFileStore store(path("numbers.json"));
    ASSERT_FALSE(store.save(QJsonValue(QJsonArray{1, 2})).has_value());
    const QByteArray before = readStored(store.url());
    auto error = store.save(QJsonValue(QJsonArray{std::numeric_limits<double>::quiet_NaN()}));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, StoreError::Kind::Encode);
    EXPECT_EQ(readStored(store.url()), before);
}

TEST_F(JSONFileStoreTest, SetAsideMovesUnreadableFileAndLogs)
{
    const QString file = home.write("data/profiles.json", "{ broken");
    QStringList lines;
    const QDateTime now(QDate(2026, 12, 12), QTime(16, 30, 5), QTimeZone::utc());
    auto moved = setAsideUnreadable(file, "not valid JSON", now,
                                    [&](const QString& what, const QString& error) { lines << what + ": " + error; });
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, file + ".unreadable-20261212T163005Z");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(readStored(*moved), "{ broken");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("profiles.json.unreadable-20261212T163005Z"));
    EXPECT_TRUE(lines.first().endsWith("not valid JSON"));

    // A second failure in the same second keeps the first copy.
    home.write("data/profiles.json", "also broken");
    auto second = setAsideUnreadable(file, "again", now, {});
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, *moved);
    EXPECT_EQ(readStored(*moved), "{ broken");
}

TEST(JsonDateTest, StrictFormat)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"2026-12-12T16:30:05Z", true},  {"2026-12-12T16:30:05.000Z", false}, {"2026-12-12 16:30:05Z", false},
        {"2026-12-12T16:30:05", false},  {"2026-02-30T10:00:00Z", false},     {"2026-12-12T24:00:00Z", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonDate::decode(c.text).has_value(), c.valid) << c.text;
    const QDateTime local(QDate(2026, 6, 1), QTime(12, 0, 0, 999), QTimeZone(3600 * 2));
    EXPECT_EQ(JsonDate::encode(local), "2026-06-01T10:00:00Z");
}

} // namespace

namespace {

QByteArray atomicWriteRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every way a write can fail under the user's feet: the file keeps its bytes, no temporary file is
// left beside it, and the error names the file and the system's reason.
TEST(WriteFileAtomicallyTest, AFailedWriteLeavesTheFileAsItWas)
{
    using testing_support::SmallFileSystem;
    const struct {
        const char* name;
        std::function<void(SmallFileSystem&, const QString& path)> spoil;
        const char* reason;
    } cases[] = {
        {"full disk", [](SmallFileSystem& disk, const QString&) { disk.fill(); }, nullptr},
        {"read-only folder", [](SmallFileSystem& disk, const QString&) { disk.makeReadOnly(); }, nullptr},
        {"read-only file",
         [](SmallFileSystem&, const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0400); },
         "the file is read-only"},
    };
    const QByteArray before = "{\n    \"kept\": true\n}\n";
    // Larger than what is left on the disk and than any one write of the system's buffers.
    const QByteArray after(256 * 1024, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        SmallFileSystem disk(home.root() + "/disk");
        const QString path = disk.folder() + "/Pellandrine/profiles.json";
        ASSERT_EQ(makeFolder(QFileInfo(path).path()), std::nullopt);
        ASSERT_EQ(writeFileAtomically(path, before), std::nullopt);
        c.spoil(disk, path);

        const auto error = writeFileAtomically(path, after);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->message.startsWith(path + ": ")) << error->message.toStdString();
        if (c.reason) {
            EXPECT_TRUE(error->message.endsWith(c.reason)) << error->message.toStdString();
        }
        EXPECT_EQ(atomicWriteRead(path), before);
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"profiles.json"});

        // Once there is room (or the folder is writable again) the same write goes through.
        disk.makeRoom();
        disk.makeWritable();
        ::chmod(QFile::encodeName(path).constData(), 0600);
        EXPECT_EQ(writeFileAtomically(path, after), std::nullopt);
        EXPECT_EQ(atomicWriteRead(path), after);
    }
}

// A file kept behind a link (a dotfiles repository) stays a link: its target gets the bytes, a
// new one with the mode asked for from the first byte on.
TEST(WriteFileAtomicallyTest, ALinkKeepsPointingAtTheFileItNames)
{
    TempHome home;
    const QString target = home.path("dotfiles/settings.json");
    QDir().mkpath(QFileInfo(target).path());
    const QString link = home.path(".claude/settings.json");
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(writeFileAtomically(link, "{\"a\": 1}\n", 0640), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(atomicWriteRead(target), "{\"a\": 1}\n");
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A save keeps the file as the user keeps it: its mode and its every name; a folder or file the
// user made read-only is refused, even to root, and left exactly as it was.
TEST(WriteFileAtomicallyTest, ASaveKeepsTheFileAsTheUserKeepsIt)
{
    const QByteArray before = "{\n    \"kept\": true\n}\n";
    const QByteArray after = "{\n    \"saved\": 2\n}\n";
    const struct {
        const char* name;
        // Prepares `file` (under `folder`); the other name it has, if any.
        std::function<QString(const QString& folder, const QString& file)> place;
        const char* refusal; // the error's end, or nothing when the save goes through
        unsigned modeAfter;
    } cases[] = {
        {"a new file", [](const QString&, const QString&) { return QString(); }, nullptr, 0600},
        {"a file at 0640",
         [&](const QString&, const QString& file) {
             ::chmod(QFile::encodeName(file).constData(), 0640);
             return QString();
         },
         nullptr, 0640},
        {"a file at 0644 behind a link into a dotfiles folder",
         [&](const QString& folder, const QString& file) {
             const QString target = folder + "/../dotfiles/settings.json";
             QDir().mkpath(folder + "/../dotfiles");
             QFile::rename(file, target);
             ::chmod(QFile::encodeName(target).constData(), 0644);
             QFile::link(target, file);
             return target;
         },
         nullptr, 0644},
        {"a file with a second name",
         [&](const QString& folder, const QString& file) {
             const QString other = folder + "/../backup-of-settings.json";
             ::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData());
             return other;
         },
         nullptr, 0600},
        {"a folder the user made read-only",
         [](const QString& folder, const QString&) {
             ::chmod(QFile::encodeName(folder).constData(), 0500);
             return QString();
         },
         "the folder is read-only", 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString folder = home.path("config/Pellandrine");
        const QString file = folder + "/settings.json";
        ASSERT_EQ(makeFolder(folder), std::nullopt);
        const bool isNew = QByteArray(c.name) == "a new file";
        if (!isNew) {
            ASSERT_EQ(writeFileAtomically(file, before), std::nullopt);
        }
        const QString other = c.place(folder, file);
        struct stat folderBefore{};
        ::stat(QFile::encodeName(folder).constData(), &folderBefore);

        const auto error = writeFileAtomically(file, after);
        if (c.refusal) {
            ASSERT_TRUE(error.has_value());
            EXPECT_TRUE(error->message.endsWith(c.refusal)) << qPrintable(error->message);
            EXPECT_EQ(atomicWriteRead(file), before);
        } else {
            ASSERT_EQ(error, std::nullopt) << qPrintable(error->message);
            EXPECT_EQ(atomicWriteRead(file), after);
        }
        struct stat info{};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.modeAfter);
        if (!other.isEmpty()) {
            // Still one file under both names, holding what was saved.
            struct stat otherInfo{};
            ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &otherInfo), 0);
            EXPECT_EQ(otherInfo.st_ino, info.st_ino);
            EXPECT_EQ(atomicWriteRead(other), after);
        }
        struct stat folderAfter{};
        ::stat(QFile::encodeName(folder).constData(), &folderAfter);
        EXPECT_EQ(folderAfter.st_mode, folderBefore.st_mode);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"settings.json"});
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

// A hard-linked file on a full disk: the save fails before the first byte changes, under both names.
TEST(WriteFileAtomicallyTest, AHardLinkOnAFullDiskKeepsItsBytes)
{
    using testing_support::SmallFileSystem;
    TempHome home;
    SmallFileSystem disk(home.root() + "/disk");
    const QString file = disk.folder() + "/notes.json";
    const QString other = disk.folder() + "/notes-backup.json";
    const QByteArray before = "{\"kept\": true}\n";
    ASSERT_EQ(writeFileAtomically(file, before), std::nullopt);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    disk.fill();
    const auto error = writeFileAtomically(file, QByteArray(256 * 1024, 'n'));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(atomicWriteRead(file), before);
    EXPECT_EQ(atomicWriteRead(other), before);
    disk.makeRoom();
    EXPECT_EQ(writeFileAtomically(file, "{}\n"), std::nullopt);
    EXPECT_EQ(atomicWriteRead(other), "{}\n");
}

// A kill during a save through a link leaves the copy beside the link's target: it goes at the
// next start too, and only the copies of that target there (the dotfiles folder is the user's).
TEST(AtomicWriteLeftoversTest, ALinksTargetFolderLosesOnlyItsFilesCopies)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a shared folder" : "a folder of ours");
        TempHome home;
        const QString folder = home.path("data");
        const QString dotfiles = home.path("dotfiles");
        const QString target = home.write("dotfiles/clip-library.json", "{}");
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::link("../dotfiles/clip-library.json", folder + "/library.json"));
        const QStringList theirs = {".clip-library.json.backup", ".other.json.quorvelle-save-Ab12Cd",
                                    "clip-library.json.quorvelle-save-Ab12Cd"};
        for (const QString& name : theirs)
            home.write("dotfiles/" + name, "the user's");
        home.write("dotfiles/.clip-library.json.quorvelle-save-Ab12Cd", QByteArray(4096, 'x'));

        const QStringList removed
            = clearAtomicWriteLeftovers(folder, shared ? QStringList{"library.json"} : QStringList{});
        EXPECT_EQ(removed, QStringList{dotfiles + "/.clip-library.json.quorvelle-save-Ab12Cd"});
        EXPECT_FALSE(QFileInfo::exists(dotfiles + "/.clip-library.json.quorvelle-save-Ab12Cd"));
        for (const QString& name : theirs)
            EXPECT_EQ(atomicWriteRead(dotfiles + "/" + name), "the user's") << qPrintable(name);
        EXPECT_EQ(atomicWriteRead(target), "{}");
        EXPECT_TRUE(QFileInfo(folder + "/library.json").isSymLink());
    }
}

// What a save cut short by a kill leaves beside its file goes at the next start; anything else in
// the folder stays, however much its name looks like one.
TEST(AtomicWriteLeftoversTest, OnlyOurOwnTemporaryFilesGo)
{
    const struct {
        const char* name;
        bool link = false;
        bool folder = false;
        // Removed in a folder only we write (no names given), and in one shared with others where
        // only "library.json" is ours.
        bool goesFromOurs;
        bool goesFromShared;
    } cases[] = {
        {".library.json.quorvelle-save-Xa3k9Q", false, false, true, true},
        {".4f0c.png.quorvelle-save-000000", false, false, true, false},
        {".profiles.json.quorvelle-save-abcdef", false, false, true, false},
        // The user's own files that look like a temporary copy: a backup's name has six letters.
        {".library.json.backup", false, false, false, false},
        {".settings.json.backup", false, false, false, false},
        {".QuickNote.txt.backup", false, false, false, false},
        {".library.json.Xa3k9Q", false, false, false, false},
        {"library.json", false, false, false, false},
        {"library.json.quorvelle-save-Xa3k9Q", false, false, false, false},
        {".library.json.quorvelle-save-Xa3k9", false, false, false, false},
        {".library.json.quorvelle-save-Xa3k9QZ", false, false, false, false},
        {".library.json.quorvelle-save-Xa-k9Q", false, false, false, false},
        {".library.json.quorvelle-saveXa3k9Q", false, false, false, false},
        {".library.json.Quorvelle-Save-Xa3k9Q", false, false, false, false},
        {".library.json.swp", false, false, false, false},
        {"..quorvelle-save-Xa3k9Q", false, false, false, false},
        {".library.json.quorvelle-save-Lk3k9Q", true, false, false, false},
        {".library.json.quorvelle-save-Dr3k9Q", false, true, false, false},
    };
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a shared folder" : "a folder of ours");
        TempHome home;
        const QString folder = home.path("data");
        const QString elsewhere = home.write("elsewhere/keep.txt", "the user's");
        for (const auto& c : cases) {
            if (c.link)
                ASSERT_TRUE(QFile::link(elsewhere, folder + "/" + c.name));
            else if (c.folder)
                ASSERT_TRUE(QDir().mkpath(folder + "/" + c.name));
            else
                home.write(QStringLiteral("data/") + c.name, QByteArray(4096, 'x'));
        }
        const QStringList removed
            = clearAtomicWriteLeftovers(folder, shared ? QStringList{"library.json"} : QStringList{});
        for (const auto& c : cases) {
            const bool goes = shared ? c.goesFromShared : c.goesFromOurs;
            EXPECT_EQ(QFileInfo(folder + "/" + c.name).exists() || QFileInfo(folder + "/" + c.name).isSymLink(), !goes)
                << c.name;
            EXPECT_EQ(removed.contains(c.name), goes) << c.name;
        }
        EXPECT_EQ(atomicWriteRead(elsewhere), "the user's");
    }
}

} // namespace
