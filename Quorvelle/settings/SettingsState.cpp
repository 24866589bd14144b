/*
 * Backs the settings window with its chosen tab, the field to show and the dock edge as an index.
 * The tab is a stored setting, while the edge and the save failure are read from their owners,
 * whose change signals are passed on. The field lives in memory alone, from showField until
 * fieldShown.
 */
#include "SettingsState.h"

#include "platform/UserDefaults.h"
#include "dock/AppSettings.h"

#include <PellandrineCore/profiles/DockEdge.h>

namespace quorvelle {

SettingsState::SettingsState(UserDefaults& defaults, AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_tab(defaults, tabKey, QString(), this, &SettingsState::tabChanged)
    , m_settings(settings)
{
    connect(&m_settings, &AppSettings::dockEdgeChanged, this, &SettingsState::dockEdgeIndexChanged);
    connect(&m_defaults, &UserDefaults::saveFailureChanged, this, &SettingsState::saveFailureChanged);
}

QString SettingsState::saveFailure() const
{
    return m_defaults.saveFailure();
}

bool SettingsState::unsavedKept() const
{
    return m_defaults.unsavedKept();
}

QStringList SettingsState::tabIDs()
{
    return {QStringLiteral("general"), QStringLiteral("profiles"), QStringLiteral("clipboard"),
            QStringLiteral("agents"), QStringLiteral("buddy")};
}

QString SettingsState::tab() const
{
    const QString& stored = m_tab.value();
    return tabIDs().contains(stored) ? stored : tabIDs().constFirst();
}

void SettingsState::setTab(const QString& tab)
{
    if (tabIDs().contains(tab))
        m_tab.assign(tab);
}

void SettingsState::showField(const QString& tab, const QString& field)
{
    // An unknown tab leaves the chosen one in place, yet the field is still asked for.
    setTab(tab);
    // Asked again for the same field (the window open, the user scrolled away): shown again.
    m_field = field;
    emit fieldChanged();
}

void SettingsState::fieldShown()
{
    if (m_field.isEmpty())
        return;
    m_field.clear();
    emit fieldChanged();
}

int SettingsState::dockEdgeIndex() const
{
    // The index is the place in allDockEdges, so reordering that array changes what each index
    // means; an edge not found there reads as 0.
    for (std::size_t i = 0; i < pellandrine::allDockEdges.size(); ++i)
        if (pellandrine::allDockEdges[i] == m_settings.dockEdge())
            return int(i);
    return 0;
}

void SettingsState::setDockEdgeIndex(int index)
{
    if (index >= 0 && std::size_t(index) < pellandrine::allDockEdges.size())
        m_settings.setDockEdge(pellandrine::allDockEdges[std::size_t(index)]);
}

} // namespace quorvelle
