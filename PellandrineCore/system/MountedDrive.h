#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace pellandrine {

// A mounted file system on a removable or ejectable drive, as UDisks2 lists it: what the volumes
// tile shows of it and what ejecting it needs.
struct MountedDrive {
    QString mountPoint;
    // The file system's label, else the mount point's last part.
    QString name;
    // The UDisks2 objects of the file system and of its drive.
    QString blockPath;
    QString drivePath;
    bool ejectable = false;
    bool canPowerOff = false;

    // Object path → interface → properties, as UDisks2's object manager lists them, with the
    // mount points ("MountPoints") as a QByteArrayList and object paths as texts. Kept: block
    // objects with a mount point, HintSystem false, on a drive that is Removable or Ejectable. A
    // property missing or of the wrong type leaves the object out. In object-path order.
    using Objects = QMap<QString, QMap<QString, QVariantMap>>;
    [[nodiscard]] static QList<MountedDrive> fromObjects(const Objects& objects);

    friend bool operator==(const MountedDrive&, const MountedDrive&) = default;
};

} // namespace pellandrine
