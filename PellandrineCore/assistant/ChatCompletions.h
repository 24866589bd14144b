#pragma once

#include "ChatMessage.h"
#include "ChatTool.h"
#include "ChatToolCall.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>
#include <variant>

namespace pellandrine {

// The requests to and answers of an OpenAI-compatible chat server (a llama.cpp server, Ollama):
// GET <endpoint>/models and POST <endpoint>/chat/completions with tools as functions. Answers are
// outside input: parsed strictly, anything unexpected is a failure with a sentence for the user.
namespace ChatCompletions {

// The endpoint used while the user has set none.
inline constexpr char defaultEndpoint[] = "http://127.0.0.1:8080/v1";

struct Failure {
    QString description;
    friend bool operator==(const Failure&, const Failure&) = default;
};

// The endpoint at `setting`, or nothing when it may not be used: empty, not http(s), with a user
// name, query or fragment, or plain http to another machine (questions and the agents' projects
// never travel unencrypted off this machine; https goes anywhere the user points it).
[[nodiscard]] std::optional<QUrl> endpoint(const QString& setting);
// "host:port", as the panel names the server that does not answer.
[[nodiscard]] QString hostAndPort(const QUrl& endpoint);
[[nodiscard]] QUrl modelsURL(const QUrl& endpoint);
[[nodiscard]] QUrl completionsURL(const QUrl& endpoint);

// The model identifiers of a /models answer ({"data":[{"id":...}]}, or Ollama's {"models":[...]}),
// in its order; nothing when it cannot be read.
[[nodiscard]] std::optional<QStringList> models(const QByteArray& body);

// The body of a completion request: the model (left out when empty), the messages and the tools as
// functions. No temperature and no token limit: the server's defaults hold.
[[nodiscard]] QByteArray requestBody(const QString& model, const QList<ChatMessage>& messages,
                                     const QList<ChatTool>& tools);

struct Reply {
    QString text;
    QList<ChatToolCall> toolCalls;
    friend bool operator==(const Reply&, const Reply&) = default;
};
// The first choice's message: its text, or the tools it calls.
[[nodiscard]] std::variant<Reply, Failure> reply(const QByteArray& body);
// The server's own reason in an error answer ({"error":{"message":...}} or {"error":"..."}), if any.
[[nodiscard]] std::optional<QString> errorMessage(const QByteArray& body);

// The arguments of `call` for `tool`: a JSON object (or a text holding one) with every parameter as
// text. Anything else is a failure that names the tool.
[[nodiscard]] std::variant<QJsonObject, Failure> toolArguments(const ChatToolCall& call, const ChatTool& tool);
// A call of a tool that was not offered.
[[nodiscard]] Failure unknownTool(const QString& name);

} // namespace ChatCompletions

} // namespace pellandrine
