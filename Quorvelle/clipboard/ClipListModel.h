#pragma once

#include <PellandrineCore/clipboard/ClipItem.h>

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// The shelf's clips as a list view's model: one role, "modelData", holding the clip's map (that of
// ShelfClipboard::toMap, with its "cardText" and the "previousCreatedAt" of the clip before it).
// The model keeps the clips themselves and makes a row's map only when the view asks for it, so a
// long history costs the shelf the cards it shows, not a map per clip. A new list is applied as the
// smallest set of removals, moves, insertions and changed rows, so the cards of clips that did not
// change are kept as they are, not made anew.
class ClipListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shelf's clipboard")
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Makes the rows equal to `clips`, keeping the rows whose clip and neighbour did not change.
    void update(const QList<pellandrine::ClipItem>& clips);
    // The row of the clip with `id`, or -1.
    [[nodiscard]] int indexOf(const QUuid& id) const;

private:
    struct Row {
        pellandrine::ClipItem clip;
        std::optional<QDateTime> previousCreatedAt;
        // The part of the text its card lays out, made when the row is first read.
        mutable std::optional<QString> cardText;

        [[nodiscard]] bool sameAs(const Row& other) const
        {
            return clip == other.clip && previousCreatedAt == other.previousCreatedAt;
        }
    };

    QList<Row> m_rows;
};

} // namespace quorvelle
