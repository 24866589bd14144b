#pragma once

#include "LanguageModel.h"

#include <PellandrineCore/assistant/ChatMessage.h>
#include <PellandrineCore/assistant/ChatTool.h>

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <variant>

namespace quorvelle {

// One conversation with a language model: the instructions, every question and answer and every
// tool call with its result stay in it for the next question. A question runs its tool calls on the
// main thread and asks the model again until it answers in text, within fixed bounds: a model that
// calls unknown tools, sends arguments that cannot be read, asks for too many calls or never stops
// calling fails the question, and no tool of that round runs.
//
// Held by a shared pointer: a question in flight keeps its session alive, so dropping a session
// while it answers lets that answer finish and reach its caller.
class LanguageModelSession : public std::enable_shared_from_this<LanguageModelSession> {
public:
    static constexpr int maxToolRounds = 4;
    static constexpr int maxCallsPerRound = 8;

    struct Tool {
        pellandrine::ChatTool definition;
        // Runs on the main thread with arguments that hold every parameter as text; returns the output.
        std::function<QString(const QJsonObject& arguments)> call;
    };
    struct Failure {
        QString description;
    };
    using Result = std::variant<QString, Failure>;
    using Answer = std::function<void(Result result)>;

    [[nodiscard]] static std::shared_ptr<LanguageModelSession> make(LanguageModel& model, const QString& instructions,
                                                                    QList<Tool> tools);

    // Asks one question; `answer` gets the text or the failure, only while `context` lives. Never
    // asked while an earlier question is answered. Deleting `context` cancels the question: its
    // request ends, no tool of it runs, nothing of it stays in the conversation and the session
    // can be asked again at once.
    void respond(const QString& prompt, QObject* context, Answer answer);

    // The conversation so far, instructions first.
    [[nodiscard]] const QList<pellandrine::ChatMessage>& transcript() const { return m_messages; }
    [[nodiscard]] bool isResponding() const { return m_isResponding; }

private:
    LanguageModelSession(LanguageModel& model, const QString& instructions, QList<Tool> tools);

    void ask(int round);
    void finish(Result result);
    void cancel(quint64 question);
    [[nodiscard]] QList<pellandrine::ChatTool> definitions() const;

    LanguageModel& m_model;
    QList<Tool> m_tools;
    QList<pellandrine::ChatMessage> m_messages;
    // Where the current question started, to take it back out when it fails.
    qsizetype m_questionStart = 0;
    QPointer<QObject> m_context;
    Answer m_answer;
    bool m_isResponding = false;
    // Counts the questions, so a context that goes after its question ended cancels nothing.
    quint64 m_question = 0;
};

} // namespace quorvelle
