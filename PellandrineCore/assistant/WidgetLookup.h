#pragma once

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Finds the widget kind a person (or the language model) names, among `kinds` in their order:
// first a title equal to the name ignoring case ("clock" is Clock, not World Clock), then the
// longest title that contains the name or is contained in it, ignoring case and diacritics; the
// earlier kind wins a tie. The name loses its spaces and tabs at both ends; an empty name finds
// nothing.
namespace WidgetLookup {

[[nodiscard]] std::optional<DockWidget> widgetNamed(const QString& name, const QList<DockWidget>& kinds,
                                                    const QLocale& locale = QLocale());

// `text` without spaces and tabs at both ends (line breaks stay).
[[nodiscard]] QString trimSpacesAndTabs(const QString& text);

} // namespace WidgetLookup

} // namespace pellandrine
