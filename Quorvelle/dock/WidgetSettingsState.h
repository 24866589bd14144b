#pragma once

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// Which widget kind the widget settings popover shows. The kind stays after the popover closes;
// the next opening replaces it.
class WidgetSettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    // The kind's raw value; empty while none is chosen.
    Q_PROPERTY(QString widget READ widgetRawValue NOTIFY widgetChanged)
public:
    explicit WidgetSettingsState(QObject* parent = nullptr);

    [[nodiscard]] std::optional<pellandrine::DockWidget> widget() const { return m_widget; }
    [[nodiscard]] QString widgetRawValue() const;
    // Observers hear only of a different kind.
    void setWidget(std::optional<pellandrine::DockWidget> widget);

    // The popover's size for `widget`, and for no kind.
    [[nodiscard]] static QSize size(std::optional<pellandrine::DockWidget> widget);
    // From a view: a raw value that names no kind gives the size of no kind.
    Q_INVOKABLE QSize sizeFor(const QString& widget) const;

signals:
    void widgetChanged();

private:
    std::optional<pellandrine::DockWidget> m_widget;
};

} // namespace quorvelle
