#pragma once

#include "platform/LanguageRecognizer.h"

#include <QtCore/QHash>

namespace testing_support {

// Recognises the texts it was told about, and counts how often it was asked.
class FakeLanguageRecognizer final : public quorvelle::LanguageRecognizer {
public:
    [[nodiscard]] std::optional<QString> dominantLanguage(const QString& text) const override
    {
        ++calls;
        const auto found = languages.constFind(text);
        return found == languages.constEnd() ? std::nullopt : std::optional(*found);
    }

    QHash<QString, QString> languages;
    mutable int calls = 0;
};

} // namespace testing_support
