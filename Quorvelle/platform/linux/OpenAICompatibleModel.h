#pragma once

#include "platform/LanguageModel.h"

#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quorvelle {

class UserDefaults;

// An OpenAI-compatible chat server (a llama.cpp server, Ollama) at the setting "assistantEndpoint"
// with the model "assistantModel" (empty: the first the server lists), both read afresh for every
// request: GET <endpoint>/models and POST <endpoint>/chat/completions. No API key is sent or kept.
// Each reply is bounded in time and size.
class OpenAICompatibleModel final : public QObject, public LanguageModel {
    Q_OBJECT
public:
    static constexpr char endpointKey[] = "assistantEndpoint";
    static constexpr char modelKey[] = "assistantModel";
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    explicit OpenAICompatibleModel(const UserDefaults& defaults, QObject* parent = nullptr);
    ~OpenAICompatibleModel() override;

    void checkAvailability(QObject* context, AvailabilityAnswer answer) override;
    void complete(const QList<pellandrine::ChatMessage>& messages, const QList<pellandrine::ChatTool>& tools,
                  QObject* context, ReplyAnswer answer) override;

    // Tests shorten them.
    void setCheckTimeout(std::chrono::milliseconds timeout) { m_checkTimeout = timeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

private:
    struct Response {
        std::optional<QByteArray> body;
        int status = 0;
        QString failure;
    };
    // Nothing when the setting holds no endpoint that may be used.
    [[nodiscard]] std::optional<QUrl> endpoint() const;
    // Bounds the reply and calls `done` once, unless `context` is gone by then.
    void watch(QNetworkReply* reply, QObject* context, std::function<void(Response)> done);

    const UserDefaults& m_defaults;
    QNetworkAccessManager* m_network;
    std::chrono::milliseconds m_checkTimeout{2000};
    std::chrono::milliseconds m_requestTimeout{120000};
    // The first model the server listed at the last check, used while the setting names none.
    QString m_listedModel;
};

} // namespace quorvelle
