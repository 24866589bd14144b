/*
 * Holds the conversation in one list and serves it to Qt's views as a flat model. Appending and
 * clearing wrap the change in the begin and end row calls that views need, while an answer is
 * written into its row in place and reported through dataChanged. The count and last-answer
 * signals go out once the list has its new content, so a handler that reads back sees the new
 * values.
 */
#include "AssistantTurns.h"

namespace quorvelle {

int AssistantTurns::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a turn, and turns have no children; another count here would make the list
    // look like a tree.
    return parent.isValid() ? 0 : int(m_turns.size());
}

QVariant AssistantTurns::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_turns.size())
        return {};
    const Turn& turn = m_turns.at(index.row());
    switch (role) {
    case turnIDRole:
        return turn.id.toString(QUuid::WithoutBraces);
    case questionRole:
        return turn.question;
    case answerRole:
        // A missing answer and an empty one both read as an empty string; hasAnswer tells them
        // apart.
        return turn.answer.value_or(QString());
    case hasAnswerRole:
        return turn.answer.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> AssistantTurns::roleNames() const
{
    return {{turnIDRole, "turnID"}, {questionRole, "question"}, {answerRole, "answer"}, {hasAnswerRole, "hasAnswer"}};
}

QString AssistantTurns::lastAnswer() const
{
    return m_turns.isEmpty() ? QString() : m_turns.constLast().answer.value_or(QString());
}

int AssistantTurns::append(const QString& question, const std::optional<QString>& answer)
{
    // The size before appending is the new row: with two turns stored, row 2 is inserted.
    const int row = int(m_turns.size());
    beginInsertRows({}, row, row);
    m_turns.append(Turn{QUuid::createUuid(), question, answer});
    endInsertRows();
    emit countChanged();
    emit lastAnswerChanged();
    return row;
}

bool AssistantTurns::setAnswer(int index, const QString& answer)
{
    if (index < 0 || index >= m_turns.size())
        return false;
    m_turns[index].answer = answer;
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, {answerRole, hasAnswerRole});
    // With three turns, only index 2 feeds lastAnswer.
    if (index == m_turns.size() - 1)
        emit lastAnswerChanged();
    return true;
}

void AssistantTurns::clear()
{
    if (m_turns.isEmpty())
        return;
    // Removed rather than reset, so the bubbles leave with their transition.
    beginRemoveRows({}, 0, int(m_turns.size()) - 1);
    m_turns.clear();
    endRemoveRows();
    emit countChanged();
    emit lastAnswerChanged();
}

} // namespace quorvelle
