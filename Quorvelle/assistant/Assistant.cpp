#include "Assistant.h"

#include "AssistantLog.h"

#include "buddy/Buddy.h"
#include "platform/Clock.h"
#include "platform/LanguageModelSession.h"

#include <PellandrineCore/assistant/AssistantInstructions.h>
#include <PellandrineCore/assistant/ModelText.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>

#include <utility>

namespace quorvelle {

using State = LanguageModel::Availability::State;

Assistant::Assistant(AppModel& model, const AgentsModel* agents, Buddy& buddy, Services services, QObject* parent)
    : QObject(parent)
    , m_buddy(buddy)
    , m_services(std::move(services))
    , m_actions(model, agents, m_services.clock)
{
}

Assistant::~Assistant() = default;

void Assistant::setPrompt(const QString& prompt)
{
    if (m_prompt == prompt)
        return;
    m_prompt = prompt;
    emit promptChanged();
}

void Assistant::setResponding(bool value)
{
    if (m_isResponding == value)
        return;
    m_isResponding = value;
    emit isRespondingChanged();
}

std::optional<QString> Assistant::unavailableReason() const
{
    if (!m_availability)
        return std::nullopt;
    return unavailableReason(*m_availability);
}

std::optional<QString> Assistant::unavailableReason(const LanguageModel::Availability& availability)
{
    switch (availability.state) {
    case State::available:
        return std::nullopt;
    case State::notConfigured:
        return QStringLiteral("Set up a language model for Ask Buddy in Settings.");
    case State::loading:
        return QStringLiteral("The language model is still loading.");
    case State::unreachable:
        if (!availability.problem.isEmpty())
            return availability.problem;
        break;
    }
    return QStringLiteral("No language model answers at ") + availability.location + QStringLiteral(".");
}

bool Assistant::canFixInSettings() const
{
    // Each reason the model cannot answer is mended on the Buddy tab: an address set, a server
    // started at the one set, or another model named.
    return m_availability && m_availability->state != State::available;
}

void Assistant::refreshAvailability()
{
    if (m_checking)
        return;
    m_checking = true;
    m_services.model.checkAvailability(this, [this](LanguageModel::Availability availability) {
        m_checking = false;
        const bool changed = m_availability != availability;
        m_availability = availability;
        if (changed)
            emit availabilityChanged();
        if (m_waiting) {
            const auto [index, question] = *std::exchange(m_waiting, std::nullopt);
            if (unavailableReason()) {
                setResponding(false);
                m_buddy.setThinking(false);
                answerByFallback(index, question);
            } else {
                askModel(index, question);
            }
        }
    });
}

void Assistant::prepareForOpen()
{
    Q_ASSERT(QThread::currentThread() == thread());
    setPrompt(QString());
    const QDateTime now = m_services.clock.now();
    if (!m_lastActivity || m_lastActivity->secsTo(now) >= resetAfterSeconds) {
        m_session.reset();
        m_turns.clear();
    }
    refreshAvailability();
}

void Assistant::startOver()
{
    cancelQuestion();
    m_session.reset();
    m_turns.clear();
}

void Assistant::panelClosed()
{
    const int index = m_waiting ? m_waiting->first : m_questionIndex;
    if (cancelQuestion())
        m_turns.setAnswer(index, QLatin1String(stoppedAnswer));
}

bool Assistant::cancelQuestion()
{
    if (!m_isResponding)
        return false;
    m_waiting.reset();
    // Its request ends with its context, and its session forgets it.
    m_question.reset();
    m_questionIndex = -1;
    setResponding(false);
    m_buddy.setThinking(false);
    return true;
}

void Assistant::send(const std::optional<QString>& text)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const QString question = text.value_or(m_prompt).trimmed();
    if (question.isEmpty() || m_isResponding)
        return;
    setPrompt(QString());
    m_lastActivity = m_services.clock.now();

    if (!m_availability || unavailableReason()) {
        // No model could be used at the last answer, or there is none yet: the question asks again
        // and waits for the answer with its turn showing the dots, so a server the user has just
        // set up or started answers it, and the fallback only what still finds none.
        const int index = m_turns.append(question);
        setResponding(true);
        m_buddy.setThinking(true);
        m_waiting = {index, question};
        refreshAvailability();
        return;
    }
    const int index = m_turns.append(question);
    askModel(index, question);
}

void Assistant::answerByFallback(int index, const QString& question)
{
    qCDebug(lcAssistant) << "answered without a model: none is available";
    m_turns.setAnswer(index, m_actions.fallbackCommand(question, unavailableReason().value_or(QString())));
    m_buddy.keepLively(livelySeconds);
    m_buddy.fire(QStringLiteral("nod"));
}

std::shared_ptr<LanguageModelSession> Assistant::makeSession()
{
    using pellandrine::AssistantInstructions::tools;
    namespace names = pellandrine::AssistantInstructions;
    QList<LanguageModelSession::Tool> sessionTools;
    for (const pellandrine::ChatTool& tool : tools()) {
        std::function<QString(const QJsonObject&)> call;
        if (tool.name == QLatin1String(names::agentsStatusTool))
            call = [this](const QJsonObject&) { return m_actions.agentsStatus(); };
        else if (tool.name == QLatin1String(names::addWidgetTool))
            call = [this](const QJsonObject& arguments) {
                return m_actions.addWidget(arguments.value(QLatin1String("widgetName")).toString());
            };
        else if (tool.name == QLatin1String(names::removeWidgetTool))
            call = [this](const QJsonObject& arguments) {
                return m_actions.removeWidget(arguments.value(QLatin1String("itemName")).toString());
            };
        else
            call = [this](const QJsonObject& arguments) {
                return m_actions.switchProfile(arguments.value(QLatin1String("profileName")).toString());
            };
        sessionTools.append({tool, std::move(call)});
    }
    return LanguageModelSession::make(m_services.model, pellandrine::AssistantInstructions::text(),
                                      std::move(sessionTools));
}

void Assistant::askModel(int index, const QString& question)
{
    setResponding(true);
    m_buddy.setThinking(true);
    if (!m_session)
        m_session = makeSession();
    m_question = std::make_unique<QObject>();
    m_questionIndex = index;
    // The size of the question and the answer's outcome only: what is asked and said stays out of logs.
    qCDebug(lcAssistant) << "question sent to the model:" << question.size() << "characters";
    QElapsedTimer waiting;
    waiting.start();
    m_session->respond(question, m_question.get(), [this, index, waiting](LanguageModelSession::Result result) {
        qCDebug(lcAssistant) << "model" << (std::holds_alternative<QString>(result) ? "answered" : "failed") << "in"
                             << waiting.elapsed() << "ms";
        if (auto* failure = std::get_if<LanguageModelSession::Failure>(&result))
            finishModelAnswer(index, QStringLiteral("Sorry, I could not do that. ") + failure->description, true);
        else
            finishModelAnswer(index, pellandrine::modelPlainText(std::get<QString>(result)), false);
    });
}

void Assistant::finishModelAnswer(int index, const QString& answer, bool failed)
{
    // Its context goes after this call, not inside the answer that it carries.
    if (m_question)
        m_question.release()->deleteLater();
    m_questionIndex = -1;
    if (failed) {
        m_buddy.showError();
        // The server may have gone or be loading again; the notice follows what it says now.
        refreshAvailability();
    } else {
        m_buddy.keepLively(livelySeconds);
        m_buddy.fire(QStringLiteral("nod"));
    }
    // A conversation started over meanwhile has no turn for it; the answer is dropped.
    m_turns.setAnswer(index, answer);
    setResponding(false);
    m_buddy.setThinking(false);
}

} // namespace quorvelle
