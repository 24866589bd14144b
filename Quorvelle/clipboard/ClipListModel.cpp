#include "ClipListModel.h"

#include <QtCore/QSet>
#include <QtCore/QVariantMap>

namespace quorvelle {

namespace {

QString clipListModelID(const QVariant& item)
{
    return item.toMap().value(QStringLiteral("id")).toString();
}

} // namespace

int ClipListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ClipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || role != Qt::UserRole)
        return {};
    return m_items.at(index.row());
}

QHash<int, QByteArray> ClipListModel::roleNames() const
{
    return {{Qt::UserRole, "modelData"}};
}

void ClipListModel::update(const QVariantList& items)
{
    QSet<QString> wanted;
    for (const QVariant& item : items)
        wanted.insert(clipListModelID(item));
    // Rows that leave, from the end so the positions ahead stay right.
    for (qsizetype row = m_items.size() - 1; row >= 0; --row)
        if (!wanted.contains(clipListModelID(m_items.at(row)))) {
            beginRemoveRows({}, int(row), int(row));
            m_items.removeAt(row);
            endRemoveRows();
        }
    for (qsizetype row = 0; row < items.size(); ++row) {
        const QString id = clipListModelID(items.at(row));
        qsizetype found = -1;
        for (qsizetype at = row; at < m_items.size() && found < 0; ++at)
            if (clipListModelID(m_items.at(at)) == id)
                found = at;
        if (found < 0) {
            beginInsertRows({}, int(row), int(row));
            m_items.insert(row, items.at(row));
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, int(found), int(found), {}, int(row));
            m_items.move(found, row);
            endMoveRows();
        }
        if (m_items.at(row) != items.at(row)) {
            m_items[row] = items.at(row);
            emit dataChanged(index(int(row)), index(int(row)), {Qt::UserRole});
        }
    }
}

} // namespace quorvelle
