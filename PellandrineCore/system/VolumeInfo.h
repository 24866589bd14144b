#pragma once

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace pellandrine {

// One mounted removable or external file system; its mount point is its identity.
struct VolumeInfo {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 freeBytes MEMBER freeBytes)
    Q_PROPERTY(qint64 totalBytes MEMBER totalBytes)
public:
    // The mount point, an absolute path.
    QString url;
    QString name;
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;

    // Sorted by name as a file manager lists them: case-insensitive, digit runs by their number;
    // equal names keep their order.
    [[nodiscard]] static QList<VolumeInfo> sortedByName(QList<VolumeInfo> volumes, const QLocale& locale = QLocale());

    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

} // namespace pellandrine
