#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// The applications installed on this desktop, named by desktop-file id (our bundle identifiers).
class InstalledApplications {
public:
    struct Application {
        QString id;
        // The entry's Name, or the id when it has none.
        QString name;
        bool operator==(const Application&) const = default;
    };

    virtual ~InstalledApplications() = default;

    // The applications a person can choose from (entries hidden from menus left out), sorted by name.
    [[nodiscard]] virtual QList<Application> list() const = 0;
    // The Name of the installed application with this id; nothing when none is installed or it has none.
    [[nodiscard]] virtual std::optional<QString> name(const QString& desktopID) const = 0;
};

} // namespace quorvelle
