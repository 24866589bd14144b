/*
 * Remembers the chosen widget kind, signals when a different one is set, and looks up the
 * popover's size for a kind or for none.
 */
#include "WidgetSettingsState.h"

#include <PellandrineCore/dock/WidgetSettingsSize.h>

namespace quorvelle {

using pellandrine::DockWidget;

WidgetSettingsState::WidgetSettingsState(QObject* parent)
    : QObject(parent)
{
}

QString WidgetSettingsState::widgetRawValue() const
{
    return m_widget ? m_widget->rawValue() : QString();
}

void WidgetSettingsState::setWidget(std::optional<DockWidget> widget)
{
    if (widget == m_widget)
        return;
    // Stored before the signal, so a handler reading the property gets the new kind.
    m_widget = widget;
    emit widgetChanged();
}

QSize WidgetSettingsState::size(std::optional<DockWidget> widget)
{
    return pellandrine::WidgetSettingsSize::of(widget).toSize();
}

QSize WidgetSettingsState::sizeFor(const QString& widget) const
{
    return size(DockWidget::fromRawValue(widget));
}

} // namespace quorvelle
