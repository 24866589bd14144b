/*
 * Helpers shared by the disk tests: they put files on the disk, ask the file system what it
 * allocated, and make or find nodes of a scan tree in memory.
 */
#include "DiskFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace disk_test {

QString writeBytes(const QString& path, const QByteArray& contents)
{
    // Missing parent folders are made first, so a test can write a nested path in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
    return path;
}

QString writeFile(const QString& path, qint64 bytes, char fill)
{
    return writeBytes(path, QByteArray(qsizetype(bytes), fill));
}

qint64 allocated(const QString& path)
{
    struct stat info;
    // lstat measures a link itself and not its target. The -1 for a failure stays distinct from 0,
    // a valid answer for an empty file.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return qint64(info.st_blocks) * 512;
}

pellandrine::DiskItemPtr child(const pellandrine::DiskItemPtr& folder, const QString& name)
{
    for (const auto& item : folder->children) {
        if (item->name == name)
            return item;
    }
    return nullptr;
}

pellandrine::DiskItemPtr fileItem(const QString& path, qint64 size, const QDateTime& modified)
{
    return std::make_shared<pellandrine::DiskItem>(path, pellandrine::DiskItem::Kind::file, size, 1, modified,
                                                         std::nullopt, std::vector<pellandrine::DiskItemPtr>{});
}

QDateTime testNow()
{
    // A constant in UTC keeps ages and cutoffs the same on every run and in every time zone.
    return QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
}

} // namespace disk_test

