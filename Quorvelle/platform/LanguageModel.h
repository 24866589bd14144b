#pragma once

#include <PellandrineCore/assistant/ChatMessage.h>
#include <PellandrineCore/assistant/ChatTool.h>
#include <PellandrineCore/assistant/ChatToolCall.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <variant>

namespace quorvelle {

// A language model that answers a conversation and may ask for tools; on Linux an OpenAI-compatible
// chat server. One call is one round: the caller runs the tools it asks for and calls again.
// Answers come back on the main thread, each to the callback of its own request, and only while
// `context` lives.
class LanguageModel {
public:
    struct Availability {
        enum class State {
            available,
            // No endpoint the model may be reached at: none set, or one that may not be used.
            notConfigured,
            // The server answers but has no model ready yet.
            loading,
            // Nothing answers at the endpoint.
            unreachable,
        };
        State state = State::unreachable;
        // "host:port" of the endpoint; empty when there is none.
        QString location;
        // When unreachable because the server answered in a way that cannot be used (too slowly,
        // too much, unreadably, an error status): that, as one sentence. Empty when nothing answers.
        QString problem = {};
        friend bool operator==(const Availability&, const Availability&) = default;
    };
    struct Failure {
        QString description;
    };
    // The text of the answer, or the tools it calls (with any text that came along).
    struct Reply {
        QString text;
        QList<pellandrine::ChatToolCall> toolCalls;
    };
    using Result = std::variant<Reply, Failure>;
    using AvailabilityAnswer = std::function<void(Availability availability)>;
    using ReplyAnswer = std::function<void(Result result)>;

    virtual ~LanguageModel() = default;

    // Asks whether a model can answer now; never blocks.
    virtual void checkAvailability(QObject* context, AvailabilityAnswer answer) = 0;
    // One round of the conversation with these tools offered.
    virtual void complete(const QList<pellandrine::ChatMessage>& messages, const QList<pellandrine::ChatTool>& tools,
                          QObject* context, ReplyAnswer answer) = 0;
};

} // namespace quorvelle
