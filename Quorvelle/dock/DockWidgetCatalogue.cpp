/*
 * Answers a view's questions about widget kinds by converting the raw value to a DockWidget afresh
 * on each call, so the object holds no state and only the list of raw values is cached.
 */
#include "DockWidgetCatalogue.h"

#include <PellandrineCore/dock/DockWidget.h>

using pellandrine::DockWidget;

namespace quorvelle {

DockWidgetCatalogue::DockWidgetCatalogue(QObject* parent)
    : QObject(parent)
{
}

QStringList DockWidgetCatalogue::rawValues() const
{
    // Built on the first call and kept for the rest of the run, which fits the property's
    // CONSTANT; returning it copies only a reference to the shared data.
    static const QStringList all = [] {
        QStringList values;
        for (const DockWidget widget : DockWidget::allCases())
            values << widget.rawValue();
        return values;
    }();
    return all;
}

bool DockWidgetCatalogue::contains(const QString& rawValue) const
{
    return DockWidget::fromRawValue(rawValue).has_value();
}

QString DockWidgetCatalogue::title(const QString& rawValue) const
{
    const auto widget = DockWidget::fromRawValue(rawValue);
    return widget ? widget->title() : QString();
}

QString DockWidgetCatalogue::description(const QString& rawValue) const
{
    const auto widget = DockWidget::fromRawValue(rawValue);
    return widget ? widget->description() : QString();
}

QString DockWidgetCatalogue::symbol(const QString& rawValue) const
{
    const auto widget = DockWidget::fromRawValue(rawValue);
    return widget ? widget->symbol() : QString();
}

bool DockWidgetCatalogue::opensSettingsOnTap(const QString& rawValue) const
{
    const auto widget = DockWidget::fromRawValue(rawValue);
    // The optional is tested first, so an unknown value gives false without being dereferenced.
    return widget && widget->opensSettingsOnTap();
}

} // namespace quorvelle
