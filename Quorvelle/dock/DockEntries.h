#pragma once

#include <PellandrineCore/profiles/DockItem.h>

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class AppModel;

// The entries the bar draws: those of the active profile whose widget names a kind of the catalogue,
// in order, each kind once (the first of its entries). An application entry, a widget text that
// names no kind, or a kind's second entry is left out (it stays in the profile). Follows the application model, announcing each change as the rows inserted, removed or
// moved, so a view keeps the tiles of the entries that stay.
class DockEntries : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the bar panel controller")
    // The bar is in edit mode: every entry shows its remove badge.
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY isEditingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ItemIDRole = Qt::UserRole + 1, WidgetRole };

    explicit DockEntries(AppModel& model, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool isEditing() const;
    [[nodiscard]] int count() const { return int(m_items.size()); }
    [[nodiscard]] const QList<pellandrine::DockItem>& items() const { return m_items; }
    [[nodiscard]] AppModel& model() const { return m_model; }

    // Takes the entry out of the active profile; does nothing without an active profile.
    Q_INVOKABLE void remove(const QString& itemID);

signals:
    void isEditingChanged();
    void countChanged();

private:
    void sync();

    AppModel& m_model;
    QList<pellandrine::DockItem> m_items;
};

} // namespace quorvelle
