#pragma once

#include "platform/TranslationEngine.h"

#include <QtCore/QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace quorvelle {

class UserDefaults;

// A LibreTranslate-compatible service at the setting "translationService" (read afresh for every
// request): GET /languages and POST /translate, no API key. Each reply is bounded in time and size.
class LibreTranslateEngine final : public QObject, public TranslationEngine {
    Q_OBJECT
public:
    static constexpr char serviceKey[] = "translationService";
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    explicit LibreTranslateEngine(const UserDefaults& defaults, QObject* parent = nullptr);
    ~LibreTranslateEngine() override;

    void supportedLanguages(QObject* context, LanguagesAnswer answer) override;
    void translate(const QString& text, const std::optional<QString>& source, const QString& target,
                   QObject* context, TranslationAnswer answer) override;
    [[nodiscard]] QString location() const override;

    // Tests shorten it.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

private:
    [[nodiscard]] QUrl address() const;
    // Bounds the reply and calls `done` once with its body, or nothing when it failed (no
    // answer, an error status, cut off for its size, or its context gone).
    void watch(QNetworkReply* reply, QObject* context, std::function<void(std::optional<QByteArray>, QString)> done);

    const UserDefaults& m_defaults;
    QNetworkAccessManager* m_network;
    std::chrono::milliseconds m_transferTimeout{30000};
};

} // namespace quorvelle
