/*
 * Answers availability checks and completions from values a test prepares, or holds them until the
 * test answers by hand. Prepared answers go through a zero timer, so they arrive after the request
 * has returned; held ones run directly inside answer() or answerChecks(). Either way, an answer is
 * dropped once its context object is destroyed.
 */
#include "FakeLanguageModel.h"

#include <QtCore/QTimer>

namespace testing_support {

void FakeLanguageModel::checkAvailability(QObject* context, AvailabilityAnswer answer)
{
    ++checks;
    if (!availability) {
        m_heldChecks.append({QPointer<QObject>(context), std::move(answer)});
        return;
    }
    QTimer::singleShot(0, context, [answer = std::move(answer), value = *availability] { answer(value); });
}

void FakeLanguageModel::complete(const QList<pellandrine::ChatMessage>& messages,
                                 const QList<pellandrine::ChatTool>& tools, QObject* context, ReplyAnswer answer)
{
    // Stores a copy of the answer, because the scripted path below moves the original into its
    // timer.
    completions.append(Completion{messages, tools, QPointer<QObject>(context), answer});
    if (script.isEmpty()) {
        held.append(completions.constLast());
        return;
    }
    QTimer::singleShot(0, context, [answer = std::move(answer), result = script.takeFirst()] { answer(result); });
}

bool FakeLanguageModel::answer(qsizetype index, const Result& result)
{
    if (index < 0 || index >= held.size())
        return false;
    const Completion completion = held.takeAt(index);
    if (completion.context)
        completion.answer(result);
    // True even when the context is gone and nothing was called: the entry existed and is now
    // forgotten.
    return true;
}

void FakeLanguageModel::answerChecks(const Availability& value)
{
    // Emptied before the calls, so a check held during an answer waits for the next
    // answerChecks().
    const auto checksHeld = std::exchange(m_heldChecks, {});
    for (const auto& [context, answer] : checksHeld) {
        if (context)
            answer(value);
    }
}

quorvelle::LanguageModel::Result FakeLanguageModel::text(const QString& text)
{
    return Reply{text, {}};
}

quorvelle::LanguageModel::Result FakeLanguageModel::call(const QString& tool, const QString& arguments)
{
    return Reply{QString(), {pellandrine::ChatToolCall{QStringLiteral("call-") + tool, tool, arguments}}};
}

} // namespace testing_support
