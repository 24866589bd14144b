#pragma once

#include "storage/StoredSetting.h"

#include <PellandrineCore/profiles/DockEdge.h>

#include <QtCore/QObject>

namespace quorvelle {

class UserDefaults;

// The bar's own settings: where it sits, whether it stays on screen and whether it peeks when
// something needs the user. Each is kept in user defaults under its own property name, read here at
// creation and whenever the key changes, and written on every assignment; observers hear only of
// real changes. A stored value of the wrong kind reads as the default and stays stored until the
// next assignment.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(pellandrine::DockEdge dockEdge READ dockEdge WRITE setDockEdge NOTIFY dockEdgeChanged)
    Q_PROPERTY(bool barAlwaysVisible READ barAlwaysVisible WRITE setBarAlwaysVisible NOTIFY barAlwaysVisibleChanged)
    Q_PROPERTY(bool barPeeksForContext READ barPeeksForContext WRITE setBarPeeksForContext NOTIFY
                   barPeeksForContextChanged)

public:
    // Reads every setting; writes nothing, so a key never assigned stays missing.
    explicit AppSettings(UserDefaults& defaults, QObject* parent = nullptr);

    [[nodiscard]] pellandrine::DockEdge dockEdge() const { return m_dockEdge.value(); }
    [[nodiscard]] bool barAlwaysVisible() const { return m_barAlwaysVisible.value(); }
    [[nodiscard]] bool barPeeksForContext() const { return m_barPeeksForContext.value(); }

    void setDockEdge(pellandrine::DockEdge value) { m_dockEdge.assign(value); }
    void setBarAlwaysVisible(bool value) { m_barAlwaysVisible.assign(value); }
    void setBarPeeksForContext(bool value) { m_barPeeksForContext.assign(value); }

signals:
    void dockEdgeChanged();
    void barAlwaysVisibleChanged();
    void barPeeksForContextChanged();

private:
    StoredSetting<pellandrine::DockEdge> m_dockEdge;
    StoredSetting<bool> m_barAlwaysVisible;
    StoredSetting<bool> m_barPeeksForContext;
};

} // namespace quorvelle
