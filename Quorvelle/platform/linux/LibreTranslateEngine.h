#pragma once

#include "ServiceClient.h"

#include "platform/TranslationEngine.h"

#include <QtCore/QUrl>

#include <chrono>

namespace quorvelle {

class SystemLog;
class UserDefaults;

// A LibreTranslate-compatible service at the setting "translationService" (read afresh for every
// request): GET /languages and POST /translate, no API key. Each reply is bounded in time and size.
class LibreTranslateEngine final : public QObject, public TranslationEngine {
    Q_OBJECT
public:
    static constexpr char serviceKey[] = "translationService";
    // How long a request may take, in seconds (1 to 3600); absent or out of range: the default.
    static constexpr char timeoutKey[] = "translationTimeoutSeconds";
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    explicit LibreTranslateEngine(const UserDefaults& defaults, SystemLog* log = nullptr, QObject* parent = nullptr);
    ~LibreTranslateEngine() override;

    void supportedLanguages(QObject* context, LanguagesAnswer answer) override;
    void translate(const QString& text, const std::optional<QString>& source, const QString& target,
                   QObject* context, TranslationAnswer answer) override;
    [[nodiscard]] QString location() const override;
    [[nodiscard]] QString addressKey() const override { return QLatin1String(serviceKey); }

    // The deadline from the request to the answer's last byte; tests shorten it.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

    [[nodiscard]] ServiceClient& client() { return m_client; }

private:
    [[nodiscard]] QUrl address() const;
    [[nodiscard]] ServiceClient::Limits limits() const;

    const UserDefaults& m_defaults;
    ServiceClient m_client;
    std::chrono::milliseconds m_transferTimeout{30000};
};

} // namespace quorvelle
