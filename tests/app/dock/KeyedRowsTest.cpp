/*
 * Feeds a list model whole lists of entries and checks that it turns each new list into the
 * smallest set of row inserts, removals and moves. A test fills the model once, attaches signal
 * spies, then sets a second list, so the spies count just the second change. Kept rows must keep
 * their identity, which views and persistent indexes depend on, and the model must not fall back
 * on a reset.
 */
#include "dock/kit/KeyedRows.h"

#include <QtCore/QPersistentModelIndex>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using quorvelle::KeyedRows;

namespace {

// Makes one entry per character, so "abc" gives ids a, b and c in that order. The optional text is
// added to each title and leaves the ids alone.
QVariantList keyedRowsEntries(const QString& keys, const QString& text = {})
{
    QVariantList entries;
    for (const QChar key : keys)
        entries.append(QVariantMap{{"id", QString(key)}, {"title", QString(key) + text}});
    return entries;
}

QString keyedRowsKeys(const KeyedRows& rows)
{
    QString keys;
    for (int row = 0; row < rows.rowCount(); ++row)
        keys += rows.data(rows.index(row), KeyedRows::KeyRole).toString();
    return keys;
}

TEST(KeyedRowsTest, EachChangeTouchesOnlyTheRowsThatChanged)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
        int inserted;
        int removed;
        int moved;
    } cases[] = {
        {"append", "abc", "abcd", 1, 0, 0},
        {"delete in the middle", "abcd", "abd", 0, 1, 0},
        {"clear the done ones", "abcdef", "bdf", 0, 3, 0},
        {"move to the front", "abcd", "dabc", 0, 0, 1},
        {"replace all", "ab", "xyz", 3, 2, 0},
        {"empty", "abc", "", 0, 3, 0},
        {"same", "abc", "abc", 0, 0, 0},
        // A repeated id (a hand-edited file) keeps one row per entry all the same.
        {"repeated id", "ab", "aab", 1, 0, 0},
    };
    for (const auto& c : cases) {
        KeyedRows rows;
        // Checks the model's own consistency at every signal. In this mode it logs what it finds
        // and does not fail the test.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Warning);
        rows.setEntries(keyedRowsEntries(c.from));
        // A row kept through the change is the same row afterwards.
        const QString from = c.from;
        const QString to = c.to;
        int kept = -1;
        // Ends with the last row of the old list whose key is also in the new one, or -1 if none
        // is. For "abcd" to "dabc" that is row 3, the row that moves.
        for (int i = 0; i < from.size(); ++i)
            if (to.contains(from[i]))
                kept = i;
        const QPersistentModelIndex keptRow = kept >= 0 ? QPersistentModelIndex(rows.index(kept)) : QPersistentModelIndex();
        QSignalSpy inserted(&rows, &KeyedRows::rowsInserted);
        QSignalSpy removed(&rows, &KeyedRows::rowsRemoved);
        QSignalSpy moved(&rows, &KeyedRows::rowsMoved);
        QSignalSpy reset(&rows, &KeyedRows::modelReset);
        rows.setEntries(keyedRowsEntries(to));
        EXPECT_EQ(keyedRowsKeys(rows), to) << c.name;
        // These count signals, not rows: "abc" to "" gives three removals, one for each row,
        // though the rows are adjacent.
        EXPECT_EQ(inserted.size(), c.inserted) << c.name;
        EXPECT_EQ(removed.size(), c.removed) << c.name;
        EXPECT_EQ(moved.size(), c.moved) << c.name;
        EXPECT_EQ(reset.size(), 0) << c.name;
        if (kept >= 0) {
            ASSERT_TRUE(keptRow.isValid()) << c.name;
            EXPECT_EQ(keptRow.data(KeyedRows::KeyRole).toString(), QString(from[kept])) << c.name;
        }
    }
}

TEST(KeyedRowsTest, AnEntryChangedInPlaceIsUpdatedNotReplaced)
{
    KeyedRows rows;
    rows.setEntries(keyedRowsEntries("abc"));
    QSignalSpy changed(&rows, &KeyedRows::dataChanged);
    QSignalSpy removed(&rows, &KeyedRows::rowsRemoved);
    QVariantList entries = keyedRowsEntries("abc");
    // The id stays b and the title differs, so this must come out as a data change on row 1, with
    // no removal.
    entries[1] = QVariantMap{{"id", "b"}, {"title", "b done"}};
    rows.setEntries(entries);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(rows.data(rows.index(1), KeyedRows::EntryRole).toMap()["title"], "b done");
}

} // namespace
