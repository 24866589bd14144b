/*
 * Turns a whole new list into the row removals, moves, insertions and updates that lead from the
 * old one to it. Each change to m_entries sits between its begin and end calls, as attached views
 * require. For example, [a, b, c] set to [c, a, d] first drops b, then moves c to the front, finds
 * a in place and inserts d.
 */
#include "KeyedRows.h"

#include <QtCore/QSet>

#include <algorithm>

namespace quorvelle {

namespace {

// Entries without an "id" share one empty key and so match each other.
QString keyedRowsKey(const QVariant& entry)
{
    return entry.toMap().value(QStringLiteral("id")).toString();
}

} // namespace

void KeyedRows::setEntries(const QVariantList& entries)
{
    // First drop the entries that went, then bring each place to its new entry by a move from
    // further down, an insertion, or an in-place change.
    QSet<QString> kept;
    kept.reserve(entries.size());
    for (const QVariant& entry : entries)
        kept.insert(keyedRowsKey(entry));
    // Backwards, so a removal does not shift the rows still to be visited.
    for (qsizetype row = m_entries.size() - 1; row >= 0; --row) {
        if (kept.contains(keyedRowsKey(m_entries[row])))
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_entries.removeAt(row);
        endRemoveRows();
    }
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const QVariant& entry = entries[row];
        const QString key = keyedRowsKey(entry);
        if (row < m_entries.size() && keyedRowsKey(m_entries[row]) == key) {
            if (m_entries[row] != entry) {
                m_entries[row] = entry;
                emit dataChanged(index(int(row)), index(int(row)));
            }
            continue;
        }
        // Rows above this one are already settled, so the search starts here.
        const auto later = std::find_if(m_entries.begin() + std::min(row, m_entries.size()), m_entries.end(),
                                        [&key](const QVariant& e) { return keyedRowsKey(e) == key; });
        if (later == m_entries.end()) {
            beginInsertRows({}, int(row), int(row));
            m_entries.insert(row, entry);
            endInsertRows();
            continue;
        }
        const int from = int(later - m_entries.begin());
        // The move always goes up, since this row itself did not match; the destination is
        // therefore the plain row number. A downward move would need one more.
        beginMoveRows({}, from, from, {}, int(row));
        m_entries.move(from, row);
        endMoveRows();
        if (m_entries[row] != entry) {
            m_entries[row] = entry;
            emit dataChanged(index(int(row)), index(int(row)));
        }
    }
    // Only a list that repeats an id leaves rows over.
    if (m_entries.size() > entries.size()) {
        // Old [a, a] set to [a] keeps both in the first pass, and the second is cut here.
        beginRemoveRows({}, int(entries.size()), int(m_entries.size() - 1));
        m_entries.resize(entries.size());
        endRemoveRows();
    }
    emit entriesChanged();
}

int KeyedRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant KeyedRows::data(const QModelIndex& index, int role) const
{
    // Also rejects a row past the end, which the indexing below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant& entry = m_entries[index.row()];
    switch (role) {
    case EntryRole:
        return entry;
    case KeyRole:
        return keyedRowsKey(entry);
    default:
        return {};
    }
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    return {{EntryRole, "entry"}, {KeyRole, "key"}};
}

} // namespace quorvelle
