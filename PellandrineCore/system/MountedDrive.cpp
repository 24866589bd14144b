/*
 * Picks the ejectable or removable file systems out of UDisks2's object map. Each object runs
 * through a chain of checks, from its interfaces and first mount point to its block properties and
 * its drive, and the first failed check drops it. The drive is an object of its own, found in the
 * same map under the path that the block's Drive property holds.
 */
#include "MountedDrive.h"

#include <QtCore/QByteArrayList>
#include <QtCore/QMetaType>

namespace pellandrine {

namespace {

// A missing key yields an invalid QVariant, whose type is not bool either, so missing and mistyped
// both come back empty and the caller decides what that means.
std::optional<bool> mountedDriveFlag(const QVariantMap& properties, const QString& key)
{
    const QVariant value = properties.value(key);
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

QString mountedDriveText(const QVariantMap& properties, const QString& key)
{
    const QVariant value = properties.value(key);
    return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}

} // namespace

QList<MountedDrive> MountedDrive::fromObjects(const Objects& objects)
{
    const QString filesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
    const QString block = QStringLiteral("org.freedesktop.UDisks2.Block");
    const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
    QList<MountedDrive> drives;
    for (auto object = objects.begin(); object != objects.end(); ++object) {
        if (!object->contains(filesystem) || !object->contains(block))
            continue;
        const QVariant points = object->value(filesystem).value(QStringLiteral("MountPoints"));
        if (points.metaType() != QMetaType::fromType<QByteArrayList>())
            continue;
        const QByteArrayList list = points.value<QByteArrayList>();
        if (list.isEmpty())
            continue;
        // UDisks2 ends each path with a NUL.
        QByteArray first = list.constFirst();
        if (first.endsWith('\0'))
            first.chop(1);
        const QString mountPoint = QString::fromUtf8(first);
        // Only one closing NUL was cut off, so a NUL still left means the bytes are no single
        // path.
        if (!mountPoint.startsWith(QLatin1Char('/')) || first.contains('\0'))
            continue;
        const QVariantMap blockProperties = object->value(block);
        // An empty optional also differs from false, so a missing hint drops the object just as
        // true does.
        if (mountedDriveFlag(blockProperties, QStringLiteral("HintSystem")) != false)
            continue;
        const QString drivePath = mountedDriveText(blockProperties, QStringLiteral("Drive"));
        // UDisks2 writes "/" as the Drive of a block that belongs to none.
        if (drivePath.isEmpty() || drivePath == QStringLiteral("/") || !objects.contains(drivePath))
            continue;
        const QVariantMap drive = objects.value(drivePath).value(driveInterface);
        const bool removable = mountedDriveFlag(drive, QStringLiteral("Removable")).value_or(false);
        const bool ejectable = mountedDriveFlag(drive, QStringLiteral("Ejectable")).value_or(false);
        if (!removable && !ejectable)
            continue;
        QString name = mountedDriveText(blockProperties, QStringLiteral("IdLabel"));
        // "/media/STICK/" gives "STICK", as empty parts are skipped; "/" has no part at all and
        // falls through to the whole mount point.
        if (name.isEmpty())
            name = mountPoint.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        if (name.isEmpty())
            name = mountPoint;
        drives.append(MountedDrive{mountPoint, name, object.key(), drivePath, ejectable,
                                   mountedDriveFlag(drive, QStringLiteral("CanPowerOff")).value_or(false)});
    }
    return drives;
}

} // namespace pellandrine
