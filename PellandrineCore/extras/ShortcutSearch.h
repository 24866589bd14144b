#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine::ShortcutSearch {

// Whether `name` holds `query` as typed (not trimmed), ignoring case and accents: "mail" is found
// in "Open Mail" and "MAIL digest", "cafe" in "Café au lait". An empty query is found everywhere.
[[nodiscard]] bool matches(const QString& name, const QString& query);

// The names that match, in their order.
[[nodiscard]] QStringList filter(const QStringList& names, const QString& query);

} // namespace pellandrine::ShortcutSearch
