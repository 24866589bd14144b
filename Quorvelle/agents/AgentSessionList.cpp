/*
 * Holds the rows that item views show and turns them step by step into each newly applied list.
 * apply() matches rows by session id and wraps each structural change in the begin and end calls
 * Qt requires, so views stay in step with m_sessions throughout. data() then serves one field per
 * role.
 */
#include "AgentSessionList.h"

#include <PellandrineCore/agents/AgentRowText.h>

#include <QtCore/QSet>

#include <algorithm>

namespace quorvelle {

using pellandrine::AgentSession;

void AgentSessionList::apply(const QList<AgentSession>& sessions)
{
    // Row by row, so that views keep the rows that stay and can animate the ones that come, go or
    // move: first drop the sessions that went, then bring each place to its new session by a move
    // from further down, an insertion, or an in-place change.
    const qsizetype oldCount = m_sessions.size();
    QSet<QString> kept;
    kept.reserve(sessions.size());
    for (const AgentSession& session : sessions)
        kept.insert(session.id);
    // Runs from the end, so a removal does not shift the rows still to be checked.
    for (qsizetype row = m_sessions.size() - 1; row >= 0; --row) {
        if (kept.contains(m_sessions[row].id))
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_sessions.removeAt(row);
        endRemoveRows();
    }
    // At each pass the rows above `row` are settled. With A B C held and C A D given, B has
    // already gone; row 0 moves C up from 1, row 1 finds A in place, and row 2 inserts D.
    for (qsizetype row = 0; row < sessions.size(); ++row) {
        const AgentSession& session = sessions[row];
        if (row < m_sessions.size() && m_sessions[row].id == session.id) {
            if (!(m_sessions[row] == session)) {
                m_sessions[row] = session;
                emit dataChanged(index(int(row)), index(int(row)));
            }
            continue;
        }
        const auto later = std::find_if(m_sessions.begin() + std::min(row, m_sessions.size()), m_sessions.end(),
                                        [&session](const AgentSession& s) { return s.id == session.id; });
        if (later == m_sessions.end()) {
            beginInsertRows({}, int(row), int(row));
            m_sessions.insert(row, session);
            endInsertRows();
            continue;
        }
        const int from = int(later - m_sessions.begin());
        // `from` is greater than `row` here, since `row` itself did not match. For such a move up,
        // Qt's destination is the plain target row; a move down would need one more.
        beginMoveRows({}, from, from, {}, int(row));
        m_sessions.move(from, row);
        endMoveRows();
        if (!(m_sessions[row] == session)) {
            m_sessions[row] = session;
            emit dataChanged(index(int(row)), index(int(row)));
        }
    }
    // Only a list that repeats an id leaves rows over.
    if (m_sessions.size() > sessions.size()) {
        // With A A held and A given, both rows pass the first step, row 0 matches, and row 1 is
        // cut here.
        beginRemoveRows({}, int(sessions.size()), int(m_sessions.size() - 1));
        m_sessions.resize(sessions.size());
        endRemoveRows();
    }
    // Sent after the row changes, so a slot reads the final count; one session replaced by another
    // sends nothing.
    if (oldCount != m_sessions.size())
        emit countChanged();
}

int AgentSessionList::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : int(m_sessions.size());
}

QVariant AgentSessionList::data(const QModelIndex& index, int role) const
{
    // Also refuses an index of another model or a row past the end, which keeps the lookup below
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AgentSession& session = m_sessions[index.row()];
    switch (role) {
    case IdRole:
        return session.id;
    case KindRole:
        return session.kind.rawValue();
    case DisplayNameRole:
        return session.kind.displayName();
    case BundleIDRole:
        return session.kind.bundleID();
    case TitleRole:
        return session.title;
    case SubtitleRole:
        return pellandrine::AgentRowText::subtitle(session);
    case StatusRole:
        return session.status.rawValue();
    case UpdatedAtRole:
        return session.updatedAt;
    case ProjectRole:
        return session.project.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentSessionList::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a compile error.
    return {{IdRole, "sessionID"},       {KindRole, "kind"},         {DisplayNameRole, "displayName"},
            {BundleIDRole, "bundleID"},  {TitleRole, "title"},       {SubtitleRole, "subtitle"},
            {StatusRole, "status"},      {UpdatedAtRole, "updatedAt"},
            {ProjectRole, "project"}};
}

} // namespace quorvelle
