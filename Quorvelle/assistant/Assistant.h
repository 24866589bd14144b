#pragma once

#include "AssistantActions.h"
#include "AssistantTurns.h"

#include "platform/LanguageModel.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

class AgentsModel;
class AppModel;
class Buddy;
class Clock;
class LanguageModelSession;

// Ask Buddy's conversation: takes each question, answers it through the language model (whose tool
// calls act on the bar through AssistantActions) or, while no model can be used, through the
// fallback parser, and drives Buddy's reactions. One per process, main thread only.
//
// Whether the model can be used is asked each time the panel opens and after a failed request; a
// question goes to the model while the last answer said it can be used, and otherwise asks again
// and waits for that answer, so a model set up or started meanwhile takes the next question.
class Assistant : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(quorvelle::AssistantTurns* turns READ turnList CONSTANT)
    Q_PROPERTY(bool isResponding READ isResponding NOTIFY isRespondingChanged)
    // Empty while the model can be used (or before the first answer about it).
    Q_PROPERTY(QString unavailableReason READ unavailableReasonText NOTIFY availabilityChanged)
    Q_PROPERTY(bool canFixInSettings READ canFixInSettings NOTIFY availabilityChanged)
public:
    static constexpr qint64 resetAfterSeconds = 600;
    static constexpr double livelySeconds = 6;
    static constexpr char stoppedAnswer[] = "Stopped: Ask Buddy was closed before the answer came.";

    struct Services {
        LanguageModel& model;
        const Clock& clock;
        // Opens the settings where the language model is set up.
        std::function<void()> openSettings = [] {};
        // Puts an answer on the clipboard as plain text.
        std::function<void(const QString& text)> copyText = [](const QString&) {};
    };

    // Acts on the bar of `model` and tells of the sessions of `agents` (may be null).
    Assistant(AppModel& model, const AgentsModel* agents, Buddy& buddy, Services services,
              QObject* parent = nullptr);
    ~Assistant() override;

    [[nodiscard]] QString prompt() const { return m_prompt; }
    void setPrompt(const QString& prompt);
    [[nodiscard]] AssistantTurns* turnList() { return &m_turns; }
    [[nodiscard]] const AssistantTurns& turns() const { return m_turns; }
    [[nodiscard]] bool isResponding() const { return m_isResponding; }
    [[nodiscard]] std::optional<QString> unavailableReason() const;
    // Why a model in this state cannot answer, as Ask Buddy tells it; nothing while it can.
    [[nodiscard]] static std::optional<QString> unavailableReason(const LanguageModel::Availability& availability);
    [[nodiscard]] QString unavailableReasonText() const { return unavailableReason().value_or(QString()); }
    [[nodiscard]] bool canFixInSettings() const;
    [[nodiscard]] AssistantActions& actions() { return m_actions; }
    [[nodiscard]] bool hasSession() const { return m_session != nullptr; }

    // Each time the panel shows: clears the prompt, forgets a conversation idle for 600 s or more
    // (or none ever), and asks again whether the model can be used.
    Q_INVOKABLE void prepareForOpen();
    // Sends `text`, or the prompt when there is none; returns at once.
    void send(const std::optional<QString>& text = std::nullopt);
    Q_INVOKABLE void sendPrompt() { send(); }
    Q_INVOKABLE void sendText(const QString& text) { send(text); }
    // "New conversation": the session and the turns go, and a question in flight is cancelled;
    // the prompt stays.
    Q_INVOKABLE void startOver();
    // The panel closed: a question in flight is cancelled and its turn says so.
    void panelClosed();
    Q_INVOKABLE void openSettings() const { m_services.openSettings(); }
    Q_INVOKABLE void copyAnswer(const QString& text) const { m_services.copyText(text); }

signals:
    void promptChanged();
    void isRespondingChanged();
    void availabilityChanged();

private:
    void setResponding(bool value);
    void refreshAvailability();
    void answerByFallback(int index, const QString& question);
    void askModel(int index, const QString& question);
    void finishModelAnswer(int index, const QString& answer, bool failed);
    // Ends the question in flight, if any, without its answer; false when there was none.
    bool cancelQuestion();
    [[nodiscard]] std::shared_ptr<LanguageModelSession> makeSession();

    Buddy& m_buddy;
    Services m_services;
    AssistantActions m_actions;
    AssistantTurns m_turns;
    QString m_prompt;
    bool m_isResponding = false;
    std::shared_ptr<LanguageModelSession> m_session;
    std::optional<QDateTime> m_lastActivity;
    std::optional<LanguageModel::Availability> m_availability;
    bool m_checking = false;
    // A question sent before the first answer about the model: its turn and text.
    std::optional<std::pair<int, QString>> m_waiting;
    // The context of the question in flight: deleting it ends its request. Its turn's index.
    std::unique_ptr<QObject> m_question;
    int m_questionIndex = -1;
};

} // namespace quorvelle
