/*
 * Sends prompts to the language model in the order they were asked, holding back those above the
 * limit. ask() appends and pump() fills the free slots; each finished request pumps again, so the
 * queue drains by itself.
 */
#include "DiskModelQueue.h"

#include "platform/LanguageModelSession.h"

#include <memory>
#include <variant>

namespace quorvelle {

DiskModelQueue::DiskModelQueue(LanguageModel& model, QString instructions, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_instructions(std::move(instructions))
{
}

void DiskModelQueue::ask(const QString& prompt, Answer answer)
{
    m_waiting.push_back(Request{prompt, std::move(answer)});
    pump();
}

void DiskModelQueue::pump()
{
    while (m_running < maxRunning && !m_waiting.empty()) {
        Request next = std::move(m_waiting.front());
        m_waiting.pop_front();
        send(std::move(next));
    }
}

void DiskModelQueue::send(Request request)
{
    ++m_running;
    auto answer = std::make_shared<Answer>(std::move(request.answer));
    const auto end = [this, answer](const std::optional<QString>& text) {
        // The slot is freed before the answer runs, so a question asked from within the answer can
        // start at once.
        --m_running;
        (*answer)(text);
        pump();
    };
    auto session = LanguageModelSession::make(m_model, m_instructions, {});
    session->respond(request.prompt, this, [end](LanguageModelSession::Result result) {
        const QString* text = std::get_if<QString>(&result);
        // Failure and blank text both become "none", which leaves callers a single case to handle.
        if (!text || text->trimmed().isEmpty()) {
            end(std::nullopt);
            return;
        }
        end(text->trimmed().left(maxAnswerLength));
    });
}

} // namespace quorvelle
