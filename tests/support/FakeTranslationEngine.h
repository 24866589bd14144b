#pragma once

#include "platform/TranslationEngine.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>

#include <utility>

namespace testing_support {

// Holds every request until the test answers it, in any order or never.
class FakeTranslationEngine final : public quorvelle::TranslationEngine {
public:
    struct Translation {
        QString text;
        std::optional<QString> source;
        QString target;
        QPointer<QObject> context;
        TranslationAnswer answer;
    };

    void supportedLanguages(QObject* context, LanguagesAnswer answer) override;
    void translate(const QString& text, const std::optional<QString>& source, const QString& target,
                   QObject* context, TranslationAnswer answer) override;
    [[nodiscard]] QString location() const override { return QStringLiteral("127.0.0.1:5000"); }
    [[nodiscard]] QString addressKey() const override { return QStringLiteral("translationService"); }

    // Answers the request at `index` of `translations` (and forgets it); false when there is none.
    bool answer(qsizetype index, const Result& result);
    // Answers every languages request held; nothing stands for an engine that does not answer.
    void answerLanguages(const std::optional<QStringList>& codes);
    // Answers every languages request held with a service's failure (`unanswered`: none at all).
    void answerLanguages(const QString& failure, bool unanswered);

    QList<Translation> translations;
    int translateCalls = 0;
    int languageCalls = 0;

private:
    void answerLanguages(const Languages& languages);

    QList<QPair<QPointer<QObject>, LanguagesAnswer>> m_languageRequests;
};

} // namespace testing_support
