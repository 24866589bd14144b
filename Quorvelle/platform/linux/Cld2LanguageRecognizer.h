#pragma once

#include "platform/LanguageRecognizer.h"

namespace quorvelle {

// The dominant language by CLD2's n-gram tables.
class Cld2LanguageRecognizer final : public LanguageRecognizer {
public:
    [[nodiscard]] std::optional<QString> dominantLanguage(const QString& text) const override;
};

} // namespace quorvelle
