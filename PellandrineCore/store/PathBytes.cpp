#include "PathBytes.h"

#include <algorithm>

namespace pellandrine {

namespace {

constexpr char16_t kPathBytesEscapeBase = 0xDC00;
constexpr char16_t kPathBytesFirstEscape = 0xDC80;
constexpr char16_t kPathBytesLastEscape = 0xDCFF;

// RFC 3986's characters of a path segment besides the unreserved ones (which are never encoded),
// and the separator of the segments.
const QByteArray kPathBytesKeptCharacters = QByteArrayLiteral("/!$&'()*+,;=:@");

// Whether the code unit at `at` stands for a byte that is not UTF-8. A low surrogate in the
// escapes' range is also the second half of one character in eight outside the Basic Multilingual
// Plane (U+1F4C1's is U+DCC1), so it is an escape only where no high surrogate comes before it:
// decoding never puts an escape there, and valid text never leaves a low surrogate alone.
bool isEscapeAt(QStringView path, qsizetype at)
{
    const char16_t unit = path[at].unicode();
    if (unit < kPathBytesFirstEscape || unit > kPathBytesLastEscape)
        return false;
    return at == 0 || !path[at - 1].isHighSurrogate();
}

// The length of the UTF-8 sequence a lead byte starts, or 0 for a byte that starts none.
qsizetype sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

namespace PathBytes {

QString decode(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString path;
    path.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        // Qt's own check judges each sequence (overlong forms and encoded surrogates are no UTF-8).
        const qsizetype length = sequenceLength(static_cast<unsigned char>(bytes[at]));
        if (length > 0 && at + length <= bytes.size() && bytes.sliced(at, length).isValidUtf8()) {
            path += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        } else {
            path += QChar(char16_t(kPathBytesEscapeBase + static_cast<unsigned char>(bytes[at])));
            ++at;
        }
    }
    return path;
}

QByteArray encode(const QString& path)
{
    if (!hasUndecodedBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype from = 0;
    for (qsizetype at = 0; at <= path.size(); ++at) {
        if (at < path.size() && !isEscapeAt(path, at))
            continue;
        bytes += QStringView(path).sliced(from, at - from).toUtf8();
        if (at < path.size())
            bytes += char(path.at(at).unicode() - kPathBytesEscapeBase);
        from = at + 1;
    }
    return bytes;
}

bool hasUndecodedBytes(const QString& path)
{
    for (qsizetype at = 0; at < path.size(); ++at)
        if (isEscapeAt(path, at))
            return true;
    return false;
}

QByteArray stored(const QString& path)
{
    return encode(path).toPercentEncoding(kPathBytesKeptCharacters);
}

std::optional<QString> fromStored(QByteArrayView stored)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(stored.toByteArray());
    if (bytes.contains('\0'))
        return std::nullopt;
    return decode(bytes);
}

QUrl url(const QString& path)
{
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + stored(path), QUrl::StrictMode);
}

std::optional<QString> fromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    return fromStored(url.path(QUrl::FullyEncoded).toLatin1());
}

QString text(const QString& path)
{
    if (!hasUndecodedBytes(path))
        return path;
    QString shown = path;
    for (qsizetype at = 0; at < path.size(); ++at)
        if (isEscapeAt(path, at))
            shown[at] = QChar::ReplacementCharacter;
    return shown;
}

std::optional<QStringList> storedWhereLossy(const QStringList& paths)
{
    if (std::none_of(paths.cbegin(), paths.cend(), hasUndecodedBytes))
        return std::nullopt;
    QStringList forms;
    forms.reserve(paths.size());
    for (const QString& path : paths)
        forms.append(QString::fromLatin1(stored(path)));
    return forms;
}

} // namespace PathBytes

} // namespace pellandrine
