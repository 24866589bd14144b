#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// How the translate panel picks a target language when the user has not picked one, and how two
// language identifiers (BCP-47 style: en, de, zh-Hans, pt-BR) are compared: by base language only.
namespace TranslationTarget {

// The lower-cased first piece of the identifier split at "-" and "_", empty pieces dropped; empty
// for an identifier with no piece at all.
[[nodiscard]] QString base(const QString& identifier);

// The preferred languages that name a language, in order: the system's list holds "C", "POSIX"
// or "C.UTF-8" where no language is set, which no translation service knows.
[[nodiscard]] QStringList languagesOnly(const QStringList& preferred);

// The user's first preferred language (or "en" without one), except that text already in that
// language goes to English. Only the first preferred language is ever considered.
[[nodiscard]] QString choose(const std::optional<QString>& detected, const QStringList& preferred);

// True when the two identifiers share their base language (zh-Hans and zh-Hant do).
[[nodiscard]] bool isSameLanguage(const QString& first, const QString& second);

} // namespace TranslationTarget

} // namespace pellandrine
