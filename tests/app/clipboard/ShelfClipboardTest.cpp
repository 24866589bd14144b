#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "clipboard/ShelfClipboard.h"
#include "clipboard/ClipboardPreferences.h"

#include <PellandrineCore/clipboard/ClipPreview.h>
#include <PellandrineCore/clipboard/ClipboardLibrary.h>
#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/JsonDate.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::ClipItem;
using pellandrine::ClipKind;

namespace {

// The maps the strip's cards are given, row by row.
QVariantList stripRows(ShelfClipboard& shelf)
{
    const ClipListModel& rows = *shelf.filteredModel();
    QVariantList maps;
    for (int i = 0; i < rows.rowCount(); ++i)
        maps.append(rows.data(rows.index(i), Qt::UserRole));
    return maps;
}

class ShelfClipboardTest : public testing::Test {
protected:
    ShelfClipboardTest()
    {
        fakes.clock().current = QDateTime(QDate(2026, 5, 6), QTime(12, 0), QTimeZone::utc());
        settings = std::make_unique<ClipboardPreferences>(*fakes.platform.defaults);
        model = std::make_unique<ClipboardModel>(
            ClipboardModel::Services { *fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                fakes.pasteboard(), "quorvelle" },
            *settings);
        shelf = std::make_unique<ShelfClipboard>(*model, fakes.screenTools(), fakes.clock(), fakes.scheduler());
    }

    // A clip recorded `age` seconds ago; the last one added comes first in the library.
    ClipItem add(ClipKind kind, const QString& text, qint64 age = 0)
    {
        ClipItem item;
        item.id = QUuid::createUuid();
        item.kind = kind;
        item.text = text;
        item.createdAt = fakes.clock().current.addSecs(-age);
        model->insert(item);
        return item;
    }
    static QString id(const ClipItem& item) { return item.id.toString(QUuid::WithoutBraces); }
    QStringList texts() const
    {
        QStringList list;
        for (const ClipItem& item : model->library().items)
            list.append(item.text.value_or(QString()));
        return list;
    }

    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<ClipboardPreferences> settings;
    std::unique_ptr<ClipboardModel> model;
    std::unique_ptr<ShelfClipboard> shelf;
};

TEST_F(ShelfClipboardTest, ChipsCountTheWholeLibraryWhateverTheSearch)
{
    add(ClipKind::text, "plain");
    const ClipItem link = add(ClipKind::link, "https://example.org");
    add(ClipKind::text, "second text");
    model->togglePin(link.id);
    model->createCollection("Work");
    const QUuid work = model->library().collections.first().id;
    model->toggleCollection(link.id, work);

    model->setQuery("nothing matches this");
    const QVariantMap counts = shelf->counts();
    EXPECT_EQ(counts["pinned"], 1);
    EXPECT_EQ(counts["kind:text"], 2);
    EXPECT_EQ(counts["kind:link"], 1);
    EXPECT_EQ(counts["kind:image"], 0);
    EXPECT_EQ(counts["collection:" + work.toString(QUuid::WithoutBraces)], 1);
    EXPECT_TRUE(stripRows(*shelf).isEmpty());
    EXPECT_EQ(shelf->clipCount(), 3);
    EXPECT_EQ(shelf->pinNumbers(), QVariantMap({ { id(link), 1 } }));

    // The view's keys for filters.
    QSignalSpy filterSpy(shelf.get(), &ShelfClipboard::filterKeyChanged);
    shelf->selectFilter("kind:link");
    EXPECT_EQ(shelf->filterKey(), "kind:link");
    EXPECT_EQ(shelf->clearKindTitle(), "Clear All Links");
    shelf->selectFilter("kind:nonsense");
    shelf->selectFilter("collection:not-an-id");
    EXPECT_EQ(shelf->filterKey(), "kind:link");
    shelf->selectFilter("pinned");
    EXPECT_EQ(shelf->clearKindTitle(), "");
    EXPECT_EQ(filterSpy.count(), 2);

    model->setQuery("");
    shelf->selectFilter("all");
    const QVariantMap first = stripRows(*shelf).first().toMap();
    EXPECT_EQ(first["text"], "second text");
    EXPECT_EQ(first["kind"], "text");
    EXPECT_EQ(first["isPinned"], false);
}

// The chips and the cards read the counts and the hot-key numbers over and over; what they read
// after each change of the history is that change's result, never an earlier one.
TEST_F(ShelfClipboardTest, CountsAndPinNumbersFollowEveryChangeOfTheHistory)
{
    const ClipItem first = add(ClipKind::text, "first");
    const ClipItem link = add(ClipKind::link, "https://example.org");
    // Read before the changes, as the chips and cards do when they are made.
    EXPECT_EQ(shelf->counts()["kind:text"], 1);
    EXPECT_EQ(shelf->pinNumbers(), QVariantMap());

    ClipItem newest;
    // Numbers 1 to `count` for the clips of the library from position `from` on.
    const auto newestNumbered = [&](int from, int count) {
        QVariantMap numbers;
        for (int i = 0; i < count; ++i)
            numbers.insert(id(model->library().items.at(from + i)), i + 1);
        return numbers;
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        int pinned;
        int texts;
        std::function<QVariantMap()> numbers;
    };
    const std::vector<Step> steps {
        { "a pin", [&] { model->togglePin(first.id); }, 1, 1, [&] { return QVariantMap { { id(first), 1 } }; } },
        // Numbers go by the history's order: the link stands before the first clip.
        { "a second pin", [&] { model->togglePin(link.id); }, 2, 1,
            [&] { return QVariantMap { { id(link), 1 }, { id(first), 2 } }; } },
        { "a new clip", [&] { add(ClipKind::text, "second"); }, 2, 2,
            [&] { return QVariantMap { { id(link), 1 }, { id(first), 2 } }; } },
        // Only the first nine pinned clips have a number: the nine newest take them all.
        { "nine more pins", [&] {
              for (int i = 0; i < 9; ++i) {
                  newest = add(ClipKind::text, QString("pinned %1").arg(i));
                  model->togglePin(newest.id);
              }
          }, 11, 11, [&] { return newestNumbered(0, 9); } },
        // The newest unpinned, the eight after it move up and the link has the ninth number again.
        { "an unpin", [&] { model->togglePin(newest.id); }, 10, 11,
            [&] {
                QVariantMap numbers = newestNumbered(1, 8);
                numbers.insert(id(link), 9);
                return numbers;
            } },
        { "a deletion", [&] { model->deleteItems(QList<ClipItem> { newest }, true); }, 10, 10,
            [&] {
                QVariantMap numbers = newestNumbered(0, 8);
                numbers.insert(id(link), 9);
                return numbers;
            } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QVariantMap counts = shelf->counts();
        EXPECT_EQ(counts["pinned"], step.pinned);
        EXPECT_EQ(counts["kind:text"], step.texts);
        EXPECT_EQ(counts["kind:link"], 1);
        EXPECT_EQ(shelf->pinNumbers(), step.numbers());
    }

    // A new collection has its chip's count at once, and so does a clip put into it.
    model->createCollection("Work");
    const QString work = "collection:" + model->library().collections.first().id.toString(QUuid::WithoutBraces);
    EXPECT_EQ(shelf->counts()[work], 0);
    model->toggleCollection(link.id, model->library().collections.first().id);
    EXPECT_EQ(shelf->counts()[work], 1);
}

TEST_F(ShelfClipboardTest, ClearRulesKeepPinnedAndCollectedClipsAndCanBeUndone)
{
    add(ClipKind::text, "two days old", 2 * 86400);
    add(ClipKind::text, "a day and a second", 86401);
    add(ClipKind::text, "exactly a day", 86400);
    const ClipItem pinned = add(ClipKind::text, "old but pinned", 3 * 86400);
    model->togglePin(pinned.id);
    add(ClipKind::text, "new");

    shelf->clear("olderThanDay");
    EXPECT_EQ(texts(), QStringList({ "new", "old but pinned", "exactly a day" }));
    EXPECT_EQ(shelf->undoableCount(), 2);
    shelf->undoDelete();
    EXPECT_EQ(model->library().items.size(), 5);

    // With text clips shown, the kind rule takes only the unkept text clips.
    shelf->selectFilter("kind:text");
    shelf->clear("matching");
    EXPECT_EQ(texts(), QStringList({ "old but pinned" }));

    // Nothing left to clear: no undo window opens.
    shelf->undoDelete();
    shelf->clear("all");
    EXPECT_EQ(texts(), QStringList({ "old but pinned" }));
    const int undoable = shelf->undoableCount();
    shelf->clear("all");
    EXPECT_EQ(shelf->undoableCount(), undoable);
    shelf->clear("no such rule");
    EXPECT_EQ(texts(), QStringList({ "old but pinned" }));
}

TEST_F(ShelfClipboardTest, ASnippetIsRecordedTrimmedAndComesBackAsTheNewestClip)
{
    add(ClipKind::text, "older");
    const QVariantMap made = shelf->copyText("  word  ").toMap();
    EXPECT_EQ(made["text"], "word");
    EXPECT_EQ(made["kind"], "text");
    EXPECT_EQ(fakes.pasteboard().text(), "word");
    EXPECT_EQ(shelf->copyText("#ff8800").toMap()["kind"], "color");
    EXPECT_EQ(shelf->copyText("https://example.org/x").toMap()["kind"], "link");
}

TEST_F(ShelfClipboardTest, APickedColourIsRecordedAndReportedAndACancelledPickDoesNothing)
{
    QSignalSpy picked(shelf.get(), &ShelfClipboard::colorPicked);
    shelf->pickColor();
    fakes.screenTools().answer(std::nullopt);
    EXPECT_EQ(picked.count(), 0);
    EXPECT_TRUE(model->library().items.isEmpty());

    shelf->pickColor();
    fakes.screenTools().answer(QColor(255, 136, 0));
    ASSERT_EQ(picked.count(), 1);
    const QVariantMap clip = picked.first().first().toMap();
    EXPECT_EQ(clip["kind"], "color");
    EXPECT_EQ(clip["text"], "#FF8800");
    EXPECT_EQ(fakes.pasteboard().text(), "#FF8800");

    QSignalSpy available(shelf.get(), &ShelfClipboard::canPickColorChanged);
    fakes.screenTools().setAvailable(false);
    EXPECT_FALSE(shelf->canPickColor());
    EXPECT_EQ(available.count(), 1);
}

TEST_F(ShelfClipboardTest, AToolReportsTheClipItCopiedAlsoWithALimitOfNone)
{
    // The newest clip the library keeps is pinned; a limit of 0 still keeps the smallest history.
    model->togglePin(add(ClipKind::text, "pinned long ago").id);
    settings->setClipboardLimit(0);

    QSignalSpy picked(shelf.get(), &ShelfClipboard::colorPicked);
    const struct {
        const char* text;
        std::function<QVariantMap()> make;
    } tools[] = {
        { "a snippet", [&] { return shelf->copyText("  a snippet  ").toMap(); } },
        { "#0080FF", [&] {
             shelf->pickColor();
             fakes.screenTools().answer(QColor(0, 128, 255));
             return picked.isEmpty() ? QVariantMap() : picked.takeFirst().first().toMap();
         } },
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.text);
        const QVariantMap made = tool.make();
        EXPECT_EQ(made["text"], tool.text);
        EXPECT_EQ(fakes.pasteboard().text(), tool.text);
        // The confirmation under the shelf finds it by its id, and names it.
        const std::optional<ClipItem> clip = shelf->clip(made["id"].toString());
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->text, tool.text);
    }
    EXPECT_EQ(model->library().items.size(), 3);
}

TEST_F(ShelfClipboardTest, AgesFollowTheClockOnlyWhileTheShelfIsShown)
{
    // The scheduler moves the clock along as it advances.
    QSignalSpy ticks(shelf.get(), &ShelfClipboard::nowChanged);
    const QDateTime made = fakes.clock().current;
    // Hidden: nothing runs, whatever the time.
    fakes.scheduler().advance(std::chrono::minutes(3));
    EXPECT_EQ(ticks.count(), 0);

    // Right as it opens, then each second.
    shelf->setShown(true);
    EXPECT_EQ(shelf->now(), made.addSecs(180));
    fakes.scheduler().advance(ShelfClipboard::ageInterval);
    EXPECT_EQ(shelf->now(), made.addSecs(181));
    EXPECT_EQ(ticks.count(), 2);

    shelf->setShown(false);
    fakes.scheduler().advance(std::chrono::minutes(1));
    EXPECT_EQ(ticks.count(), 2);
    EXPECT_EQ(shelf->now(), made.addSecs(181));
}

} // namespace

namespace {

// The strip's rows: a new copy inserts one row, a pin changes one, a deletion removes one; the rows
// of untouched clips (and so their cards) stay as they are. Each row carries the bounded text its
// card lays out, however long the clip.
TEST_F(ShelfClipboardTest, TheStripChangesOnlyTheRowsOfTouchedClips)
{
    const QString huge(20 * 1024 * 1024, QLatin1Char('y'));
    const ClipItem big = add(ClipKind::text, huge);
    const ClipItem older = add(ClipKind::text, "older");
    ClipListModel& rows = *shelf->filteredModel();
    ASSERT_EQ(rows.rowCount(), 2);
    const auto row = [&](int i) { return rows.data(rows.index(i), Qt::UserRole).toMap(); };
    EXPECT_EQ(row(1)["cardText"].toString().size(), pellandrine::ClipPreview::cardLength + 1);
    EXPECT_EQ(row(1)["text"].toString().size(), huge.size());
    EXPECT_EQ(rows.roleNames().value(Qt::UserRole), "modelData");

    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    const ClipItem fresh = add(ClipKind::text, "fifteen bytes!!");
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.first().at(1).toInt(), 0);
    // The clip that was first has one before it now, which its day label is told from.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(removed.count() + moved.count() + reset.count(), 0);
    changed.clear();

    model->togglePin(big.id);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 2);
    model->deleteItems(QList<QUuid>{older.id}, false);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    // A copy of an earlier content moves that clip to the front.
    add(ClipKind::text, huge);
    EXPECT_EQ(moved.count(), 1);
    QStringList ids;
    for (int i = 0; i < rows.rowCount(); ++i)
        ids.append(row(i)["id"].toString());
    QStringList expected;
    for (const ClipItem& clip : model->filteredItems())
        expected.append(id(clip));
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(ids.first(), id(big));
    EXPECT_EQ(ids.size(), 2);
    EXPECT_EQ(ids.last(), id(fresh));
}

// Each row names when the clip before it in the strip was made (its card's day label is told from
// it), and keeps doing so as clips come, go and move; the first row names none. A clip is found in
// the strip by its id, and a clip the filter hides is in no place of it.
TEST_F(ShelfClipboardTest, EachRowNamesWhenTheClipBeforeItWasMade)
{
    add(ClipKind::text, "oldest", 3 * 86400);
    const ClipItem middle = add(ClipKind::text, "middle", 86400);
    const ClipItem link = add(ClipKind::link, "https://example.org", 60);
    ClipListModel& rows = *shelf->filteredModel();
    const auto before = [&] {
        QList<QVariant> list;
        for (int i = 0; i < rows.rowCount(); ++i)
            list.append(rows.data(rows.index(i), Qt::UserRole).toMap().value("previousCreatedAt"));
        return list;
    };
    EXPECT_EQ(before(), QList<QVariant>({ QVariant(), link.createdAt, middle.createdAt }));

    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    model->deleteItems(QList<QUuid> { middle.id }, false);
    EXPECT_EQ(before(), QList<QVariant>({ QVariant(), link.createdAt }));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);

    // Copied again, the oldest clip moves to the front with its time; the link has it before it.
    add(ClipKind::text, "oldest");
    const QDateTime first = rows.data(rows.index(0), Qt::UserRole).toMap().value("createdAt").toDateTime();
    EXPECT_EQ(before(), QList<QVariant>({ QVariant(), first }));

    struct Case {
        QString id;
        int index;
    };
    const QString linkID = id(link);
    const QString frontID = rows.data(rows.index(0), Qt::UserRole).toMap().value("id").toString();
    for (const Case& c : { Case { frontID, 0 }, Case { linkID, 1 }, Case { id(middle), -1 }, Case { QString(), -1 } })
        EXPECT_EQ(shelf->filteredIndex(c.id), c.index) << c.id.toStdString();
    shelf->selectFilter("kind:link");
    EXPECT_EQ(shelf->filteredIndex(linkID), 0);
    EXPECT_EQ(shelf->filteredIndex(frontID), -1);
    EXPECT_EQ(before(), QList<QVariant>({ QVariant() }));
}

// A search takes the clips it hides out of the strip and clearing it brings them back, each run of
// neighbours in one step (a long history's search otherwise cost a step per clip), in the
// library's order, with the rows left standing told of their new neighbours.
TEST_F(ShelfClipboardTest, ASearchTakesAwayAndBringsBackRunsOfRows)
{
    const QStringList library { "apple 0", "pear 1", "pear 2", "apple 3", "pear 4", "pear 5", "apple 6" };
    for (qsizetype i = library.size() - 1; i >= 0; --i)
        add(ClipKind::text, library.at(i), i * 60);
    ASSERT_EQ(texts(), library);
    ClipListModel& rows = *shelf->filteredModel();
    const auto rowTexts = [&] {
        QStringList list;
        for (const QVariant& row : stripRows(*shelf))
            list.append(row.toMap().value("text").toString());
        return list;
    };
    const auto ranges = [](const QSignalSpy& spy) {
        QList<QPair<int, int>> list;
        for (const QList<QVariant>& signal : spy)
            list.append({ signal.at(1).toInt(), signal.at(2).toInt() });
        return list;
    };
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

    model->setQuery("apple");
    EXPECT_EQ(rowTexts(), QStringList({ "apple 0", "apple 3", "apple 6" }));
    EXPECT_EQ(ranges(removed), (QList<QPair<int, int>> { { 4, 5 }, { 1, 2 } }));

    changed.clear();
    model->setQuery(QString());
    EXPECT_EQ(rowTexts(), library);
    EXPECT_EQ(ranges(inserted), (QList<QPair<int, int>> { { 1, 2 }, { 4, 5 } }));
    EXPECT_EQ(moved.count(), 0);
    QList<int> changedRows;
    for (const QList<QVariant>& signal : changed)
        changedRows.append(signal.at(0).toModelIndex().row());
    EXPECT_EQ(changedRows, QList<int>({ 3, 6 }));
    const QVariantList maps = stripRows(*shelf);
    for (qsizetype i = 1; i < maps.size(); ++i)
        EXPECT_EQ(maps.at(i).toMap().value("previousCreatedAt"), maps.at(i - 1).toMap().value("createdAt")) << i;
}

// A library of 100,000 clips (a hand-edited file, or one kept under a hand-set limit of 100,000)
// is read without holding up the start: cut to the newest clips the limit keeps before the shelf
// builds a card of any, the kept clips spared, the cut logged with its count and written back.
TEST_F(ShelfClipboardTest, AHugeLibraryIsCutToTheLimitBeforeTheShelfIsBuilt)
{
    constexpr int kClips = 100'000;
    // Written as bytes: building the clips and saving them through the store takes longer than
    // the load under test.
    QByteArray json = R"({"collections": [], "items": [)";
    json.reserve(kClips * 190);
    const QDateTime newest = fakes.clock().current;
    for (int i = 0; i < kClips; ++i) {
        if (i > 0)
            json += ',';
        // Every 10,000th clip, the oldest among them, pinned: kept whatever the limit.
        const bool pinned = i % 10'000 == 9'999;
        json += R"({"collectionIDs": [], "createdAt": ")" + pellandrine::JsonDate::encode(newest.addSecs(-i)).toLatin1()
                + R"(", "id": ")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1()
                + R"(", "isPinned": )" + (pinned ? "true" : "false") + R"(, "kind": "text", "text": "clip number )"
                + QByteArray::number(i) + R"( with a line or two of text to preview"})";
    }
    json += "]}";
    const QString path = home.write(".local/share/Pellandrine/" + pellandrine::ClipboardLibrary::relativeFilePath(), json);
    ASSERT_EQ(path, model->libraryPath());

    // As hand-set in the settings file; it reads as the largest limit the settings offer.
    settings->setClipboardLimit(kClips);
    // The main thread's longest stall from the start to a shelf showing the library: the
    // constructors, then each turn of the event loop while the file is read.
    QElapsedTimer mainThread;
    mainThread.start();
    ClipboardModel loaded({ *fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(), fakes.pasteboard(),
                              "quorvelle" },
        *settings);
    ShelfClipboard loadedShelf(loaded, fakes.screenTools(), fakes.clock(), fakes.scheduler());
    qint64 longestStall = mainThread.elapsed();
    EXPECT_TRUE(loaded.isLoading());
    // Only the stalls are judged: the read itself may take minutes beside a parallel build.
    QDeadlineTimer deadline(240'000);
    while (loaded.isLoading() && !deadline.hasExpired()) {
        mainThread.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        longestStall = std::max(longestStall, mainThread.elapsed());
    }
    ASSERT_FALSE(loaded.isLoading());
    // Generous for a busy two-core machine under the sanitizers; reading the file on the main
    // thread took seconds there, building the shelf for every clip tens of seconds.
    EXPECT_LT(longestStall, 1000);

    const int limit = ClipboardModel::kLargestLimit;
    const QVariantList shown = stripRows(loadedShelf);
    ASSERT_EQ(shown.size(), limit + 10);
    for (int i = 0; i < limit; ++i)
        ASSERT_EQ(shown.at(i).toMap().value("text"), QStringLiteral("clip number %1 with a line or two of text to preview").arg(i));
    for (int pin = 0; pin < 10; ++pin)
        EXPECT_EQ(shown.at(limit + pin).toMap().value("isPinned"), true);
    EXPECT_EQ(loadedShelf.filteredModel()->rowCount(), limit + 10);
    EXPECT_EQ(fakes.log().lines.filter(QStringLiteral("removed %1 clips beyond the history limit of %2")
                                           .arg(kClips - limit - 10)
                                           .arg(limit))
                  .size(),
        1)
        << fakes.log().lines.join('\n').toStdString();
    loaded.finishSaving();
    auto stored = pellandrine::JSONFileStore(path).load<pellandrine::ClipboardLibrary>(
        [] { return pellandrine::ClipboardLibrary {}; });
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value(), loaded.library());
}

} // namespace
