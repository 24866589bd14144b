#include "DiskFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace disk_test {

QString writeBytes(const QString& path, const QByteArray& contents)
{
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

void setTimes(const QString& path, const QDateTime& modified, const QDateTime& accessed)
{
    const auto spec = [](const QDateTime& date) {
        const qint64 ms = date.toMSecsSinceEpoch();
        return timespec{time_t(ms / 1000), long((ms % 1000) * 1000000)};
    };
    const timespec times[2] = {spec(accessed), spec(modified)};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

qint64 allocated(const QString& path)
{
    struct stat info;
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
    return QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
}

} // namespace disk_test
