#pragma once

#include "ServiceClient.h"

#include "platform/LanguageModel.h"

#include <QtCore/QUrl>

#include <chrono>
#include <optional>

namespace quorvelle {

class SystemLog;
class UserDefaults;

// An OpenAI-compatible chat server (a llama.cpp server, Ollama) at the setting "assistantEndpoint"
// with the model "assistantModel" (empty: the first the server lists), both read afresh for every
// request: GET <endpoint>/models and POST <endpoint>/chat/completions. No API key is sent or kept.
// Each request is bounded whole, in time and size, and ends with its context (ServiceClient).
class OpenAICompatibleModel final : public QObject, public LanguageModel {
    Q_OBJECT
public:
    static constexpr char endpointKey[] = "assistantEndpoint";
    static constexpr char modelKey[] = "assistantModel";
    // How long a completion may take, in seconds (1 to 3600), for a model slower than the default
    // allows; absent or out of range: the default.
    static constexpr char timeoutKey[] = "assistantTimeoutSeconds";
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    explicit OpenAICompatibleModel(const UserDefaults& defaults, SystemLog* log = nullptr, QObject* parent = nullptr);
    ~OpenAICompatibleModel() override;

    void checkAvailability(QObject* context, AvailabilityAnswer answer) override;
    void complete(const QList<pellandrine::ChatMessage>& messages, const QList<pellandrine::ChatTool>& tools,
                  QObject* context, ReplyAnswer answer) override;

    // Deadlines from the request to the answer's last byte; tests shorten them.
    void setCheckTimeout(std::chrono::milliseconds timeout) { m_checkTimeout = timeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    [[nodiscard]] ServiceClient& client() { return m_client; }

private:
    // Nothing when the setting holds no endpoint that may be used.
    [[nodiscard]] std::optional<QUrl> endpoint() const;
    [[nodiscard]] std::chrono::milliseconds requestDeadline() const;

    const UserDefaults& m_defaults;
    ServiceClient m_client;
    std::chrono::milliseconds m_checkTimeout{2000};
    std::chrono::milliseconds m_requestTimeout{120000};
    // The first model the server listed at the last check, used while the setting names none.
    QString m_listedModel;
};

} // namespace quorvelle
