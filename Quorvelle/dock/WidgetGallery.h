#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class AppModel;

// What the widget gallery reads and changes: the sections for a search, which kinds the active
// profile holds, and the click that adds or takes off a kind.
class WidgetGallery : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    // The raw values of the kinds the active profile holds; empty without an active profile.
    Q_PROPERTY(QStringList addedWidgets READ addedWidgets NOTIFY addedWidgetsChanged)
    // The catalogue's size, whatever the search.
    Q_PROPERTY(int count READ count CONSTANT)
public:
    explicit WidgetGallery(AppModel& model, QObject* parent = nullptr);

    [[nodiscard]] QStringList addedWidgets() const;
    [[nodiscard]] int count() const;

    // The sections for `query`, each { name, symbol, widgets: [raw values] }, in gallery order.
    Q_INVOKABLE QVariantList sections(const QString& query) const;
    // Takes every entry of the kind out of the active profile when it holds one, else appends one.
    // Does nothing without an active profile.
    Q_INVOKABLE void toggle(const QString& widget);
    // The text a kind travels as when dragged onto the bar.
    Q_INVOKABLE QString dragPayload(const QString& widget) const;

signals:
    void addedWidgetsChanged();

private:
    AppModel& m_model;
};

} // namespace quorvelle
