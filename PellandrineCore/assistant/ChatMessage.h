#pragma once

#include "ChatToolCall.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// One message of a conversation with a language model, in the roles of the OpenAI chat format.
struct ChatMessage {
    enum class Role { system, user, assistant, tool };

    Role role = Role::user;
    QString content;
    // An assistant message that called tools.
    QList<ChatToolCall> toolCalls;
    // A tool message: the call it answers.
    QString toolCallID;

    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

} // namespace pellandrine
