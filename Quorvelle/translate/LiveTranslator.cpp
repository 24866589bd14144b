/*
 * Debounces translation requests, sends them to the engine and writes progress, result or failure
 * into the shared state. A changed request starts a quiet period, after which send() records the
 * text and languages under a new number; receive() compares that record with the request then in
 * force. Two counters do separate work: the generation voids overtaken quiet periods, and the
 * number orders what has been sent.
 */
#include "LiveTranslator.h"

#include "platform/Scheduler.h"
#include "TranslateLog.h"
#include "TranslateState.h"
#include "platform/TranslationEngine.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>

namespace quorvelle {

LiveTranslator::LiveTranslator(TranslateState& state, TranslationEngine& engine, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_scheduler(scheduler)
    , m_requests(new QObject(this))
{
}

void LiveTranslator::setRequest(const Request& request)
{
    if (request == m_request)
        return;
    m_request = request;
    const quint64 generation = ++m_generation;
    // Blank or inactive input starts no timer, yet the generation has already moved, so an earlier
    // quiet period sends nothing either. Translations on their way are not ended here.
    m_waiting = current().has_value();
    if (!m_waiting)
        return;
    m_scheduler.after(quietPeriod, this, [this, generation] {
        if (generation != m_generation)
            return;
        m_waiting = false;
        send();
    });
}

void LiveTranslator::retry()
{
    const std::optional<Sent> sent = current();
    // While a quiet period runs, its callback will send the request itself; sending here as well
    // would ask twice.
    if (!sent || m_waiting || isOnItsWay(*sent))
        return;
    // The state is checked too, because the remembered request alone does not prove that its
    // translation is still there.
    if (m_translated == sent && m_state.translation() && !m_state.failure())
        return;
    // Overtakes nothing: no quiet period runs, and no answer for this text is awaited.
    ++m_generation;
    send();
}

bool LiveTranslator::isOnItsWay(const Sent& sent) const
{
    return std::any_of(m_inFlight.cbegin(), m_inFlight.cend(), [&sent](const Sent& other) { return other == sent; });
}

std::optional<LiveTranslator::Sent> LiveTranslator::current() const
{
    // Comparison uses the trimmed text, so an answer for "hello" still applies after the input has
    // become "hello ".
    const QString trimmed = m_request.text.trimmed();
    if (!m_request.isActive || trimmed.isEmpty())
        return std::nullopt;
    return Sent{trimmed, m_request.source, m_request.target};
}

void LiveTranslator::send()
{
    const std::optional<Sent> sent = current();
    if (!sent)
        return;
    m_state.setTranslating(true);
    // Only the failure is cleared; the previous translation stays in the state until an answer
    // replaces it.
    m_state.setFailure(std::nullopt);
    const quint64 number = ++m_lastSent;
    // Recorded before the engine is called, so that even an answer given during the call finds its
    // entry to remove.
    m_inFlight.insert(number, *sent);
    // Sizes and the outcome only: neither the text nor its translation goes into a log.
    qCDebug(lcTranslate) << "translation" << number << "sent:" << sent->text.size() << "characters";
    QElapsedTimer waiting;
    waiting.start();
    m_engine.translate(sent->text, sent->source, sent->target, m_requests,
                       [this, sent = *sent, number, waiting](const TranslationEngine::Result& result) {
                           qCDebug(lcTranslate)
                               << "translation" << number
                               << (std::holds_alternative<QString>(result) ? "answered" : "failed") << "in"
                               << waiting.elapsed() << "ms" << (current() == sent ? "" : "(stale, dropped)");
                           if (const auto* text = std::get_if<QString>(&result))
                               receive(sent, number, *text, std::nullopt);
                           else
                               receive(sent, number, std::nullopt, std::get<TranslationEngine::Failure>(result).description);
                       });
}

void LiveTranslator::cancel()
{
    // A quiet period still running sends nothing; retry() asks for the request again.
    ++m_generation;
    m_waiting = false;
    // Deleting the context drops the pending requests, and the next send() needs a new one at
    // once.
    delete m_requests;
    m_requests = new QObject(this);
    if (m_inFlight.isEmpty())
        return;
    m_inFlight.clear();
    m_state.setTranslating(false);
}

void LiveTranslator::receive(const Sent& sent, quint64 number, const std::optional<QString>& translation,
                             const std::optional<QString>& failure)
{
    m_inFlight.remove(number);
    if (current() == sent) {
        // Forgetting the request after a failure lets retry() send the same text again.
        m_translated = translation ? std::optional(sent) : std::nullopt;
        m_state.setTranslation(translation);
        m_state.setFailure(failure);
        m_state.setTranslating(false);
        return;
    }
    // A stale answer is dropped; the progress it stood for ends with it unless a newer request is
    // still on its way.
    const QList<quint64> numbers = m_inFlight.keys();
    // If 1 is answered stale while 2 is on its way, progress stays on. If 2 is answered stale
    // while 1 is still out, progress ends, since 1 is older.
    const bool newerInFlight = std::any_of(numbers.cbegin(), numbers.cend(), [number](quint64 other) { return other > number; });
    if (!newerInFlight)
        m_state.setTranslating(false);
}

} // namespace quorvelle
