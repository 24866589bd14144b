/*
 * Puts the stores' files on a small file system that can be filled or made read-only, then checks
 * what is left on disk, what the user is told and what is logged when saves fail. The table in
 * savesStores wraps each store in the same make, change and settle steps, so the two parameterised
 * suites run one body over all of them. The watch is attached to the fake log, and a retry comes
 * when a test advances the fake scheduler. The other tests each take one feature: a copied
 * picture, the quick note, the settings, the clipboard folder and the status-line hook.
 */
#include "support/FakePlatform.h"
#include "support/SmallFileSystem.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "extras/BookmarkStore.h"
#include "extras/FaviconCache.h"
#include "extras/HabitStore.h"
#include "extras/MoodLog.h"
#include "extras/TodoStore.h"
#include "platform/linux/FileUserDefaults.h"
#include "platform/SaveWatch.h"
#include "dock/AppSettings.h"
#include "settings/SettingsState.h"
#include "tools/QuickNote.h"
#include "tools/SnippetStore.h"

#include <PellandrineCore/agents/ClaudeHookFiles.h>
#include <PellandrineCore/agents/ClaudeStatusLineHook.h>
#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimeZone>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// What goes wrong under the application's feet.
enum class SavesTrouble { diskFullBeforeStart, diskFillsBetweenSaves, readOnlyFolder, readOnlyFile };

const char* savesTroubleName(SavesTrouble trouble)
{
    switch (trouble) {
    case SavesTrouble::diskFullBeforeStart:
        return "the disk full before start";
    case SavesTrouble::diskFillsBetweenSaves:
        return "the disk filling between two saves";
    case SavesTrouble::readOnlyFolder:
        return "a read-only folder";
    case SavesTrouble::readOnlyFile:
        return "a read-only file";
    }
    return "";
}

// Everything a store needs around it. The members build on one another in this order: the fakes
// and the disk use the home, the settings use the fakes' defaults, and the watch's function
// appends to told, so told has to come before the watch.
struct SavesFixture {
    TempHome home;
    FakePlatform fakes{home};
    // The whole home on a file system of its own, so the stores' folders fill and turn read-only.
    SmallFileSystem disk{home.home()};
    ClipboardPreferences settings{fakes.defaults()};
    // Each telling is one "title | detail" string, so the size is the number of times the user was
    // told.
    QStringList told;
    SaveWatch watch{fakes.log(), fakes.scheduler(),
                    [this](const QString& title, const QString& detail) { told.append(title + " | " + detail); }};
    SavesFixture() { fakes.log().watchSaves(&watch); }
    // The log was given a pointer to the watch, which is declared last and so destroyed first.
    // Taking it back here keeps the log from reaching a watch that is gone while the other members
    // are torn down.
    ~SavesFixture() { fakes.log().watchSaves(nullptr); }
};

// One store as the user meets it: made (reading its file), changed (the n-th change), settled
// (its writes done and answered); `marker` is what its file holds after the n-th change.
struct SavesOwner {
    // Holds a store of any type; the deleter comes from the typed pointer it was made from. The
    // functions hold the store as well, so it goes away only when the whole owner is replaced.
    std::shared_ptr<void> keep;
    std::function<void(int n)> change;
    // For stores with nothing of their own to wait for, running the pending events is enough; the
    // others replace this.
    std::function<void()> settle = [] { QCoreApplication::processEvents(); };
};

struct SavesStore {
    const char* name;
    QString file; // under the home folder
    // Builds a new store on the fixture's files each time, so a second call in the same fixture
    // stands for a restart.
    std::function<SavesOwner(SavesFixture&)> make;
    // Gives the same text as savesMarker for the same n. A store whose file holds something else
    // brings its own, as the mood log does with a day key.
    std::function<QByteArray(int n)> marker = [](int n) { return "saved-" + QByteArray::number(n); };
};

QString savesMarker(int n)
{
    return QStringLiteral("saved-%1").arg(n);
}

// Wraps a store that keeps its list in a file(). It waits for the load first, so that no change is
// made before the file's contents are in, and both functions share the store with keep.
template <typename Store>
SavesOwner savesListOwner(std::shared_ptr<Store> store, std::function<void(Store&, int)> change)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->file()->hasLoaded(); }, 10'000));
    return {store, [store, change](int n) { change(*store, n); }, [store] { store->file()->waitForWrites(); }};
}

// Gives each n its own day, since the mood log's changes are told apart by date alone: 0 is 1
// December 2026 and 2 is 3 December.
QDateTime savesDay(int n)
{
    return QDateTime(QDate(2026, 12, 1).addDays(n), QTime(12, 0), QTimeZone::utc());
}

const QList<SavesStore>& savesStores()
{
    static const QList<SavesStore> stores{
        {"defaults", ".config/Pellandrine/defaults.json",
         [](SavesFixture& f) -> SavesOwner {
             auto defaults = std::make_shared<FileUserDefaults>(f.home.configHome() + "/Pellandrine/defaults.json",
                                                                f.fakes.log());
             return {defaults, [defaults](int n) { defaults->setString("probe", savesMarker(n)); }};
         }},
        {"mood log", ".config/Pellandrine/defaults.json",
         [](SavesFixture& f) -> SavesOwner {
             auto defaults = std::make_shared<FileUserDefaults>(f.home.configHome() + "/Pellandrine/defaults.json",
                                                                f.fakes.log());
             auto mood = std::make_shared<MoodLog>(*defaults, f.fakes.log(), QTimeZone::utc());
             // The pair keeps the defaults along with the mood log made on them. The mood is 3 for
             // every change, so only the day tells one from the next, and the marker looks for
             // that day's key.
             return {std::make_shared<std::pair<decltype(defaults), decltype(mood)>>(defaults, mood),
                     [mood](int n) { mood->set(3, savesDay(n)); }};
         },
         [](int n) { return pellandrine::dayKey(savesDay(n), QTimeZone::utc()).toUtf8(); }},
        {"profiles", ".local/share/Pellandrine/profiles.json",
         [](SavesFixture& f) -> SavesOwner {
             const Platform& p = f.fakes.platform;
             auto model = std::make_shared<AppModel>(
                 AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
             return {model, [model](int n) {
                         // This is a copy of the model's list, so the new name counts only once
                         // setProfiles hands it back.
                         auto profiles = model->profiles();
                         profiles.first().name = savesMarker(n);
                         model->setProfiles(profiles);
                     }};
         }},
        {"clipboard library", ".local/share/Pellandrine/Clipboard/library.json",
         [](SavesFixture& f) -> SavesOwner {
             auto model = std::make_shared<ClipboardModel>(
                 ClipboardModel::Services{*f.fakes.platform.paths, f.fakes.log(), f.fakes.clock(), f.fakes.scheduler(),
                                          f.fakes.pasteboard(), "quorvelle"},
                 f.settings);
             return {model,
                     [model, &f](int n) {
                         // The poll starts a capture that may end later, so the change waits for
                         // it: only then is the new item there for settle to save.
                         f.fakes.pasteboard().copyText(savesMarker(n));
                         model->pollPasteboard();
                         EXPECT_TRUE(QTest::qWaitFor([&] { return !model->isCapturing(); }, 5000));
                     },
                     [model] { model->finishSaving(); }};
         }},
        {"habits", ".local/share/Pellandrine/habits.json",
         [](SavesFixture& f) {
             return savesListOwner<HabitStore>(
                 std::make_shared<HabitStore>(ListFile<pellandrine::Habit>::Services{f.fakes.paths(), f.fakes.clock(),
                                                                                     f.fakes.log()},
                                              QTimeZone::utc()),
                 [](HabitStore& store, int n) { store.add(savesMarker(n)); });
         }},
        {"to-dos", ".local/share/Pellandrine/todos.json",
         [](SavesFixture& f) {
             return savesListOwner<TodoStore>(
                 std::make_shared<TodoStore>(
                     ListFile<pellandrine::Todo>::Services{f.fakes.paths(), f.fakes.clock(), f.fakes.log()}),
                 [](TodoStore& store, int n) { store.add(savesMarker(n)); });
         }},
        {"bookmarks", ".local/share/Pellandrine/bookmarks.json",
         [](SavesFixture& f) {
             // Change 1 adds "saved-1.example", which still contains the marker "saved-1". The
             // icon cache is passed as a unique_ptr, so the store takes it over.
             return savesListOwner<BookmarkStore>(
                 std::make_shared<BookmarkStore>(
                     ListFile<pellandrine::Bookmark>::Services{f.fakes.paths(), f.fakes.clock(), f.fakes.log()},
                     std::make_unique<FaviconCache>()),
                 [](BookmarkStore& store, int n) { EXPECT_TRUE(store.add(savesMarker(n) + ".example")); });
         }},
        {"snippets", ".local/share/Pellandrine/snippets.json",
         [](SavesFixture& f) -> SavesOwner {
             auto store = std::make_shared<SnippetStore>(
                 SnippetStore::Services{f.fakes.paths(), f.fakes.clock(), f.fakes.log()});
             EXPECT_TRUE(QTest::qWaitFor([&] { return store->hasLoaded(); }, 10'000));
             return {store, [store](int n) { store->add(savesMarker(n)); }, [store] {
                         store->waitForWrites();
                         QCoreApplication::processEvents();
                     }};
         }},
        {"quick note", ".local/share/Pellandrine/QuickNote.txt",
         [](SavesFixture& f) -> SavesOwner {
             auto note = std::make_shared<QuickNote>(
                 QuickNote::Services{f.fakes.paths(), f.fakes.clock(), f.fakes.scheduler(), f.fakes.log()});
             EXPECT_TRUE(QTest::qWaitFor([&] { return note->hasLoaded(); }, 5000));
             // The text is appended, so after change 2 the note holds the lines saved-0, saved-1
             // and saved-2, and the marker finds its own among them.
             return {note, [note](int n) { note->setText(note->text() + savesMarker(n) + "\n"); },
                     [note, &f] {
                         // The note saves after a delay counted by the fake scheduler, so time has
                         // to be advanced before there is a write to wait for. The events then
                         // deliver its result.
                         f.fakes.scheduler().advance(QuickNote::kSaveDelay);
                         note->waitForWrites();
                         QCoreApplication::processEvents();
                     }};
         }},
    };
    return stores;
}

QByteArray savesRead(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>" and not as empty bytes, so a lost file and
    // one cut to 0 bytes show up differently.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SavesSurviveTest : public testing::TestWithParam<std::tuple<int, SavesTrouble>> {};

// Each store, each trouble: the user's bytes stay in place (never a 0-byte or shorter file), the
// user is told once however many saves fail, the failure is logged once, a change answers at once;
// and once there is room again the latest data reaches the file without another change.
TEST_P(SavesSurviveTest, TheUsersBytesSurviveAndTheUserIsToldOnce)
{
    const SavesStore& store = savesStores().at(std::get<0>(GetParam()));
    const SavesTrouble trouble = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(store.name) + ", " + savesTroubleName(trouble));
    SavesFixture f;
    const QString path = f.home.path(store.file);

    SavesOwner owner = store.make(f);
    // Change 0 is saved while all is well and gives the bytes that must survive. The asserts make
    // sure it really arrived and nothing was told yet, or the later comparisons would prove
    // nothing.
    owner.change(0);
    owner.settle();
    const QByteArray before = savesRead(path);
    ASSERT_TRUE(before.contains(store.marker(0))) << before.toStdString();
    ASSERT_TRUE(f.told.isEmpty());

    switch (trouble) {
    case SavesTrouble::diskFullBeforeStart:
        // The store goes away before the disk fills, and the new one reads its file with the disk
        // already full. In the other cases the store made above lives on.
        owner = {};
        f.disk.fill();
        owner = store.make(f);
        break;
    case SavesTrouble::diskFillsBetweenSaves:
        f.disk.fill();
        break;
    case SavesTrouble::readOnlyFolder:
        f.disk.makeReadOnly();
        break;
    case SavesTrouble::readOnlyFile:
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0400), 0);
        break;
    }

    // Two changes, because one failed save could not show that the next is neither told nor logged
    // again.
    for (int n : {1, 2}) {
        QElapsedTimer answered;
        answered.start();
        owner.change(n);
        // Only the change itself is timed; the waiting for writes is done in settle, outside the
        // limit of 1000 ms.
        EXPECT_LT(answered.elapsed(), 1000);
        owner.settle();
        EXPECT_EQ(savesRead(path), before) << "after change " << n;
    }
    EXPECT_EQ(f.told.size(), 1) << f.told.join('\n').toStdString();
    EXPECT_TRUE(f.told.value(0).startsWith(SaveWatch::kTitle));
    EXPECT_EQ(f.fakes.log().lines.filter("cannot save").size(), 1) << f.fakes.log().lines.join('\n').toStdString();
    EXPECT_TRUE(f.watch.hasFailures());

    // Room again: the retry writes what the user has now, with no change of theirs.
    f.disk.makeRoom();
    // Every trouble is undone, whichever one this run had, so the same steps serve all four.
    f.disk.makeWritable();
    ::chmod(QFile::encodeName(path).constData(), 0600);
    f.fakes.scheduler().advance(SaveWatch::kRetryEvery);
    owner.settle();
    // Marker 2 and not 1: the retry writes the latest state, not the save that failed first.
    EXPECT_TRUE(savesRead(path).contains(store.marker(2))) << savesRead(path).toStdString();
    EXPECT_FALSE(f.watch.hasFailures());
    EXPECT_EQ(f.told.size(), 1);
}

// Nine stores by four troubles give 36 tests. The range comes from the table's size, so a new
// entry in savesStores joins in without a change here.
INSTANTIATE_TEST_SUITE_P(
    EveryStore, SavesSurviveTest,
    testing::Combine(testing::Range(0, int(savesStores().size())),
                     testing::Values(SavesTrouble::diskFullBeforeStart, SavesTrouble::diskFillsBetweenSaves,
                                     SavesTrouble::readOnlyFolder, SavesTrouble::readOnlyFile)),
    [](const testing::TestParamInfo<std::tuple<int, SavesTrouble>>& info) {
        // GoogleTest takes only letters, digits and underscores in these names and wants each one
        // unique. "mood log" with "a read-only file" becomes mood_log_a_read_only_file.
        std::string name = std::string(savesStores().at(std::get<0>(info.param)).name) + "_"
                           + savesTroubleName(std::get<1>(info.param));
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The integer is an index into savesStores; the bool says whether the disk has room again at the
// quit.
class SavesAtQuitTest : public testing::TestWithParam<std::tuple<int, bool>> {};

// Each store, changed on a full disk, then quit: the quit tries once more, so a disk that has room
// again by then gets the change; one still full keeps the file as it was, and the log names it.
TEST_P(SavesAtQuitTest, AQuitSavesOnceMoreAndLogsWhatItCouldNot)
{
    const SavesStore& store = savesStores().at(std::get<0>(GetParam()));
    const bool roomAtQuit = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(store.name) + (roomAtQuit ? ", room at quit" : ", still full at quit"));
    SavesFixture f;
    const QString path = f.home.path(store.file);
    SavesOwner owner = store.make(f);
    owner.change(0);
    owner.settle();
    const QByteArray before = savesRead(path);

    f.disk.fill();
    owner.change(1);
    owner.settle();
    ASSERT_EQ(savesRead(path), before);
    ASSERT_TRUE(f.watch.hasFailures());
    if (roomAtQuit)
        f.disk.makeRoom();

    // No retry round came: the quit is the last chance.
    const QStringList lost = f.watch.saveOnceMoreAtQuit(5s);
    const QStringList logged = f.fakes.log().lines.filter("quitting without saving");
    if (roomAtQuit) {
        EXPECT_TRUE(savesRead(path).contains(store.marker(1))) << savesRead(path).toStdString();
        EXPECT_TRUE(lost.isEmpty()) << lost.join('\n').toStdString();
        EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
    } else {
        EXPECT_EQ(savesRead(path), before);
        EXPECT_EQ(lost, QStringList{path});
        ASSERT_EQ(logged.size(), 1) << f.fakes.log().lines.join('\n').toStdString();
        EXPECT_TRUE(logged.first().startsWith("Pellandrine: quitting without saving " + QFileInfo(path).fileName() + ": "))
            << logged.first().toStdString();
    }
}

// Nine stores, each with and without room, give 18 tests, with names such as to_dos_still_full.
INSTANTIATE_TEST_SUITE_P(EveryStore, SavesAtQuitTest,
                         testing::Combine(testing::Range(0, int(savesStores().size())), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             std::string name = std::string(savesStores().at(std::get<0>(info.param)).name)
                                                + (std::get<1>(info.param) ? "_room_at_quit" : "_still_full");
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A picture copied while the disk is full waits in memory, as a text copy does, and reaches its
// file once there is room; the library names it all along.
TEST(SavesSurvivePictureTest, APictureCopiedOnAFullDiskIsWrittenOnceThereIsRoom)
{
    SavesFixture f;
    ClipboardModel model(ClipboardModel::Services{*f.fakes.platform.paths, f.fakes.log(), f.fakes.clock(),
                                                  f.fakes.scheduler(), f.fakes.pasteboard(), "quorvelle"},
                         f.settings);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    // The expected file name is the SHA-256 of the PNG bytes in lowercase hex with .png added. It
    // is worked out from the same bytes that go on the pasteboard below, so a picture encoded
    // again with other bytes would not match.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex()) + ".png";

    f.disk.fill();
    f.fakes.pasteboard().copy({{"image/png", png}});
    model.pollPasteboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isCapturing(); }, 5000));
    model.finishSaving();
    ASSERT_EQ(model.library().items.size(), 1);
    EXPECT_EQ(model.library().items.first().imageFileName, name);
    EXPECT_FALSE(QFileInfo::exists(model.imagePath(name)));
    EXPECT_EQ(f.told.size(), 1) << f.told.join('\n').toStdString();

    f.disk.makeRoom();
    f.fakes.scheduler().advance(SaveWatch::kRetryEvery);
    model.finishSaving();
    QCoreApplication::processEvents();
    EXPECT_EQ(savesRead(model.imagePath(name)), png);
    EXPECT_TRUE(savesRead(model.libraryPath()).contains(name.toUtf8()));
    EXPECT_FALSE(f.watch.hasFailures());
}

// The quick note says where the user types that it is not saved, keeps the text, and says it is
// saved again once the folder takes it.
TEST(SavesSurviveQuickNoteTest, TheNoteSaysItIsNotSavedUntilTheFolderTakesIt)
{
    SavesFixture f;
    QuickNote note(QuickNote::Services{f.fakes.paths(), f.fakes.clock(), f.fakes.scheduler(), f.fakes.log()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    const auto settle = [&] {
        f.fakes.scheduler().advance(QuickNote::kSaveDelay);
        note.waitForWrites();
        QCoreApplication::processEvents();
    };
    note.setText("first");
    settle();
    EXPECT_EQ(note.saveFailure(), QString());
    f.disk.makeReadOnly();
    note.setText("typed while read-only");
    settle();
    EXPECT_FALSE(note.saveFailure().isEmpty());
    EXPECT_FALSE(note.saveFailure().contains(f.home.home())) << "the reason, not the path";
    EXPECT_EQ(note.text(), "typed while read-only");
    EXPECT_EQ(savesRead(note.path()), "first");
    f.disk.makeWritable();
    f.fakes.scheduler().advance(SaveWatch::kRetryEvery);
    settle();
    EXPECT_EQ(note.saveFailure(), QString());
    EXPECT_EQ(savesRead(note.path()), "typed while read-only");
}

// A setting changed while its file, or the file's folder, is read-only (as a configuration manager
// leaves them): the settings window says it is not saved, with the system's reason, until the file
// takes it; the switch keeps the user's choice meanwhile, a start meanwhile reads it back from where
// it was kept, and the retry (or that start) writes it and lets the kept changes go.
TEST(SavesSurviveSettingsTest, ASettingThatCannotBeSavedSaysSoWhereItWasChangedAndIsKept)
{
    // Two rounds for two ways out. With the folder locked, the same objects live on and the retry
    // saves. With the file locked, they go away while it is still read-only, and later starts take
    // over.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a read-only folder, written by the retry" : "a read-only file, written by a start");
        SavesFixture f;
        const QString path = f.home.configHome() + "/Pellandrine/defaults.json";
        // This lies under the data home, not beside defaults.json, so it can still be written when
        // the configuration folder is locked.
        const QString unsaved = f.home.dataHome() + "/Pellandrine/unsaved-settings.json";
        const QString locked = folder ? QFileInfo(path).path() : path;
        QByteArray before;
        {
            FileUserDefaults defaults(path, f.fakes.log(), nullptr, unsaved);
            AppSettings settings(defaults);
            SettingsState state(defaults, settings);
            QSignalSpy told(&state, &SettingsState::saveFailureChanged);
            // Both are written before the lock: a false that will turn true, and a key that will
            // be removed. A changed value and a missing one must then survive alike.
            defaults.setBool("barAlwaysVisible", false);
            defaults.setString("removedWhileReadOnly", "here");
            ASSERT_EQ(state.saveFailure(), QString()) << f.fakes.log().lines.join(QLatin1Char('\n')).toStdString();
            before = savesRead(path);
            ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), folder ? 0500 : 0400), 0);

            settings.setBarAlwaysVisible(true);
            EXPECT_TRUE(settings.barAlwaysVisible());
            // No wait and no events come before this: the failure is known as soon as the setter
            // returns.
            EXPECT_FALSE(state.saveFailure().isEmpty());
            EXPECT_FALSE(state.saveFailure().contains(f.home.home())) << "the reason, not the path";
            EXPECT_TRUE(state.unsavedKept());
            EXPECT_EQ(told.count(), 1);
            EXPECT_EQ(savesRead(path), before);
            // A second change while it stays so is said once.
            settings.setBarPeeksForContext(false);
            // A removal has to be kept like a changed value. If only values were kept, the restart
            // below would find this key again in the old file.
            defaults.remove("removedWhileReadOnly");
            EXPECT_EQ(told.count(), 1);
            if (folder) {
                ::chmod(QFile::encodeName(locked).constData(), 0700);
                f.fakes.scheduler().advance(SaveWatch::kRetryEvery);
                EXPECT_EQ(state.saveFailure(), QString());
                EXPECT_FALSE(QFileInfo::exists(unsaved));
            }
        }
        if (!folder) {
            // A start while it is still read-only has the changes, and says they are not saved yet.
            {
                FileUserDefaults restarted(path, f.fakes.log(), nullptr, unsaved);
                EXPECT_TRUE(restarted.boolValue("barAlwaysVisible"));
                // The fallback given is true, so false can only come from the kept change.
                EXPECT_FALSE(restarted.boolValue("barPeeksForContext", true));
                EXPECT_FALSE(restarted.contains("removedWhileReadOnly"));
                EXPECT_FALSE(restarted.saveFailure().isEmpty());
                EXPECT_TRUE(restarted.unsavedKept());
            }
            EXPECT_EQ(savesRead(path), before);
            // The first start that can write them does.
            ::chmod(QFile::encodeName(locked).constData(), 0600);
            // Nothing is set on this object: making it is enough to write the kept changes and
            // delete their file.
            FileUserDefaults restarted(path, f.fakes.log(), nullptr, unsaved);
            EXPECT_EQ(restarted.saveFailure(), QString());
            EXPECT_FALSE(QFileInfo::exists(unsaved));
        }
        // Made without the path of the kept changes, so the values it finds come from
        // defaults.json itself.
        FileUserDefaults reread(path, f.fakes.log());
        EXPECT_TRUE(reread.boolValue("barAlwaysVisible"));
        EXPECT_FALSE(reread.boolValue("barPeeksForContext", true));
        EXPECT_FALSE(reread.contains("removedWhileReadOnly"));
    }
}

// A clipboard folder the user made read-only stays so: nothing of ours opens it again, the save
// says it cannot write there, and the history's file keeps its bytes.
TEST(SavesSurviveClipboardFolderTest, AReadOnlyClipboardFolderIsLeftAsTheUserMadeIt)
{
    SavesFixture f;
    const QString folder = f.home.dataHome() + "/Pellandrine/Clipboard";
    const QByteArray library = R"({"collections": [], "items": []})" "\n";
    const QString file = f.home.write(".local/share/Pellandrine/Clipboard/library.json", library);
    // 0550 lets the owner and the group read and enter, and gives neither of them writing. The
    // check below expects 0500: the group's access is taken away, while the owner's write bit is
    // not added.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0550), 0);
    {
        ClipboardModel model(ClipboardModel::Services{*f.fakes.platform.paths, f.fakes.log(), f.fakes.clock(),
                                                      f.fakes.scheduler(), f.fakes.pasteboard(), "quorvelle"},
                             f.settings);
        model.finishSaving();
        model.copyText("copied into a read-only folder");
        model.finishSaving();
        QCoreApplication::processEvents();
        EXPECT_EQ(model.library().items.size(), 1);
    }
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // Closed to others, the owner's read-only kept.
    EXPECT_EQ(info.st_mode & 0777, 0500u);
    EXPECT_EQ(savesRead(file), library);
    // Hidden files are listed too, so a temporary file left behind by the attempt would fail the
    // comparison.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"library.json"});
    EXPECT_EQ(f.told.size(), 1) << f.told.join('\n').toStdString();
    EXPECT_TRUE(f.told.value(0).contains("read-only")) << f.told.join('\n').toStdString();
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// The status-line hook is connected by a click: on a full disk the connect fails with the reason,
// and Claude Code's settings keep every byte.
TEST(SavesSurviveHookTest, AConnectOnAFullDiskLeavesClaudeCodesSettingsAsTheyWere)
{
    SavesFixture f;
    const QByteArray settings = "{\n  \"model\": \"opus\",\n  \"theme\": \"dark\"\n}\n";
    const QString settingsFile = f.home.write(".claude/settings.json", settings);
    const auto files = pellandrine::ClaudeHookFiles::in(f.home.dataHome() + "/Pellandrine", f.home.home());
    // The path install will use must be the file written above, or the comparison of bytes at the
    // end would look at a file that was never in play.
    ASSERT_EQ(files.settingsFile, settingsFile);
    f.disk.fill();
    const auto error = pellandrine::ClaudeStatusLineHook::install(files);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(savesRead(settingsFile), settings);
    EXPECT_FALSE(pellandrine::ClaudeStatusLineHook::isInstalled(files));
}

} // namespace
