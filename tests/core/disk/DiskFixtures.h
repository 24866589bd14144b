#pragma once

#include <PellandrineCore/disk/DiskItem.h>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace disk_test {

// Writes `bytes` bytes of `fill` to `path` (making its folders) and returns the path.
QString writeFile(const QString& path, qint64 bytes, char fill = 'x');
// Writes exact contents.
QString writeBytes(const QString& path, const QByteArray& contents);
// What the file system allocated for a path: st_blocks * 512.
qint64 allocated(const QString& path);
// The child of `folder` with this name, or null.
pellandrine::DiskItemPtr child(const pellandrine::DiskItemPtr& folder, const QString& name);
// A file node as the scanner makes it.
pellandrine::DiskItemPtr fileItem(const QString& path, qint64 size, const QDateTime& modified);
// A fixed moment for ages.
QDateTime testNow();

} // namespace disk_test
