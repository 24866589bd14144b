#pragma once

#include "DockWidget.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pellandrine {

class SearchFold;

// One block of the widget gallery: a category and its kinds that match the search, in catalogue
// order.
struct GallerySection {
    QString name;
    QList<DockWidget> widgets;

    bool operator==(const GallerySection&) const = default;

    // The gallery's sections for `query`: every kind when the query is empty (nothing is trimmed),
    // else the kinds whose title, category or description contains it, ignoring case and diacritics
    // as `fold`'s locale compares letters. Categories left without a kind get no section.
    [[nodiscard]] static QList<GallerySection> sections(QStringView query, SearchFold& fold);
};

} // namespace pellandrine
