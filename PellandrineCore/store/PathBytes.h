#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace pellandrine {

// A path from outside as the file system knows it: bytes, which need not be UTF-8 (a name from an
// old archive in ISO-8859-1, another machine's disk). QFile::decodeName puts U+FFFD in place of
// such a byte and encodeName gives U+FFFD's bytes back, which name another file (or none), so a
// path is held here in a QString whose UTF-8 parts are decoded as usual and whose every other
// byte is one lone low surrogate, U+DC00 plus the byte: one that follows no high surrogate, which
// no UTF-8 text decodes to (the same code unit after a high surrogate is half of a character such
// as U+1F4C1, and stays that character). The bytes come back exactly; what touches the file goes
// through `encode`, never through QFile::encodeName or a QFile of the path.
namespace PathBytes {

// The path of these bytes.
[[nodiscard]] QString decode(QByteArrayView bytes);
// The bytes of a path `decode` gave (anything else as UTF-8).
[[nodiscard]] QByteArray encode(const QString& path);
// Whether the path holds a byte that is not UTF-8.
[[nodiscard]] bool hasUndecodedBytes(const QString& path);

// The form kept in our files and put in URIs: the bytes, every one but the unreserved
// characters, "/", RFC 3986's sub-delimiters, ":" and "@" percent-encoded (so it is ASCII, and a
// line feed in a name is "%0A").
[[nodiscard]] QByteArray stored(const QString& path);
// The path of a stored form; nothing when it would hold a NUL, which every system call would cut
// the path at.
[[nodiscard]] std::optional<QString> fromStored(QByteArrayView stored);

// The "file:" URL of an absolute path, built from its stored form: QUrl::fromLocalFile would take
// the path as text.
[[nodiscard]] QUrl url(const QString& path);
// The path of a local file's URL, from its escaped bytes; nothing for another URL.
[[nodiscard]] std::optional<QString> fromUrl(const QUrl& url);

// The path as plain text, for readers that take only text (our older versions, the search): each
// byte that is not UTF-8 as U+FFFD. It no longer names the file.
[[nodiscard]] QString text(const QString& path);
// The stored forms of the paths when one of them holds a byte that is not UTF-8, else nothing:
// files keep the plain text beside them for older readers, and this only where the text loses.
[[nodiscard]] std::optional<QStringList> storedWhereLossy(const QStringList& paths);

} // namespace PathBytes

} // namespace pellandrine
