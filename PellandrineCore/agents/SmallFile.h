#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pellandrine {

// A small file read whole, with a bound: the Claude Code settings, the status file the status-line
// hook writes. Both are other programs' files in places another program can change, so opening
// never blocks (a FIFO in the file's place is not read) and a file beyond the bound is not read.
// A symbolic link is followed, as Claude Code follows it.
struct SmallFile {
    enum class State {
        // Nothing at the path (a dangling link included).
        missing,
        // `bytes` holds the whole file.
        read,
        // Something is there but was not read: `error` names the path and says why.
        unreadable,
    };

    State state = State::missing;
    QByteArray bytes;
    QString error;

    [[nodiscard]] static SmallFile read(const QString& path, qint64 maxBytes);
};

} // namespace pellandrine
