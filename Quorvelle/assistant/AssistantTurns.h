#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// The Ask Buddy conversation, oldest turn first: each a question and, once it has one, its answer.
// A turn keeps its row while its answer arrives, so the view swaps the thinking dots for the answer
// in place and an answer's own state (its copy mark) lives as long as its turn.
class AssistantTurns : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the assistant")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The answer of the newest turn, or empty: the view scrolls when it changes.
    Q_PROPERTY(QString lastAnswer READ lastAnswer NOTIFY lastAnswerChanged)
public:
    enum Role { turnIDRole = Qt::UserRole + 1, questionRole, answerRole, hasAnswerRole };

    struct Turn {
        QUuid id;
        QString question;
        std::optional<QString> answer;
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_turns.size()); }
    [[nodiscard]] const QList<Turn>& turns() const { return m_turns; }
    [[nodiscard]] QString lastAnswer() const;

    // Appends a turn with a new id; returns its index.
    int append(const QString& question, const std::optional<QString>& answer = std::nullopt);
    // Sets the answer of the turn at `index`; false (and nothing) when there is no such turn.
    bool setAnswer(int index, const QString& answer);
    void clear();

signals:
    void countChanged();
    void lastAnswerChanged();

private:
    QList<Turn> m_turns;
};

} // namespace quorvelle
