#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QString>

namespace pellandrine {

// One call of a tool that a language model asks for, as it asked: its arguments are outside input
// and are read by ChatCompletions::toolArguments before anything runs.
struct ChatToolCall {
    QString id;
    QString name;
    // A JSON text (as OpenAI-compatible servers send it), an object, or anything else a server sent.
    QJsonValue arguments;

    friend bool operator==(const ChatToolCall&, const ChatToolCall&) = default;
};

} // namespace pellandrine
