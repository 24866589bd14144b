#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace quorvelle {

// Tells which installed application a window belongs to, as its desktop-file id, from what the
// window says about itself: the GTK application id when it has one, else its WM_CLASS matched
// against the desktop entries' names and StartupWMClass keys, else the program it runs matched
// against their Exec keys.
class DesktopApplicationIDs {
public:
    struct Window {
        QString gtkApplicationID;
        QString wmInstance;
        QString wmClass;
        // The absolute path of the window's program, when known.
        QString executable;
    };

    // `dataDirs` in order of precedence, as DesktopEntryIcons::dataDirs gives them.
    explicit DesktopApplicationIDs(QStringList dataDirs);

    [[nodiscard]] std::optional<QString> resolve(const Window& window) const;

private:
    struct Entry {
        QString id;
        QString startupWMClass;
        QString program;
    };
    void index() const;

    QStringList m_dataDirs;
    // Read on first use and again when it is older than a few minutes, so that newly installed
    // applications are found.
    mutable QList<Entry> m_entries;
    mutable QDateTime m_indexedAt;
};

} // namespace quorvelle
