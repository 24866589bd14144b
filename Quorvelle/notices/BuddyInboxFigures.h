#pragma once

#include <PellandrineCore/notices/BuddyInboxRules.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The inbox's rules as its view asks for them: the staged entrance's delays and what of a typed
// question is sent.
class BuddyInboxFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int digestEntranceDelay READ digestEntranceDelay CONSTANT)
    Q_PROPERTY(int fieldEntranceDelay READ fieldEntranceDelay CONSTANT)
public:
    using QObject::QObject;

    [[nodiscard]] int digestEntranceDelay() const { return pellandrine::BuddyInboxRules::digestEntranceMs; }
    [[nodiscard]] int fieldEntranceDelay() const { return pellandrine::BuddyInboxRules::fieldEntranceMs; }
    // Milliseconds the row at `index` waits before it comes in.
    Q_INVOKABLE int rowEntranceDelay(int index) const { return pellandrine::BuddyInboxRules::rowEntranceDelayMs(index); }
    // The question without the blanks at its ends; empty when nothing is to be sent.
    Q_INVOKABLE QString sentQuestion(const QString& typed) const
    {
        return pellandrine::BuddyInboxRules::sentQuestion(typed);
    }
    // Whether the send button takes a click.
    Q_INVOKABLE bool canSend(const QString& typed) const { return pellandrine::BuddyInboxRules::canSend(typed); }
};

} // namespace quorvelle
