#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The shelf's clips as a list view's model: one role, "modelData", holding the clip's map (with an
// "id"). A new list is applied as the smallest set of removals, moves, insertions and changed rows,
// so the cards of clips that did not change are kept as they are, not made anew.
class ClipListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shelf's clipboard")
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Makes the rows equal to `items`, keeping the rows whose map did not change.
    void update(const QVariantList& items);
    [[nodiscard]] const QVariantList& items() const { return m_items; }

private:
    QVariantList m_items;
};

} // namespace quorvelle
