#pragma once

#include "platform/InstalledApplications.h"

#include <QtCore/QStringList>

namespace quorvelle {

// Installed applications from the desktop entries of the XDG application folders.
class DesktopEntryCatalogue final : public InstalledApplications {
public:
    // `dataDirs` in order of precedence (DesktopEntryIcons::dataDirs); an entry of an earlier
    // folder hides one with the same id in a later folder.
    explicit DesktopEntryCatalogue(QStringList dataDirs);

    // Read anew on every call: the chooser lists what is installed when it opens. Entries with
    // NoDisplay=true or Hidden=true, and entries that are no application, are left out.
    [[nodiscard]] QList<Application> list() const override;
    [[nodiscard]] std::optional<QString> name(const QString& desktopID) const override;

private:
    QStringList m_dataDirs;
};

} // namespace quorvelle
