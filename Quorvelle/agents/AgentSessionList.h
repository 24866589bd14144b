#pragma once

#include <PellandrineCore/agents/AgentSession.h>

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The agents model's sessions as rows for the views, in the model's order. A refresh that keeps
// the same sessions in the same places updates the changed rows in place, so a row that changes
// status is not made again; any other change lays the list out afresh.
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
