/*
 * Builds tar archives in memory for tests. The entries are first laid out as real files, links and
 * pipes in a temporary folder, then the system's tar packs them and its standard output is the
 * result. An empty result means that a file could not be opened or that tar failed.
 */
#include "FakeReleaseArchive.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

QByteArray fakeReleaseArchive(const QMap<QString, QByteArray>& files, const QStringList& tarArguments)
{
    QTemporaryDir folder;
    QStringList members;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QString path = it.key();
        // back() needs at least one character, so a key must not be empty.
        const QChar kind = path.back();
        const bool special = kind == u'*' || kind == u'@' || kind == u'=' || kind == u'|';
        if (special)
            path.chop(1);
        const bool runnable = kind == u'*';
        const QString full = folder.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        members.append(path);
        // The target is stored as written and not looked up, so it may point outside the tree or
        // at nothing.
        if (kind == u'@') {
            QFile::link(QString::fromUtf8(it.value()), full);
            continue;
        }
        // The target is taken from the root of the tree and must already exist. QMap goes through
        // its keys in sorted order, whatever order they were inserted in, so "a" can be the target
        // of "b=" but not the other way round.
        if (kind == u'=') {
            ::link(QFile::encodeName(folder.filePath(QString::fromUtf8(it.value()))).constData(),
                   QFile::encodeName(full).constData());
            continue;
        }
        // Must not reach the open below: opening a pipe for writing blocks until somebody reads
        // it.
        if (kind == u'|') {
            ::mkfifo(QFile::encodeName(full).constData(), 0600);
            continue;
        }
        QFile file(full);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(it.value());
        file.close();
        // Gives 0644, or 0755 for an executable, independent of the umask.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
                            | (runnable ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFile::Permissions()));
    }
    QProcess tar;
    tar.setWorkingDirectory(folder.path());
    // The caller's arguments come after the defaults, so a second "--owner" wins over "--owner=0".
    // Members are named one by one, which leaves the folders without entries of their own.
    tar.start(QStringLiteral("tar"), QStringList{QStringLiteral("--owner=0"), QStringLiteral("--group=0"),
                                                 QStringLiteral("--numeric-owner")}
                                         + tarArguments + QStringList{QStringLiteral("-cf"), QStringLiteral("-")}
                                         + members);
    if (!tar.waitForFinished(20000) || tar.exitCode() != 0)
        return {};
    return tar.readAllStandardOutput();
}

QMap<QString, QByteArray> fakeReleaseTree(const QByteArray& program)
{
    return {{QStringLiteral("bin/quorvelle*"), program},
            {QStringLiteral("lib/libQuorvelleApp.so"), program + " (library)"},
            {QStringLiteral(".quorvelle-install"), "Quorvelle\nbin/quorvelle\nlib/libQuorvelleApp.so\n"}};
}

} // namespace testing_support
