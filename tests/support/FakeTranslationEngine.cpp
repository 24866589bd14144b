#include "FakeTranslationEngine.h"

namespace testing_support {

void FakeTranslationEngine::supportedLanguages(QObject* context, LanguagesAnswer answer)
{
    ++languageCalls;
    m_languageRequests.append({context, std::move(answer)});
}

void FakeTranslationEngine::translate(const QString& text, const std::optional<QString>& source,
                                      const QString& target, QObject* context, TranslationAnswer answer)
{
    ++translateCalls;
    translations.append({text, source, target, context, std::move(answer)});
}

bool FakeTranslationEngine::answer(qsizetype index, const Result& result)
{
    if (index < 0 || index >= translations.size())
        return false;
    const Translation held = translations.takeAt(index);
    if (held.context)
        held.answer(result);
    return true;
}

void FakeTranslationEngine::answerLanguages(const std::optional<QStringList>& codes)
{
    if (codes)
        answerLanguages(Languages{codes, {}, false});
    else
        answerLanguages(QStringLiteral("The translation service cannot be reached: Connection refused"), true);
}

void FakeTranslationEngine::answerLanguages(const QString& failure, bool unanswered)
{
    answerLanguages(Languages{std::nullopt, failure, unanswered});
}

void FakeTranslationEngine::answerLanguages(const Languages& languages)
{
    const auto held = std::exchange(m_languageRequests, {});
    for (const auto& [context, answer] : held) {
        if (context)
            answer(languages);
    }
}

} // namespace testing_support
