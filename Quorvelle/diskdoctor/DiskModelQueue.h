#pragma once

#include "platform/LanguageModel.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <deque>
#include <functional>
#include <optional>

namespace quorvelle {

// Disk Doctor's questions to the language model. Each one is a fresh conversation with the same
// instructions and no tools. A local server answers one request after another, so at most two are
// sent at once and the rest wait their turn. Each sent request is bounded by the model's own
// deadline and size bound, and ends with the queue.
class DiskModelQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int maxRunning = 2;
    // Longer answers are cut here: the window shows two or three sentences.
    static constexpr qsizetype maxAnswerLength = 2000;

    // The answer's text, trimmed; none when the request failed, timed out or came back blank.
    using Answer = std::function<void(const std::optional<QString>& text)>;

    DiskModelQueue(LanguageModel& model, QString instructions, QObject* parent = nullptr);

    // Queues one request; `answer` is called once, on the main thread, while this queue lives.
    void ask(const QString& prompt, Answer answer);

    [[nodiscard]] int running() const { return m_running; }
    [[nodiscard]] qsizetype waiting() const { return qsizetype(m_waiting.size()); }

private:
    struct Request {
        QString prompt;
        Answer answer;
    };

    void pump();
    void send(Request request);

    LanguageModel& m_model;
    QString m_instructions;
    std::deque<Request> m_waiting;
    int m_running = 0;
};

} // namespace quorvelle
