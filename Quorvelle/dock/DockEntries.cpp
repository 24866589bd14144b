#include "DockEntries.h"

#include "AppModel.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QSet>

namespace quorvelle {

using pellandrine::DockItem;
using pellandrine::DockWidget;

namespace {

QList<DockItem> drawnItems(const AppModel& model)
{
    QList<DockItem> drawn;
    if (const auto profile = model.activeProfile()) {
        // Each kind once: the bar never adds a kind twice, and a hand-made profile with thousands
        // of entries would otherwise make thousands of tiles before the bar could show.
        QSet<QString> kinds;
        for (const DockItem& item : profile->items)
            if (item.widget && !kinds.contains(*item.widget) && DockWidget::fromRawValue(*item.widget)) {
                kinds.insert(*item.widget);
                drawn.append(item);
            }
    }
    return drawn;
}

qsizetype indexOf(const QList<DockItem>& items, const QUuid& id, qsizetype from)
{
    for (qsizetype i = from; i < items.size(); ++i)
        if (items[i].id == id)
            return i;
    return -1;
}

} // namespace

DockEntries::DockEntries(AppModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
    , m_items(drawnItems(model))
{
    connect(&m_model, &AppModel::activeProfileChanged, this, &DockEntries::sync);
    connect(&m_model, &AppModel::isEditingDockChanged, this, &DockEntries::isEditingChanged);
}

int DockEntries::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DockEntries::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DockItem& item = m_items[index.row()];
    switch (role) {
    case ItemIDRole: return item.id.toString(QUuid::WithoutBraces);
    case WidgetRole: return item.widget.value_or(QString());
    default: return {};
    }
}

QHash<int, QByteArray> DockEntries::roleNames() const
{
    return { { ItemIDRole, "itemID" }, { WidgetRole, "widget" } };
}

bool DockEntries::isEditing() const
{
    return m_model.isEditingDock();
}

void DockEntries::remove(const QString& itemID)
{
    const QUuid id(itemID);
    const auto profile = m_model.activeProfile();
    if (id.isNull() || !profile)
        return;
    m_model.removeItem(id, profile->id);
}

void DockEntries::sync()
{
    const QList<DockItem> target = drawnItems(m_model);
    if (target == m_items)
        return;
    const int before = count();

    // Entries that left, from the end so the rows ahead keep their numbers.
    for (qsizetype row = m_items.size() - 1; row >= 0; --row) {
        if (indexOf(target, m_items[row].id, 0) < 0) {
            beginRemoveRows({}, int(row), int(row));
            m_items.removeAt(row);
            endRemoveRows();
        }
    }
    // Then, place by place: the entry already there stays, one further down moves up, a new one is
    // inserted.
    for (qsizetype row = 0; row < target.size(); ++row) {
        const DockItem& wanted = target[row];
        if (row < m_items.size() && m_items[row].id == wanted.id) {
            if (m_items[row] != wanted) {
                m_items[row] = wanted;
                emit dataChanged(index(int(row)), index(int(row)));
            }
            continue;
        }
        const qsizetype from = indexOf(m_items, wanted.id, row + 1);
        if (from >= 0) {
            beginMoveRows({}, int(from), int(from), {}, int(row));
            m_items.move(from, row);
            endMoveRows();
            if (m_items[row] != wanted) {
                m_items[row] = wanted;
                emit dataChanged(index(int(row)), index(int(row)));
            }
        } else {
            beginInsertRows({}, int(row), int(row));
            m_items.insert(row, wanted);
            endInsertRows();
        }
    }
    // Only a hand-made file with one identifier twice leaves rows over.
    if (m_items.size() > target.size()) {
        beginRemoveRows({}, int(target.size()), int(m_items.size() - 1));
        m_items.resize(target.size());
        endRemoveRows();
    }
    if (count() != before)
        emit countChanged();
}

} // namespace quorvelle
