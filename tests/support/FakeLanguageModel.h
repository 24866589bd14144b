#pragma once

#include "platform/LanguageModel.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>

#include <optional>
#include <utility>

namespace testing_support {

// A scripted language model. Availability checks are answered with `availability` when it is set,
// else held; each completion takes the next result of `script` when there is one, else it is held
// until the test answers it. Scripted answers come on the next turn of the event loop, as a
// server's would.
class FakeLanguageModel final : public quorvelle::LanguageModel {
public:
    struct Completion {
        QList<pellandrine::ChatMessage> messages;
        QList<pellandrine::ChatTool> tools;
        QPointer<QObject> context;
        ReplyAnswer answer;
    };

    void checkAvailability(QObject* context, AvailabilityAnswer answer) override;
    void complete(const QList<pellandrine::ChatMessage>& messages, const QList<pellandrine::ChatTool>& tools,
                  QObject* context, ReplyAnswer answer) override;

    // Answers the held completion at `index` of `held` (and forgets it); false when there is none.
    bool answer(qsizetype index, const Result& result);
    // Answers every held availability check.
    void answerChecks(const Availability& availability);

    // A reply that only says `text`, and one that calls one tool with JSON `arguments`.
    [[nodiscard]] static Result text(const QString& text);
    [[nodiscard]] static Result call(const QString& tool, const QString& arguments);

    std::optional<Availability> availability;
    QList<Result> script;
    // Every completion asked for, answered or not, in order.
    QList<Completion> completions;
    QList<Completion> held;
    int checks = 0;

private:
    QList<QPair<QPointer<QObject>, AvailabilityAnswer>> m_heldChecks;
};

} // namespace testing_support
