/*
 * Runs a question as a chain of model requests, where each reply either ends the question or names
 * tools whose output goes into the next request. respond() notes where the question starts in the
 * message list, ask() sends the whole list and calls itself again after a round of tools, and
 * finish() hands over the outcome. When the caller's context is destroyed, cancel() ends the
 * question instead and calls nobody back.
 */
#include "LanguageModelSession.h"

#include <PellandrineCore/assistant/ChatCompletions.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace quorvelle {

using pellandrine::ChatMessage;

// The constructor is private, so this is how callers get a session, and it is owned by a shared
// pointer from the start. ask() relies on that: shared_from_this() throws on an object no shared
// pointer owns.
std::shared_ptr<LanguageModelSession> LanguageModelSession::make(LanguageModel& model, const QString& instructions,
                                                                 QList<Tool> tools)
{
    return std::shared_ptr<LanguageModelSession>(new LanguageModelSession(model, instructions, std::move(tools)));
}

// The model is kept by reference and must outlive the session.
LanguageModelSession::LanguageModelSession(LanguageModel& model, const QString& instructions, QList<Tool> tools)
    : m_model(model)
    , m_tools(std::move(tools))
{
    m_messages.append(ChatMessage{ChatMessage::Role::system, instructions, {}, {}});
}

QList<pellandrine::ChatTool> LanguageModelSession::definitions() const
{
    QList<pellandrine::ChatTool> result;
    for (const Tool& tool : m_tools)
        result.append(tool.definition);
    return result;
}

void LanguageModelSession::respond(const QString& prompt, QObject* context, Answer answer)
{
    Q_ASSERT(!m_isResponding);
    m_isResponding = true;
    m_context = context;
    m_answer = std::move(answer);
    // Taken before the prompt is appended, so a rollback removes the prompt too. For a first
    // question the list holds only the instructions and the start is 1; resizing to 1 leaves just
    // them.
    m_questionStart = m_messages.size();
    m_messages.append(ChatMessage{ChatMessage::Role::user, prompt, {}, {}});
    // Connections from earlier questions stay on a context that is used again. If it asked
    // questions 1 and 2, its destruction calls cancel() with both numbers, and only 2 matches.
    const quint64 question = ++m_question;
    if (context) {
        QObject::connect(context, &QObject::destroyed,
                         [session = weak_from_this(), question] {
                             if (auto self = session.lock())
                                 self->cancel(question);
                         });
    }
    ask(0);
}

void LanguageModelSession::cancel(quint64 question)
{
    // The second test covers a latest question that has already ended: its number still matches,
    // but its answer must stay in the conversation.
    if (question != m_question || !m_isResponding)
        return;
    m_messages.resize(m_questionStart);
    m_isResponding = false;
    m_answer = nullptr;
}

void LanguageModelSession::ask(int round)
{
    // The session stays alive until the model has answered, whoever else lets it go meanwhile.
    auto self = shared_from_this();
    // The model's answer comes back only while the caller's context lives: a caller gone leaves the
    // question unanswered and runs no tool for it.
    QObject* context = m_context.data();
    if (!context) {
        m_isResponding = false;
        return;
    }
    m_model.complete(m_messages, definitions(), context, [self, round](LanguageModel::Result result) {
        Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
        if (auto* failure = std::get_if<LanguageModel::Failure>(&result)) {
            self->finish(Failure{failure->description});
            return;
        }
        auto& reply = std::get<LanguageModel::Reply>(result);
        if (reply.toolCalls.isEmpty()) {
            self->m_messages.append(ChatMessage{ChatMessage::Role::assistant, reply.text, {}, {}});
            self->finish(reply.text);
            return;
        }
        // Rounds count from 0, so with a limit of 4 tools may run in rounds 0 to 3, and the fifth
        // request has to bring text.
        if (round >= maxToolRounds) {
            self->finish(Failure{QStringLiteral("The language model kept calling tools without answering.")});
            return;
        }
        if (reply.toolCalls.size() > maxCallsPerRound) {
            self->finish(Failure{QStringLiteral("The language model asked for more than ")
                                 + QString::number(maxCallsPerRound) + QStringLiteral(" tool calls at once.")});
            return;
        }
        // Every call of the round is read before any runs: one bad call runs none.
        QList<std::pair<const Tool*, QJsonObject>> runs;
        for (const pellandrine::ChatToolCall& call : reply.toolCalls) {
            const Tool* tool = nullptr;
            // The search runs to the end, so of two tools with the same name the later one is
            // used.
            for (const Tool& candidate : self->m_tools) {
                if (candidate.definition.name == call.name)
                    tool = &candidate;
            }
            if (!tool) {
                self->finish(Failure{pellandrine::ChatCompletions::unknownTool(call.name).description});
                return;
            }
            auto arguments = pellandrine::ChatCompletions::toolArguments(call, tool->definition);
            if (auto* failure = std::get_if<pellandrine::ChatCompletions::Failure>(&arguments)) {
                self->finish(Failure{failure->description});
                return;
            }
            runs.append({tool, std::get<QJsonObject>(std::move(arguments))});
        }
        self->m_messages.append(ChatMessage{ChatMessage::Role::assistant, reply.text, reply.toolCalls, {}});
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (!self->m_context) {
                self->m_isResponding = false;
                return;
            }
            const QString output = runs[i].first->call(runs[i].second);
            self->m_messages.append(ChatMessage{ChatMessage::Role::tool, output, {}, reply.toolCalls[i].id});
        }
        self->ask(round + 1);
    });
}

void LanguageModelSession::finish(Result result)
{
    // A failed question leaves no half of itself behind: the next one starts from a conversation
    // the server accepts (no tool call without its result).
    if (std::holds_alternative<Failure>(result))
        m_messages.resize(m_questionStart);
    // The state is reset before the callback runs, so the callback may ask the next question with
    // respond() straight away.
    m_isResponding = false;
    Answer answer = std::move(m_answer);
    m_answer = nullptr;
    if (m_context && answer)
        answer(std::move(result));
}

} // namespace quorvelle
