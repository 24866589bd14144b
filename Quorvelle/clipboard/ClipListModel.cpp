#include "ClipListModel.h"

#include "ShelfClipboard.h"

#include <PellandrineCore/clipboard/ClipPreview.h>

#include <QtCore/QSet>
#include <QtCore/QVariantMap>

namespace quorvelle {

int ClipListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ClipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::UserRole)
        return {};
    const Row& row = m_rows.at(index.row());
    QVariantMap map = ShelfClipboard::toMap(row.clip);
    if (row.clip.text) {
        if (!row.cardText)
            row.cardText = pellandrine::ClipPreview::cardText(*row.clip.text);
        map.insert(QStringLiteral("cardText"), *row.cardText);
    }
    // A card's day label depends on the clip before it: given with the row, a card reads its own
    // row only, where reading the list made every card convert the whole history.
    if (row.previousCreatedAt)
        map.insert(QStringLiteral("previousCreatedAt"), *row.previousCreatedAt);
    return map;
}

QHash<int, QByteArray> ClipListModel::roleNames() const
{
    return {{Qt::UserRole, "modelData"}};
}

int ClipListModel::indexOf(const QUuid& id) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).clip.id == id)
            return int(row);
    return -1;
}

void ClipListModel::update(const QList<pellandrine::ClipItem>& clips)
{
    // Clearing a search over a long history brings back thousands of rows, typing one takes them
    // away: runs of neighbouring rows go and come in one step each, and a clip is told to be new
    // by a look-up, not by searching the rows after it.
    QSet<QUuid> wanted;
    wanted.reserve(clips.size());
    for (const pellandrine::ClipItem& clip : clips)
        wanted.insert(clip.id);
    // Rows that leave, from the end so the positions ahead stay right.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (wanted.contains(m_rows.at(last).clip.id))
            continue;
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).clip.id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
    QSet<QUuid> present;
    present.reserve(m_rows.size());
    for (const Row& row : std::as_const(m_rows))
        present.insert(row.clip.id);
    const auto rowFor = [&clips](qsizetype at) {
        return Row { clips.at(at), at > 0 ? std::optional(clips.at(at - 1).createdAt) : std::nullopt, {} };
    };
    for (qsizetype row = 0; row < clips.size(); ++row) {
        if (!present.contains(clips.at(row).id)) {
            qsizetype end = row + 1;
            while (end < clips.size() && !present.contains(clips.at(end).id))
                ++end;
            beginInsertRows({}, int(row), int(end - 1));
            m_rows.insert(row, end - row, Row {});
            for (qsizetype at = row; at < end; ++at)
                m_rows[at] = rowFor(at);
            endInsertRows();
            row = end - 1;
            continue;
        }
        Row wantedRow = rowFor(row);
        // The rows ahead of this one are placed; the clip is among the rest, unless the list names
        // it twice (which the library never does), and then it comes in again.
        qsizetype found = row;
        while (found < m_rows.size() && m_rows.at(found).clip.id != wantedRow.clip.id)
            ++found;
        if (found == m_rows.size()) {
            beginInsertRows({}, int(row), int(row));
            m_rows.insert(row, std::move(wantedRow));
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, int(found), int(found), {}, int(row));
            m_rows.move(found, row);
            endMoveRows();
        }
        if (!m_rows.at(row).sameAs(wantedRow)) {
            // A clip's text never changes under its id, so its card text stays.
            if (m_rows.at(row).clip.text == wantedRow.clip.text)
                wantedRow.cardText = m_rows.at(row).cardText;
            m_rows[row] = std::move(wantedRow);
            emit dataChanged(index(int(row)), index(int(row)), {Qt::UserRole});
        }
    }
}

} // namespace quorvelle
