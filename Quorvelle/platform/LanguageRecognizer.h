#pragma once

#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// Names the dominant language of a text.
class LanguageRecognizer {
public:
    virtual ~LanguageRecognizer() = default;

    // A BCP-47 identifier ("de", "zh-Hant"), or nothing when the language is unknown or the
    // guess is not reliable.
    [[nodiscard]] virtual std::optional<QString> dominantLanguage(const QString& text) const = 0;
};

} // namespace quorvelle
