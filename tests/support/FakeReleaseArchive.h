#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace testing_support {

// A release as the updater receives it: a tar archive of an installed tree, made by the system's
// tar from the files given (relative path to contents). A last character marks a special entry and
// is dropped: "*" an executable file, "@" a symbolic link to the contents, "=" a hard link to the
// member named by the contents (listed before it), "|" a named pipe. `tarArguments` go before the member list, e.g. "--owner=4242" or
// "--transform=s,^bin,../bin," with "-P" to keep what tar would otherwise strip.
[[nodiscard]] QByteArray fakeReleaseArchive(const QMap<QString, QByteArray>& files,
                                            const QStringList& tarArguments = {});

// The files of an installed tree of the program "quorvelle" whose program holds `program`, with
// the list of its files the updater asks for.
[[nodiscard]] QMap<QString, QByteArray> fakeReleaseTree(const QByteArray& program);

} // namespace testing_support
