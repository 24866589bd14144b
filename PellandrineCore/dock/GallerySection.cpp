/*
 * Filters the widget catalogue for the gallery's search, walking the categories outside and the
 * catalogue inside, so the result follows the gallery's order of sections first and the
 * catalogue's order within each.
 */
#include "GallerySection.h"

#include <PellandrineCore/clipboard/SearchFold.h>

namespace pellandrine {

QList<GallerySection> GallerySection::sections(QStringView query, SearchFold& fold)
{
    QList<GallerySection> result;
    for (const QString& category : DockWidget::galleryCategories()) {
        GallerySection section{category, {}};
        // A hit on the category's name lets its whole block through; the kinds' own texts are then
        // not searched.
        const bool categoryMatches = query.isEmpty() || fold.contains(category, query);
        for (const DockWidget widget : DockWidget::allCases()) {
            if (widget.galleryCategory() != category)
                continue;
            if (categoryMatches || fold.contains(widget.title(), query) || fold.contains(widget.description(), query))
                section.widgets.append(widget);
        }
        if (!section.widgets.isEmpty())
            result.append(std::move(section));
    }
    return result;
}

} // namespace pellandrine
