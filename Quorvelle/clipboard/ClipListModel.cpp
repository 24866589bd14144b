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
    QSet<QUuid> wanted;
    wanted.reserve(clips.size());
    for (const pellandrine::ClipItem& clip : clips)
        wanted.insert(clip.id);
    // Rows that leave, from the end so the positions ahead stay right.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row)
        if (!wanted.contains(m_rows.at(row).clip.id)) {
            beginRemoveRows({}, int(row), int(row));
            m_rows.removeAt(row);
            endRemoveRows();
        }
    for (qsizetype row = 0; row < clips.size(); ++row) {
        Row wantedRow { clips.at(row), row > 0 ? std::optional(clips.at(row - 1).createdAt) : std::nullopt, {} };
        qsizetype found = -1;
        for (qsizetype at = row; at < m_rows.size() && found < 0; ++at)
            if (m_rows.at(at).clip.id == wantedRow.clip.id)
                found = at;
        if (found < 0) {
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
