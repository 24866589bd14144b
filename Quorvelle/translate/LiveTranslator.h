#pragma once

#include <QtCore/QObject>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace quorvelle {

class Scheduler;
class TranslateState;
class TranslationEngine;

// Translates the panel's input once it has been still for a moment, and writes the outcome into
// the shared state. Every answer is tagged with the text and languages it was asked for and is
// applied only while they are still the ones in force, so a late answer for an older text or
// language pair never lands.
class LiveTranslator : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds quietPeriod{450};

    struct Request {
        // The input as typed, untrimmed: a trailing space changes the request.
        QString text;
        // Nothing: the engine recognises the source language.
        std::optional<QString> source;
        QString target;
        bool isActive = false;
        friend bool operator==(const Request&, const Request&) = default;
    };

    LiveTranslator(TranslateState& state, TranslationEngine& engine, Scheduler& scheduler, QObject* parent = nullptr);

    // Called whenever the input or a language changes; a changed request restarts the quiet period.
    void setRequest(const Request& request);
    [[nodiscard]] const Request& request() const { return m_request; }
    // Ends every translation on its way without its answer, and the progress they stood for. The
    // request stays: retry() sends it again.
    void cancel();
    // Sends the request now unless the state already shows its translation, or its translation
    // is on its way or waits out the quiet period. A failure is never kept: it is asked again.
    void retry();

private:
    struct Sent {
        QString text;
        std::optional<QString> source;
        QString target;
        friend bool operator==(const Sent&, const Sent&) = default;
    };

    void send();
    void receive(const Sent& sent, quint64 number, const std::optional<QString>& translation,
                 const std::optional<QString>& failure);
    [[nodiscard]] std::optional<Sent> current() const;
    [[nodiscard]] bool isOnItsWay(const Sent& sent) const;

    TranslateState& m_state;
    TranslationEngine& m_engine;
    Scheduler& m_scheduler;
    Request m_request;
    // Moves with every request, so a quiet period that a newer request has overtaken does nothing.
    quint64 m_generation = 0;
    quint64 m_lastSent = 0;
    // A quiet period of the current generation runs.
    bool m_waiting = false;
    // Sent and not yet answered, by number.
    QHash<quint64, Sent> m_inFlight;
    // What the translation in the state was made from; nothing after a failure.
    std::optional<Sent> m_translated;
    // The context of the translations on their way: deleting it ends their requests.
    QObject* m_requests;
};

} // namespace quorvelle
