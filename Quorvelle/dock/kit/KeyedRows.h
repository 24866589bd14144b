#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// A list of entries (maps with an "id") as rows a view can animate. Setting `entries` changes only
// what changed, matched by id: entries that went are removed, new ones inserted, moved ones moved
// and changed ones updated in place, so a list view keeps the rows that stay and slides the others.
//     ListView { model: KeyedRows { entries: store.items } delegate: Row { required property var entry } }
class KeyedRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
public:
    enum Role {
        EntryRole = Qt::UserRole + 1,
        KeyRole,
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] const QVariantList& entries() const { return m_entries; }
    void setEntries(const QVariantList& entries);
    [[nodiscard]] int count() const { return int(m_entries.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void entriesChanged();

private:
    QVariantList m_entries;
};

} // namespace quorvelle
