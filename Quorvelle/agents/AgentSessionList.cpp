#include "AgentSessionList.h"

#include <PellandrineCore/agents/AgentRowText.h>

namespace quorvelle {

using pellandrine::AgentSession;

void AgentSessionList::apply(const QList<AgentSession>& sessions)
{
    const bool samePlaces = sessions.size() == m_sessions.size()
        && std::equal(sessions.begin(), sessions.end(), m_sessions.begin(),
                      [](const AgentSession& a, const AgentSession& b) { return a.id == b.id; });
    if (!samePlaces) {
        const qsizetype oldCount = m_sessions.size();
        beginResetModel();
        m_sessions = sessions;
        endResetModel();
        if (oldCount != m_sessions.size())
            emit countChanged();
        return;
    }
    for (qsizetype row = 0; row < sessions.size(); ++row) {
        if (sessions[row] == m_sessions[row])
            continue;
        m_sessions[row] = sessions[row];
        emit dataChanged(index(int(row)), index(int(row)));
    }
}

int AgentSessionList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sessions.size());
}

QVariant AgentSessionList::data(const QModelIndex& index, int role) const
{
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
    return {{IdRole, "sessionID"},       {KindRole, "kind"},         {DisplayNameRole, "displayName"},
            {BundleIDRole, "bundleID"},  {TitleRole, "title"},       {SubtitleRole, "subtitle"},
            {StatusRole, "status"},      {UpdatedAtRole, "updatedAt"},
            {ProjectRole, "project"}};
}

} // namespace quorvelle
