#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace quorvelle {

// Translates text between languages; on Linux a LibreTranslate-compatible service. Answers come
// back on the main thread, each to the callback of its own request, and only while `context` lives.
class TranslationEngine {
public:
    struct Failure {
        QString description;
    };
    using Result = std::variant<QString, Failure>;
    // What asking for the languages gave: the codes, or why there are none.
    struct Languages {
        std::optional<QStringList> codes;
        // Without codes: what became of the request, in the words every web client uses.
        QString failure;
        // Without codes: nothing answered at the address at all (no connection, no such host), so
        // the address set may be what is wrong. A service that answered badly is there.
        bool unanswered = false;

        friend bool operator==(const Languages&, const Languages&) = default;
    };
    using LanguagesAnswer = std::function<void(Languages languages)>;
    using TranslationAnswer = std::function<void(Result result)>;

    virtual ~TranslationEngine() = default;

    // The language codes it translates between, as it names them.
    virtual void supportedLanguages(QObject* context, LanguagesAnswer answer) = 0;
    // Translates plain text; no source means the engine recognises it.
    virtual void translate(const QString& text, const std::optional<QString>& source, const QString& target,
                           QObject* context, TranslationAnswer answer) = 0;
    // Where the engine is, as the panel names it when it is unavailable ("127.0.0.1:5000").
    [[nodiscard]] virtual QString location() const = 0;
    // The user default that says where the engine is; empty when no setting moves it.
    [[nodiscard]] virtual QString addressKey() const { return {}; }
};

} // namespace quorvelle
