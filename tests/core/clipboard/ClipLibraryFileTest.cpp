/*
 * Checks how the clipboard library goes to disk and comes back. One small library serves as the
 * model: it is compared with its exact bytes, then bent as JSON into older, newer and damaged
 * files that are written straight to the path the store reads. Two readers are held to account,
 * the strict load through the store, which refuses a file with a damaged clip, and the walk that
 * reads clip by clip, cuts the history and moves long texts into files of their own. The later
 * tests compare the walk with the whole read and with trimming in memory.
 */
#include "ClipFixtures.h"
#include "support/TempHome.h"

#include <PellandrineCore/clipboard/ClipFiles.h>
#include <PellandrineCore/clipboard/ClipboardLibrary.h>
#include <PellandrineCore/clipboard/ClipboardLibraryFile.h>
#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/JsonDate.h>
#include <PellandrineCore/store/JsonFields.h>
#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace pellandrine;
using namespace clip_fixtures;
using testing_support::TempHome;

namespace {

// This one sorts before kCafe (0f before 1a), and the expected bytes depend on that: a clip's
// collections are a set without an order of its own, so the writer has to sort them.
const QUuid kFileWork(QStringLiteral("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9"));
const QUuid kCafe(QStringLiteral("1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d"));

// A file that cannot be opened reads as empty bytes, the same as an empty file, so compare the
// result with something that is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts raw bytes in place without going through the store, which lets a test plant content that
// the store would not write. The file closes when the function returns, so the bytes are out
// before a reader opens it.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    // A result that converts to true means the folder could not be made.
    if (makeFolder(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One clip of each kind that carries optional fields differently, and two collections.
ClipboardLibrary smallLibrary()
{
    ClipItem note;
    note.id = QUuid(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001"));
    note.kind = ClipKind::text;
    note.text = QStringLiteral("naïve café ✓ /tmp/x\n\tsecond line");
    note.sourceBundleID = QStringLiteral("org.gnome.TextEditor");
    note.createdAt = QDateTime(QDate(2026, 5, 1), QTime(11, 59, 30), QTimeZone::utc());
    note.isPinned = true;
    // Given in the opposite order to the sorted one on disk, so the byte comparison fails if the
    // writer stops sorting.
    note.collectionIDs = {kCafe, kFileWork};

    ClipItem address;
    address.id = QUuid(QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002"));
    address.kind = ClipKind::link;
    address.text = QStringLiteral("https://example.com/a?b=1");
    address.sourceBundleID = QStringLiteral("org.mozilla.firefox");
    address.createdAt = QDateTime(QDate(2026, 5, 1), QTime(11, 0, 0), QTimeZone::utc());

    // Neither text nor source is set here, so the expected bytes for this clip have no "text" and
    // no "sourceBundleID" key, rather than null ones.
    ClipItem picture;
    picture.id = QUuid(QStringLiteral("cccccccc-0000-4000-8000-000000000003"));
    picture.kind = ClipKind::image;
    picture.imageFileName = QStringLiteral("5d41402abc4b2a76b9719d911017c592.png");
    picture.createdAt = QDateTime(QDate(2026, 4, 30), QTime(23, 5, 9), QTimeZone::utc());

    return ClipboardLibrary{{note, address, picture},
                            {ClipCollection{kFileWork, QStringLiteral("Work / Ideas")}, ClipCollection{kCafe, QStringLiteral("Café")}}};
}

// The exact bytes of smallLibrary() on disk: sorted keys with "collections" first, upper-case
// UUIDs, collection identifiers sorted, whole-second UTC dates, "/" escaped, no absent field
// written, UTF-8 text as it is.
const char kGolden[] = R"({
    "collections": [
        {
            "id": "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9",
            "name": "Work \/ Ideas"
        },
        {
            "id": "1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D",
            "name": "Café"
        }
    ],
    "items": [
        {
            "collectionIDs": [
                "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9",
                "1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D"
            ],
            "createdAt": "2026-05-01T11:59:30Z",
            "id": "AAAAAAAA-0000-4000-8000-000000000001",
            "isPinned": true,
            "kind": "text",
            "sourceBundleID": "org.gnome.TextEditor",
            "text": "naïve café ✓ \/tmp\/x\n\tsecond line"
        },
        {
            "collectionIDs": [
            ],
            "createdAt": "2026-05-01T11:00:00Z",
            "id": "BBBBBBBB-0000-4000-8000-000000000002",
            "isPinned": false,
            "kind": "link",
            "sourceBundleID": "org.mozilla.firefox",
            "text": "https:\/\/example.com\/a?b=1"
        },
        {
            "collectionIDs": [
            ],
            "createdAt": "2026-04-30T23:05:09Z",
            "id": "CCCCCCCC-0000-4000-8000-000000000003",
            "imageFileName": "5d41402abc4b2a76b9719d911017c592.png",
            "isPinned": false,
            "kind": "image"
        }
    ]
}
)";

// Each test gets a new fixture object and with it its own home. Members are initialised in the
// order they are declared: the path is built from the home and the store from the path, so they
// must not be reordered.
class ClipLibraryFileTest : public ::testing::Test {
protected:
    TempHome home;
    QString path = home.dataHome() + QStringLiteral("/Pellandrine/") + ClipboardLibrary::relativeFilePath();
    JSONFileStore store{path};

    // The lambda supplies the library for a path that has no file yet. It does not stand in for a
    // file that fails to decode; that comes back as an error.
    StoreResult<ClipboardLibrary> load() const
    {
        return store.load<ClipboardLibrary>([] { return ClipboardLibrary{}; });
    }
};

TEST_F(ClipLibraryFileTest, SavesTheExactBytesAndLoadsThemBack)
{
    const ClipboardLibrary library = smallLibrary();
    // save() returns something that is true on failure, hence ASSERT_FALSE for a save that worked.
    ASSERT_FALSE(store.save(library));
    EXPECT_EQ(readAll(path), QByteArray(kGolden));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Pellandrine/Clipboard/library.json")));

    auto loaded = load();
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
    EXPECT_EQ(loaded.value(), library);
}

// Loading must not create the file as a side effect: a first start without any file is a normal
// state, and the path is still empty afterwards.
TEST_F(ClipLibraryFileTest, MissingFileIsTheEmptyLibrary)
{
    auto loaded = load();
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value(), ClipboardLibrary{});
    EXPECT_FALSE(QFile::exists(path));
}

// The part below a second is cut, not rounded: 10:00:00.999 comes back as 10:00:00 and not as
// 10:00:01. A clip with milliseconds is therefore not equal to itself after a round trip, which is
// why tests comparing whole libraries use whole seconds.
TEST_F(ClipLibraryFileTest, FractionOfASecondIsDroppedOnSave)
{
    ClipboardLibrary library;
    ClipItem item = text(QStringLiteral("hello"));
    item.createdAt = QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0, 999), QTimeZone::utc());
    library.items.append(item);
    ASSERT_FALSE(store.save(library));

    auto loaded = load();
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().items.first().createdAt, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0), QTimeZone::utc()));
}

// A valid file as JSON, for the cases below to bend.
QJsonObject validObject()
{
    // Made by the writer itself, so each case starts from what a save would hold and differs only
    // in what it changes.
    return smallLibrary().toJson().toObject();
}

// Returns a copy of the library with one clip changed. Qt's JSON containers hand out values, not
// references into the parent, so the changed clip has to be put back into the array and the array
// back into the object; without either step the change would be lost. The index must exist.
QJsonObject withClip(QJsonObject library, int index, const std::function<void(QJsonObject&)>& change)
{
    QJsonArray items = library.value(QStringLiteral("items")).toArray();
    QJsonObject item = items.at(index).toObject();
    change(item);
    items.replace(index, item);
    library.insert(QStringLiteral("items"), items);
    return library;
}

TEST_F(ClipLibraryFileTest, ReadsWhatOlderOrNewerWritersLeave)
{
    // "text": null, an unknown key, lower-case UUIDs, a repeated collection identifier.
    QJsonObject object = withClip(validObject(), 0, [](QJsonObject& clip) {
        // A null text has to read like a missing key, as no text at all, and not as an empty
        // string.
        clip.insert(QStringLiteral("text"), QJsonValue::Null);
        clip.insert(QStringLiteral("pasteCount"), 3);
        clip.insert(QStringLiteral("id"), QStringLiteral("aaaaaaaa-0000-4000-8000-00000000000a"));
        clip.insert(QStringLiteral("collectionIDs"),
                    QJsonArray{QStringLiteral("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9"),
                               QStringLiteral("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9")});
    });
    ASSERT_TRUE(writeAll(path, QJsonDocument(object).toJson()));

    auto loaded = load();
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
    // A reference into the loaded result, which has to stay alive and unchanged until the last use
    // below.
    const ClipItem& clip = loaded.value().items.first();
    EXPECT_FALSE(clip.text.has_value());
    EXPECT_EQ(clip.id, QUuid(QStringLiteral("AAAAAAAA-0000-4000-8000-00000000000A")));
    // The two spellings name the same UUID, so the set ends up with one member.
    EXPECT_EQ(clip.collectionIDs, QSet<QUuid>{kFileWork});

    // The unknown key goes back into the next save with the clip.
    ASSERT_FALSE(store.save(loaded.value()));
    // The match covers the position too: keys are sorted, so the unknown one lands between "kind"
    // and "sourceBundleID" instead of being tacked on at the end.
    EXPECT_TRUE(readAll(path).contains("\"pasteCount\": 3,\n            \"sourceBundleID\""));
}

TEST_F(ClipLibraryFileTest, KeysANewerVersionWroteSurviveASaveAtEveryLevel)
{
    // Unknown keys are planted at three depths: "ocr" in a clip, "version" in the library and
    // "colour" in a collection. The nested object also shows that a value is kept whole, whatever
    // its type.
    QJsonObject object = withClip(validObject(), 1, [](QJsonObject& clip) {
        clip.insert(QStringLiteral("ocr"), QJsonObject{{QStringLiteral("lang"), QStringLiteral("de")}});
    });
    object.insert(QStringLiteral("version"), 2);
    QJsonArray collections = object.value(QStringLiteral("collections")).toArray();
    QJsonObject first = collections.at(0).toObject();
    first.insert(QStringLiteral("colour"), QStringLiteral("#FF8800"));
    collections.replace(0, first);
    object.insert(QStringLiteral("collections"), collections);
    ASSERT_TRUE(writeAll(path, QJsonDocument(object).toJson()));

    auto loaded = load();
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
    ClipboardLibrary library = loaded.value();
    // A copy of the same content folds into the old clip and keeps what the newer version knew of it.
    ClipItem again = library.items.at(1);
    again.id = QUuid::createUuid();
    // Cleared so that the new copy brings no "ocr" of its own; if the key is in the saved file, it
    // came from the clip already there.
    again.unknownKeys = {};
    again.createdAt = again.createdAt.addSecs(3600);
    // Content that matches an existing clip makes no second entry. The old clip moves to the
    // front, keeps its identifier and unknown keys, and takes the new date.
    library.insert(again, 300);
    ASSERT_FALSE(store.save(library));

    const QJsonObject saved = QJsonDocument::fromJson(readAll(path)).object();
    EXPECT_EQ(saved.value(QStringLiteral("version")), QJsonValue(2));
    EXPECT_EQ(saved.value(QStringLiteral("collections")).toArray().at(0).toObject().value(QStringLiteral("colour")),
              QJsonValue(QStringLiteral("#FF8800")));
    const QJsonObject folded = saved.value(QStringLiteral("items")).toArray().at(0).toObject();
    // The old identifier must win over the random one given to the copy.
    EXPECT_EQ(folded.value(QStringLiteral("id")), object.value(QStringLiteral("items")).toArray().at(1).toObject().value(QStringLiteral("id")));
    EXPECT_EQ(folded.value(QStringLiteral("ocr")), QJsonValue(QJsonObject{{QStringLiteral("lang"), QStringLiteral("de")}}));
    // What this version knows is written as it writes it; nothing else changed.
    QJsonObject expected = object;
    // Repeats the fold by hand on the JSON: the clip at index 1 is taken out, dated 12:00:00
    // (11:00:00 plus 3600 seconds) and put first. Comparing the whole object then also catches a
    // change in any other clip, collection or key.
    QJsonArray items = expected.value(QStringLiteral("items")).toArray();
    const QJsonValue moved = items.takeAt(1);
    QJsonObject movedClip = moved.toObject();
    movedClip.insert(QStringLiteral("createdAt"), JsonDate::encode(again.createdAt));
    items.prepend(movedClip);
    expected.insert(QStringLiteral("items"), items);
    EXPECT_EQ(saved, expected);
}

// A file clip keeps each path whole: a name with a line feed is one file from the save to the load,
// and never the same content as the two files its lines would name. A file written before the
// paths were kept apart is read by its lines, as it was written.
TEST_F(ClipLibraryFileTest, FileClipsKeepEachPathWholeAndOlderFilesAreReadByLine)
{
    // One file name with a line feed in it. Split by lines it would name two files, which are
    // exactly the two paths of the second clip below.
    const QString hostile = QStringLiteral("/home/ana/x\n/home/ana/.ssh/id_rsa");
    ClipItem one = clip(ClipKind::file, std::nullopt, 10);
    one.filePaths = {hostile};
    one.text = ClipItem::filesText(one.filePaths);
    ClipItem two = clip(ClipKind::file, std::nullopt, 20);
    two.filePaths = {QStringLiteral("/home/ana/x"), QStringLiteral("/home/ana/.ssh/id_rsa")};
    two.text = ClipItem::filesText(two.filePaths);
    // Joined into text the two clips look identical, so content has to be compared by the list of
    // paths. If the text decided, the insert below would fold them into one clip and a file would
    // be lost.
    EXPECT_EQ(one.text, two.text);
    EXPECT_FALSE(one.hasSameContent(two));
    EXPECT_NE(one.contentKey(), two.contentKey());
    ClipboardLibrary library{{one}, {}};
    library.insert(two, 300);
    ASSERT_EQ(library.items.size(), 2);

    ASSERT_FALSE(store.save(library));
    const QJsonObject saved = QJsonDocument::fromJson(readAll(path)).object();
    // The insert put the second clip in front, so the first one is now at index 1. Its list holds
    // one entry, with the line feed inside it.
    EXPECT_EQ(saved.value("items").toArray().at(1).toObject().value("filePaths"), QJsonArray{hostile});
    auto loaded = load();
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
    EXPECT_EQ(loaded.value(), library);

    // This clip has no "filePaths" key, so its text is split by line. The four pieces are
    // "/a/one.txt", an empty one, "/b/two/" and another empty one; the empty ones are skipped and
    // the trailing slash stays.
    QJsonObject older = withClip(validObject(), 0, [](QJsonObject& c) {
        c.insert(QStringLiteral("kind"), QStringLiteral("file"));
        c.insert(QStringLiteral("text"), QStringLiteral("/a/one.txt\n\n/b/two/\n"));
    });
    ASSERT_TRUE(writeAll(path, QJsonDocument(older).toJson()));
    loaded = load();
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
    EXPECT_EQ(loaded.value().items.first().filePaths, QStringList({"/a/one.txt", "/b/two/"}));
    // Its paths are written beside the text at the next save.
    ASSERT_FALSE(store.save(loaded.value()));
    EXPECT_TRUE(readAll(path).contains("\"filePaths\": [\n                \"\\/a\\/one.txt\",\n"));
}

// A name that is not UTF-8 keeps its bytes from the save to the load, beside its U+FFFD look-alike,
// which stays another file. Every reader still finds text under "filePaths"; where that text was
// changed by someone who knew only it, the text is what counts.
TEST_F(ClipLibraryFileTest, FileClipsKeepTheBytesOfNamesThatAreNotUtf8)
{
    // The byte E4 followed by "s" is not valid UTF-8. A hex escape in C++ takes every hex digit
    // that follows, so these literals only work because "s" is not one; a name going on with a to
    // f would need the literal split.
    const QString odd = PathBytes::decode("/tmp/Pr\xE4sentation.txt");
    const QString lookAlike = QString::fromUtf8("/tmp/Pr\xEF\xBF\xBDsentation.txt");
    ClipItem exact = clip(ClipKind::file, std::nullopt, 10);
    exact.filePaths = {QStringLiteral("/tmp/a b"), odd};
    exact.text = ClipItem::filesText(exact.filePaths);
    ClipItem other = clip(ClipKind::file, std::nullopt, 20);
    other.filePaths = {QStringLiteral("/tmp/a b"), lookAlike};
    other.text = ClipItem::filesText(other.filePaths);
    // As text both show U+FFFD in that place, so only the paths themselves tell the clips apart.
    EXPECT_EQ(exact.text, other.text);
    EXPECT_FALSE(exact.hasSameContent(other));
    ClipboardLibrary library{{exact}, {}};
    library.insert(other, 300);
    ASSERT_EQ(library.items.size(), 2);

    ASSERT_FALSE(store.save(library));
    const QJsonArray items = QJsonDocument::fromJson(readAll(path)).object().value("items").toArray();
    const QJsonObject savedExact = items.at(1).toObject();
    // The readable list carries the replacement character, which is all that JSON text can show of
    // the odd byte.
    EXPECT_EQ(savedExact.value("filePaths"), (QJsonArray{"/tmp/a b", lookAlike}));
    // The second list holds the real bytes in percent form: the space becomes %20 and the byte E4
    // becomes %E4. It covers every path of the clip, not just the odd one, so the two lists can be
    // matched entry by entry.
    EXPECT_EQ(savedExact.value("exactFilePaths"), (QJsonArray{"/tmp/a%20b", "/tmp/Pr%E4sentation.txt"}));
    // U+FFFD is itself valid UTF-8, so the look-alike loses nothing in the readable list and needs
    // no second one.
    EXPECT_FALSE(items.at(0).toObject().contains("exactFilePaths"));
    auto loaded = load();
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
    EXPECT_EQ(loaded.value(), library);
    EXPECT_EQ(PathBytes::encode(loaded.value().items.at(1).filePaths.at(1)), "/tmp/Pr\xE4sentation.txt");

    // Cases where the exact list can't be relied on: it disagrees with the readable paths, has a
    // different length (one entry against two), holds numbers, or contains a NUL, which no path
    // can have. In each of them the readable list is used and the load still succeeds; a bad exact
    // list is ignored rather than treated as damage.
    const struct {
        const char* name;
        QJsonValue filePaths;
        QJsonValue exactFilePaths;
        QStringList loaded;
    } edits[] = {
        {"the text edited", QJsonArray{"/tmp/a b", "/tmp/other"}, QJsonArray{"/tmp/a%20b", "/tmp/Pr%E4sentation.txt"},
         {"/tmp/a b", "/tmp/other"}},
        {"a path fewer", QJsonArray{"/tmp/a b", lookAlike}, QJsonArray{"/tmp/Pr%E4sentation.txt"},
         {"/tmp/a b", lookAlike}},
        {"not strings", QJsonArray{"/tmp/a b", lookAlike}, QJsonArray{1, 2}, {"/tmp/a b", lookAlike}},
        {"a NUL", QJsonArray{"/tmp/a b", lookAlike}, QJsonArray{"/tmp/a%20b", "/tmp/Pr%00%E4"},
         {"/tmp/a b", lookAlike}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        // The clip's two-line text is left in place, so the result also shows that "filePaths"
        // outranks the lines of the text when both are there.
        QJsonObject edited = withClip(validObject(), 0, [&](QJsonObject& c) {
            c.insert(QStringLiteral("kind"), QStringLiteral("file"));
            c.insert(QStringLiteral("filePaths"), e.filePaths);
            c.insert(QStringLiteral("exactFilePaths"), e.exactFilePaths);
        });
        ASSERT_TRUE(writeAll(path, QJsonDocument(edited).toJson()));
        loaded = load();
        ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
        EXPECT_EQ(loaded.value().items.first().filePaths, e.loaded);
    }
}

// Holds a function instead of the finished JSON, so the value is built when the test runs and not
// when the parameters are listed.
struct BadLibrary {
    const char* name;
    std::function<QJsonValue()> make;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class ClipLibraryBadFile : public ClipLibraryFileTest, public ::testing::WithParamInterface<BadLibrary> {};

// The strict load gives back no part of a library, not even when a single clip is wrong. The bytes
// on disk must stay as they were, so that what can still be read is not overwritten.
TEST_P(ClipLibraryBadFile, FailsAsAWholeAndLeavesTheFileAlone)
{
    const QJsonValue json = GetParam().make();
    // A JSON document has an object or an array at its root, so those are the two forms a case may
    // return. Any other value would end up as an empty array here.
    const QByteArray bytes = json.isObject() ? QJsonDocument(json.toObject()).toJson()
                                             : QJsonDocument(json.toArray()).toJson();
    ASSERT_TRUE(writeAll(path, bytes));

    auto loaded = load();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().kind, StoreError::Kind::Decode);
    EXPECT_FALSE(loaded.error().describe().isEmpty());
    EXPECT_EQ(readAll(path), bytes);
}

// The walk that reads the file clip by clip holds every file to the rules of the whole read that
// leaves a damaged clip out: the same library, the same clips left out, or a failure as a whole.
TEST_P(ClipLibraryBadFile, TheWalkReadsWhatTheWholeReadReads)
{
    const QJsonValue json = GetParam().make();
    const QByteArray bytes = json.isObject() ? QJsonDocument(json.toObject()).toJson()
                                             : QJsonDocument(json.toArray()).toJson();
    ASSERT_TRUE(writeAll(path, bytes));
    QString why;
    QStringList dropped;
    // Reads the same JSON in memory in the tolerant way, collecting in the last argument the clips
    // it had to leave out. This is the reference for the walk; it yields no library where the
    // damage is not confined to a clip.
    const std::optional<ClipboardLibrary> whole = ClipboardLibrary::fromJson(json, &why, &dropped);
    // The model has three clips, so a limit of 2000 cuts nothing, and a bound of 1 GiB is far
    // above the file. Any difference from the whole read therefore comes from the decoding.
    const ClipboardLibraryFile::Read walked = ClipboardLibraryFile::read(path, home.path("texts"), 2000, qint64(1) << 30);
    ASSERT_EQ(walked.library.has_value(), whole.has_value()) << qPrintable(walked.error);
    EXPECT_EQ(walked.library, whole);
    EXPECT_EQ(walked.dropped, dropped);
    // The error text is set exactly when there is no library. Clips left out are reported in the
    // dropped list and do not count as an error.
    EXPECT_EQ(walked.error.isEmpty(), whole.has_value());
    EXPECT_FALSE(walked.tooLarge);
    EXPECT_EQ(readAll(path), bytes);
}

// Wraps the changed library as the QJsonValue that a case has to return.
QJsonValue clipChange(int index, const std::function<void(QJsonObject&)>& change)
{
    return withClip(validObject(), index, change);
}

// Removes a key of the library itself, not of a clip.
QJsonValue without(const QString& key)
{
    QJsonObject object = validObject();
    object.remove(key);
    return object;
}

// Each case breaks one rule in an otherwise valid library. Both tests above run over this list, so
// a new entry is checked against the strict load and the walk alike. The first member becomes part
// of the test's name, which GoogleTest wants unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClipLibraryBadFile,
    ::testing::Values(
        BadLibrary{"NoIsPinned", [] { return clipChange(1, [](QJsonObject& c) { c.remove("isPinned"); }); }},
        BadLibrary{"NoCollectionIDs", [] { return clipChange(1, [](QJsonObject& c) { c.remove("collectionIDs"); }); }},
        BadLibrary{"NoCreatedAt", [] { return clipChange(0, [](QJsonObject& c) { c.remove("createdAt"); }); }},
        BadLibrary{"NoKind", [] { return clipChange(2, [](QJsonObject& c) { c.remove("kind"); }); }},
        BadLibrary{"UpperCaseKind", [] { return clipChange(0, [](QJsonObject& c) { c.insert("kind", "TEXT"); }); }},
        BadLibrary{"UnknownKind", [] { return clipChange(0, [](QJsonObject& c) { c.insert("kind", "snippet"); }); }},
        BadLibrary{"ClipIdNotUuid", [] { return clipChange(0, [](QJsonObject& c) { c.insert("id", "clip-1"); }); }},
        BadLibrary{"ClipIdInBraces",
                   [] {
                       // QUuid itself parses the form with braces, so this fails only because the
                       // reader is stricter than Qt.
                       return clipChange(0, [](QJsonObject& c) {
                           c.insert("id", "{AAAAAAAA-0000-4000-8000-000000000001}");
                       });
                   }},
        BadLibrary{"CollectionIdNotUuid",
                   [] {
                       QJsonObject library = validObject();
                       library.insert("collections", QJsonArray{QJsonObject{{"id", "work"}, {"name", "Work"}}});
                       return QJsonValue(library);
                   }},
        BadLibrary{"MemberIdNotUuid",
                   [] { return clipChange(0, [](QJsonObject& c) { c.insert("collectionIDs", QJsonArray{"work"}); }); }},
        BadLibrary{"MemberIdNotString",
                   [] { return clipChange(0, [](QJsonObject& c) { c.insert("collectionIDs", QJsonArray{7}); }); }},
        BadLibrary{"DateWithFraction",
                   [] { return clipChange(0, [](QJsonObject& c) { c.insert("createdAt", "2026-05-01T11:59:30.250Z"); }); }},
        BadLibrary{"DateWithOffset",
                   [] { return clipChange(0, [](QJsonObject& c) { c.insert("createdAt", "2026-05-01T13:59:30+02:00"); }); }},
        BadLibrary{"DateAsNumber", [] { return clipChange(0, [](QJsonObject& c) { c.insert("createdAt", 800000000); }); }},
        BadLibrary{"PinnedAsString", [] { return clipChange(0, [](QJsonObject& c) { c.insert("isPinned", "true"); }); }},
        BadLibrary{"TextAsNumber", [] { return clipChange(0, [](QJsonObject& c) { c.insert("text", 42); }); }},
        BadLibrary{"LongClipOfUnknownKind",
                   [] {
                       // The text alone is kWholeRecordBytes long, so with its other fields the
                       // record is over that size and the walk decodes it field by field. The kind
                       // has to be refused on that route as well.
                       return clipChange(0, [](QJsonObject& c) {
                           c.insert("kind", "snippet");
                           c.insert("text", QString(ClipboardLibraryFile::kWholeRecordBytes, u'x'));
                       });
                   }},
        BadLibrary{"LongClipWithTextAsNumber",
                   [] {
                       // The length comes from an unknown key here, which leaves the text free to
                       // be the wrong type in a record that is still too long to decode in one
                       // piece.
                       return clipChange(0, [](QJsonObject& c) {
                           c.insert("text", 42);
                           c.insert("note", QString(ClipboardLibraryFile::kWholeRecordBytes, u'x'));
                       });
                   }},
        BadLibrary{"FilePathsNotAList",
                   [] {
                       // A string with line feeds is not accepted in place of the list; splitting
                       // by line applies to the text of a clip that has no list.
                       return clipChange(0, [](QJsonObject& c) {
                           c.insert("kind", "file");
                           c.insert("filePaths", "/a\n/b");
                       });
                   }},
        BadLibrary{"FilePathNotAString",
                   [] {
                       return clipChange(0, [](QJsonObject& c) {
                           c.insert("kind", "file");
                           c.insert("filePaths", QJsonArray{"/a", 7});
                       });
                   }},
        BadLibrary{"CollectionWithoutName",
                   [] {
                       // The identifier is valid, so the missing name is the only reason to fail.
                       QJsonObject library = validObject();
                       library.insert("collections", QJsonArray{QJsonObject{{"id", kFileWork.toString(QUuid::WithoutBraces)}}});
                       return QJsonValue(library);
                   }},
        BadLibrary{"ClipNotAnObject",
                   [] {
                       QJsonObject library = validObject();
                       library.insert("items", QJsonArray{"text:hello"});
                       return QJsonValue(library);
                   }},
        BadLibrary{"NoCollections", [] { return without("collections"); }},
        BadLibrary{"NoItems", [] { return without("items"); }},
        BadLibrary{"ItemsNotAnArray",
                   [] {
                       QJsonObject library = validObject();
                       library.insert("items", QJsonObject{});
                       return QJsonValue(library);
                   }},
        BadLibrary{"ListAtTopLevel", [] { return QJsonValue(validObject().value("items").toArray()); }}),
    [](const ::testing::TestParamInfo<BadLibrary>& info) { return std::string(info.param.name); });

TEST_F(ClipLibraryFileTest, BytesThatAreNotJsonFailToo)
{
    // The first 200 bytes end inside the identifier of the second collection, which leaves an open
    // string, as a write broken off halfway would.
    const QByteArray bytes = QByteArray(kGolden).left(200);
    ASSERT_TRUE(writeAll(path, bytes));
    auto loaded = load();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(readAll(path), bytes);
}

// A repeated identifier is repaired, where a malformed one makes the load fail. The first holder
// keeps it and later ones get a new one, so both clips and both collections remain and can be told
// apart.
TEST_F(ClipLibraryFileTest, RepeatedIdentifiersGetNewOnesAndNothingIsLost)
{
    QJsonObject object = withClip(validObject(), 1, [](QJsonObject& clip) {
        // The identifier of the clip at index 0, given to the one at index 1.
        clip.insert(QStringLiteral("id"), QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"));
    });
    QJsonArray collections = object.value(QStringLiteral("collections")).toArray();
    collections.append(QJsonObject{{"id", JsonFields::uuidText(kFileWork)}, {"name", "Work again"}});
    object.insert(QStringLiteral("collections"), collections);
    ASSERT_TRUE(writeAll(path, QJsonDocument(object).toJson()));

    auto loaded = load();
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().describe());
    const ClipboardLibrary& library = loaded.value();
    ASSERT_EQ(library.items.size(), 3);
    EXPECT_EQ(library.items.at(0).id, QUuid(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001")));
    EXPECT_NE(library.items.at(1).id, library.items.at(0).id);
    EXPECT_FALSE(library.items.at(1).id.isNull());
    // The text shows that the second clip is still itself and not a copy of the first.
    EXPECT_EQ(library.items.at(1).text, QStringLiteral("https://example.com/a?b=1"));
    ASSERT_EQ(library.collections.size(), 3);
    EXPECT_EQ(library.collections.at(0).id, kFileWork);
    EXPECT_NE(library.collections.at(2).id, kFileWork);
    EXPECT_EQ(library.collections.at(2).name, QStringLiteral("Work again"));
}

// The store's own save and load keep a text of 20,971,520 characters inside the library and hand
// it back whole; moving it out is the work of the walk. The different ending makes a lost tail
// show up, and its slash has to be escaped and restored.
TEST_F(ClipLibraryFileTest, TwentyMegabyteTextClipRoundTrips)
{
    ClipboardLibrary library = smallLibrary();
    ClipItem big = text(QString(20 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("/end"));
    big.createdAt = QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0), QTimeZone::utc());
    library.items.prepend(big);
    ASSERT_FALSE(store.save(library));

    auto loaded = load();
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value(), library);
}

TEST(ClipRecordsTest, EqualityAndHashCoverEveryField)
{
    const ClipItem base = smallLibrary().items.first();
    // One change per entry, each applied to a fresh copy of the base. Removing the text and
    // setting an empty one are separate entries because absent and empty are different values. A
    // few entries rely on the base being pinned, in collections and having a source; with another
    // base they might change nothing.
    const std::function<void(ClipItem&)> changes[] = {
        [](ClipItem& c) { c.id = QUuid::createUuid(); },
        [](ClipItem& c) { c.kind = ClipKind::file; },
        [](ClipItem& c) { c.text.reset(); },
        [](ClipItem& c) { c.text = QString(); },
        [](ClipItem& c) { c.imageFileName = QStringLiteral("a.png"); },
        [](ClipItem& c) { c.sourceBundleID.reset(); },
        [](ClipItem& c) { c.createdAt = c.createdAt.addSecs(1); },
        [](ClipItem& c) { c.isPinned = false; },
        [](ClipItem& c) { c.collectionIDs.clear(); },
        [](ClipItem& c) { c.filePaths = {QStringLiteral("/a")}; },
        [](ClipItem& c) { c.unknownKeys.insert(QStringLiteral("pasteCount"), 3); },
    };
    for (const auto& change : changes) {
        ClipItem other = base;
        change(other);
        EXPECT_NE(other, base);
    }
    // The same two collections in the other order. Sets have no order, so the records are equal,
    // and the hash must not depend on the order in which the members are visited.
    ClipItem same = base;
    same.collectionIDs = {kFileWork, kCafe};
    EXPECT_EQ(same, base);
    EXPECT_EQ(qHash(same), qHash(base));

    EXPECT_EQ((ClipCollection{kFileWork, "a"}), (ClipCollection{kFileWork, "a"}));
    EXPECT_NE((ClipCollection{kFileWork, "a"}), (ClipCollection{kFileWork, "b"}));
    EXPECT_EQ(qHash(ClipCollection{kFileWork, "a"}), qHash(ClipCollection{kFileWork, "a"}));
}

} // namespace

// A long text leaves the library's memory for a file of its own, named by its digest, whichever way
// it comes: a save writes its head and the file's name, and the walk over a file written with
// every text inside (as older versions did), a record of any size, moves it out as it meets it.
// Every byte comes back; the head keeps its surrogate pairs whole.
TEST_F(ClipLibraryFileTest, LongTextsAreKeptInFilesOfTheirOwnByteForByte)
{
    // The walk is told where to put the texts, so the test can look for the files there
    // afterwards.
    const QString texts = home.path("texts");
    // A pair cut by the head's end, escapes, text beyond the BMP, a record larger than the walk
    // decodes in one piece.
    const QString pairAtHead = QString(ClipItem::kHeadChars - 1, u'a') + QStringLiteral("\U0001F600") + QString(ClipItem::kInlineTextChars, u'b');
    // One repeat is 23 characters or 26 bytes of UTF-8, so kWholeRecordBytes / 20 repeats come to
    // about 1.3 times that size even before quotes, line feeds and slashes are escaped. That puts
    // the record on the route that decodes field by field.
    const QString escaped = QStringLiteral("line \"one\"\n\tcaf\u00e9 \\ / \u2713 ")
                                .repeated(int(ClipboardLibraryFile::kWholeRecordBytes / 20));
    // Exactly kInlineTextChars long: the limit belongs to the texts that stay inside, and an
    // off-by-one in the comparison would move this one out.
    const QString atTheLimit = QString(ClipItem::kInlineTextChars, u'c');
    struct Case {
        const char* name;
        QString text;
        bool ownFile;
    } cases[] = {
        {"a pair cut at the head's end", pairAtHead, true},
        {"a record decoded field by field", escaped, true},
        {"a text at the limit stays inside", atTheLimit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardLibrary library = smallLibrary();
        ClipItem clip = text(c.text);
        clip.createdAt = QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0), QTimeZone::utc());
        library.items.prepend(clip);
        // The clip still has its full text and no text file, so this writes everything inside the
        // library, the form that the walk below has to take apart.
        ASSERT_FALSE(store.save(library));

        const ClipboardLibraryFile::Read read = ClipboardLibraryFile::read(path, texts, 2000, qint64(1) << 30);
        ASSERT_TRUE(read.library) << qPrintable(read.error);
        EXPECT_EQ(read.textsMoved, c.ownFile);
        const ClipItem& loaded = read.library->items.first();
        // The other clips must come through untouched by what happens to the long one.
        EXPECT_EQ(read.library->items.mid(1), library.items.mid(1));
        if (!c.ownFile) {
            EXPECT_EQ(loaded, clip);
            continue;
        }
        ASSERT_TRUE(loaded.textFileName);
        // The name comes from the UTF-8 bytes of the full text, not of the head, so the same text
        // leads to the same file name each time.
        EXPECT_EQ(*loaded.textFileName, ClipFiles::digestName(c.text.toUtf8(), ClipFiles::kTextSuffix));
        EXPECT_EQ(readAll(texts + "/" + *loaded.textFileName), c.text.toUtf8());
        EXPECT_EQ(loaded.text, ClipItem::head(QStringView(c.text)));
        // In the first case the emoji's high surrogate is at index kHeadChars - 1 and its low one
        // at kHeadChars. A plain cut after kHeadChars units would end on half a character.
        EXPECT_FALSE(loaded.text->back().isHighSurrogate());
        EXPECT_TRUE(c.text.startsWith(*loaded.text));
        // The loaded clip has only the head in memory, yet it must match a clip holding the full
        // text. Otherwise copying the same long text again would add a second entry instead of
        // folding into this one.
        EXPECT_TRUE(loaded.hasSameContent(clip));
        EXPECT_EQ(loaded.contentKey(), clip.contentKey());

        // Written back, the file holds the head and where the rest is, which a version that does not
        // know text files shows as it stands; read again, the head is the head.
        library.items.replace(0, loaded);
        ASSERT_FALSE(store.save(library));
        const QByteArray written = readAll(path);
        // The bound follows from the length of the head, not of the text: a UTF-16 unit takes at
        // most three bytes in UTF-8, and 4096 bytes are left for the rest of the library.
        EXPECT_LT(written.size(), 4 * ClipItem::kHeadChars + 4096);
        const QJsonObject stored = QJsonDocument::fromJson(written).object().value("items").toArray().first().toObject();
        EXPECT_TRUE(stored.value("text").toString().startsWith(*loaded.text));
        // The stored text is the head plus a closing note that ends in the file's place and a
        // bracket. That note belongs to the disk form only.
        EXPECT_TRUE(stored.value("text").toString().endsWith("Clipboard/Texts/" + *loaded.textFileName + "]"));
        auto again = load();
        ASSERT_TRUE(again.ok());
        // Equality here means the note was taken off again on loading. If it stayed, each save and
        // load would make the head longer.
        EXPECT_EQ(again.value().items.first(), loaded);
        const ClipboardLibraryFile::Read walkedAgain = ClipboardLibraryFile::read(path, texts, 2000, qint64(1) << 30);
        ASSERT_TRUE(walkedAgain.library);
        // The text is already in its own file, so a second walk has nothing to move and leaves the
        // clip as it is.
        EXPECT_FALSE(walkedAgain.textsMoved);
        EXPECT_EQ(walkedAgain.library->items.first(), loaded);
    }
}

// The walk cuts the history as trim() does, before any text of a clip cut is decoded: kept clips
// stay wherever they are, the cut ones come back oldest first with only what names their files.
// A byte-order mark is read past; the file as a whole is bounded.
TEST_F(ClipLibraryFileTest, TheWalkCutsTheHistoryAndBoundsTheFile)
{
    ClipboardLibrary library;
    // Clip 4 is pinned and clip 5 becomes an image. The dates rise with the index, so the image at
    // the end of the list is the newest by date, and it is still expected among the cut ones: the
    // place in the list decides, not the date.
    for (int i = 0; i < 6; ++i) {
        ClipItem clip = i == 4 ? pinned(text(QStringLiteral("kept %1").arg(i), i)) : text(QStringLiteral("clip %1").arg(i), i);
        clip.createdAt = QDateTime(QDate(2026, 5, 1), QTime(12, 0, i), QTimeZone::utc());
        library.items.append(clip);
    }
    library.items[5].kind = ClipKind::image;
    library.items[5].text.reset();
    library.items[5].imageFileName = QStringLiteral("a.png");
    // The three bytes in front are the UTF-8 byte-order mark; the store's encoder supplies the
    // rest, so the content is otherwise what a save would hold.
    ASSERT_TRUE(writeAll(path, "\xEF\xBB\xBF" + JSONFileStore::encode(library.toJson()).value()));

    // trim() changes the library it is called on and returns what it cut. It runs on a copy, and
    // the walk with the same limit of 2 has to arrive at the same result.
    ClipboardLibrary cut = library;
    const QList<ClipItem> removed = cut.trim(2);
    const ClipboardLibraryFile::Read read = ClipboardLibraryFile::read(path, home.path("texts"), 2, qint64(1) << 30);
    ASSERT_TRUE(read.library) << qPrintable(read.error);
    EXPECT_EQ(read.library->items, cut.items);
    EXPECT_EQ(read.removedCount, removed.size());
    // The count covers every clip cut, but the list holds only the image, as the one with a file
    // to its name. The text clips that were cut own no file and appear in the count alone.
    ASSERT_EQ(read.removed.size(), 1);
    EXPECT_EQ(read.removed.first().imageFileName, QStringLiteral("a.png"));

    // With a bound of 100 bytes the same file is refused outright. The flag separates this from
    // damaged content, and the message names the path.
    const ClipboardLibraryFile::Read tooLarge = ClipboardLibraryFile::read(path, home.path("texts"), 2, 100);
    EXPECT_FALSE(tooLarge.library);
    EXPECT_TRUE(tooLarge.tooLarge);
    EXPECT_TRUE(tooLarge.error.contains(path)) << qPrintable(tooLarge.error);
}
