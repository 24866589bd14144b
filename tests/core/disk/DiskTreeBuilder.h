#pragma once

#include <PellandrineCore/disk/DiskItem.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace disk_test {

// A size tree built in memory, as the scanner would give it with nothing folded.
struct TreeFile {
    QString path; // relative to the root
    qint64 size;
    QDateTime modified;
    std::optional<QDateTime> accessed = std::nullopt;
};

// Folders are made for every path's parents; `folders` adds empty ones.
pellandrine::DiskItemPtr buildTree(const QString& root, const QList<TreeFile>& files,
                                   const QStringList& folders = {});

} // namespace disk_test
