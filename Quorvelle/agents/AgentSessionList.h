#pragma once

#include <PellandrineCore/agents/AgentSession.h>

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The agents model's sessions as rows for the views, in the model's order. A refresh changes only
// what changed: sessions that went are removed, new ones inserted, moved ones moved and changed
// ones updated in place, so views keep their rows and can animate each change.
class AgentSessionList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Kept by the agents model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        KindRole,
        DisplayNameRole,
        BundleIDRole,
        TitleRole,
        SubtitleRole,
        StatusRole,
        UpdatedAtRole,
        // The project's name; empty for none.
        ProjectRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void apply(const QList<pellandrine::AgentSession>& sessions);
    [[nodiscard]] int count() const { return int(m_sessions.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<pellandrine::AgentSession> m_sessions;
};

} // namespace quorvelle
