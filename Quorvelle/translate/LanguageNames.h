#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace quorvelle {

// Language identifiers as the translate panel shows and compares them, through ICU.
namespace LanguageNames {

// The name `displayLocale` ("de_DE") gives the identifier; the identifier itself when it has none.
[[nodiscard]] QString displayName(const QString& identifier, const QString& displayLocale);

// The shortest identifier of the identifier's language and script, the region left out: de-DE
// gives de, pt-BR pt, zh-TW zh-Hant, zh-Hans-CN zh. Nothing for text that is no identifier.
// ICU's own minimisation keeps or adds a region (zh-Hant gives zh-TW), so the form is built here.
[[nodiscard]] std::optional<QString> minimalLanguage(const QString& identifier);

// The minimal identifiers of `codes`, each once, ordered by display name compared by code point;
// codes that are no identifier are left out.
[[nodiscard]] QStringList menuLanguages(const QStringList& codes, const QString& displayLocale);

} // namespace LanguageNames

} // namespace quorvelle
