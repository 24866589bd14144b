/*
 * Answers the gallery's questions from the widget catalogue and the active profile, and passes
 * clicks on to the application model. It keeps no copy of the profile: a call that needs it asks
 * the model again, and the model's activeProfileChanged makes QML read addedWidgets again.
 */
#include "WidgetGallery.h"

#include "AppModel.h"

#include <PellandrineCore/clipboard/SearchFold.h>
#include <PellandrineCore/dock/DockWidget.h>
#include <PellandrineCore/dock/GallerySection.h>

#include <QtCore/QLocale>
#include <QtCore/QThread>

namespace quorvelle {

using pellandrine::DockWidget;
using pellandrine::GallerySection;

WidgetGallery::WidgetGallery(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&m_model, &AppModel::activeProfileChanged, this, &WidgetGallery::addedWidgetsChanged);
}

QStringList WidgetGallery::addedWidgets() const
{
    QStringList added;
    if (const auto profile = m_model.activeProfile()) {
        // Items without a widget are skipped and a repeated kind is listed once, at its first
        // place: A, B, A gives A, B.
        for (const pellandrine::DockItem& item : profile->items)
            if (item.widget && !added.contains(*item.widget))
                added.append(*item.widget);
    }
    return added;
}

int WidgetGallery::count() const
{
    return DockWidget::count;
}

QVariantList WidgetGallery::sections(const QString& query) const
{
    // Must be called on the thread this object lives in; the assertion checks it in debug builds.
    Q_ASSERT(QThread::currentThread() == thread());
    QVariantList result;
    // The folding is made from the default locale at each call, so nothing about it is cached
    // between searches.
    const QList<GallerySection> sections = GallerySection::sections(query, pellandrine::SearchFold::forLocale(QLocale()));
    for (const GallerySection& section : sections) {
        QStringList widgets;
        for (const DockWidget widget : section.widgets)
            widgets.append(widget.rawValue());
        result.append(QVariantMap{{QStringLiteral("name"), section.name},
                                  {QStringLiteral("symbol"), DockWidget::categorySymbol(section.name)},
                                  {QStringLiteral("widgets"), widgets}});
    }
    return result;
}

void WidgetGallery::toggle(const QString& widget)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const auto profile = m_model.activeProfile();
    if (!profile)
        return;
    if (profile->containsWidget(widget))
        m_model.removeWidget(widget, profile->id);
    else
        m_model.addWidget(widget, profile->id);
}

QString WidgetGallery::dragPayload(const QString& widget) const
{
    const auto kind = DockWidget::fromRawValue(widget);
    // Text that names no kind gives an empty payload.
    return kind ? kind->dragPayload() : QString();
}

} // namespace quorvelle
