#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// Copied files as the desktop's clipboard carries them: "text/uri-list" (RFC 2483) and the form
// GNOME's file manager and those following it paste from, "x-special/gnome-copied-files". Each
// file is one "file://" URI whose path has every byte that RFC 3986 does not allow in a path
// percent-encoded (a line feed as "%0A", a space as "%20"), as file managers write them, so one
// line is always one whole file: no name can end a line and start another file.
class FileURIList {
public:
    // The URI of an absolute path (as PathBytes holds it): "file://" and its stored form, the path's
    // exact bytes, those outside the unreserved characters, "/" and the sub-delimiters, ":" and
    // "@" percent-encoded.
    [[nodiscard]] static QByteArray uri(const QString& path);
    // "text/uri-list": the URIs of the paths, each ended by CR LF.
    [[nodiscard]] static QByteArray uriList(const QStringList& paths);
    // "x-special/gnome-copied-files": "copy", then the URIs, one a line.
    [[nodiscard]] static QByteArray gnomeCopiedFiles(const QStringList& paths);
    // The local files' paths of a "text/uri-list", in its order, percent-escapes decoded to the
    // exact bytes (PathBytes; a name need not be UTF-8). Comment
    // lines, URIs of other schemes or hosts, relative paths, and URIs with a query or a fragment
    // (an unescaped "?" or "#") or whose path would hold a NUL (which every system call would cut
    // the path at) are left out rather than guessed at.
    [[nodiscard]] static QStringList paths(const QByteArray& uriList);
    // The paths of an "x-special/gnome-copied-files": its first line "copy" or "cut", then the
    // URIs as `paths` reads them; nothing for another first line.
    [[nodiscard]] static QStringList copiedPaths(const QByteArray& copiedFiles);
};

} // namespace pellandrine
