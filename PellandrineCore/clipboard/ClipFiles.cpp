/*
 * Names files by the SHA-256 digest of their content, so the name serves both to find content
 * already stored and to check it when read. store() derives the name, makes the folder and then
 * writes; readChecked() tests the form of the name before building a path from it, and hashes what
 * it read once more.
 */
#include "ClipFiles.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFileInfo>

namespace pellandrine::ClipFiles {

QString digestName(QByteArrayView bytes, QLatin1StringView suffix)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) + suffix;
}

bool isDigestName(const QString& name, QLatin1StringView suffix)
{
    // 32 digest bytes make 64 hex digits, so a ".png" name has exactly 68 characters. The length
    // test also keeps at(i) below in range.
    if (name.size() != 64 + suffix.size() || !name.endsWith(suffix))
        return false;
    // Lower case only, as toHex() writes it. No slash or dot gets through in these places, so the
    // name cannot lead out of the folder.
    for (qsizetype i = 0; i < 64; ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// `error` must not be null: a failure writes to it unchecked.
std::optional<QString> store(const QString& folder, QByteArrayView bytes, QLatin1StringView suffix, QString* error)
{
    const QString name = digestName(bytes, suffix);
    if (const auto failed = makeFolder(folder)) {
        *error = failed->describe();
        return std::nullopt;
    }
    const QString path = folder + QLatin1Char('/') + name;
    // A file of the right size under this name counts as stored already; one of another size is
    // written again.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == bytes.size())
        return name;
    // Whole or not at all: a half-written file would sit under the name of the complete content.
    if (const auto failed = writeFileAtomically(path, QByteArray::fromRawData(bytes.data(), bytes.size()))) {
        *error = failed->describe();
        return std::nullopt;
    }
    return name;
}

StoreResult<QByteArray> readChecked(const QString& folder, const QString& name, QLatin1StringView suffix,
                                    qint64 maxBytes)
{
    if (!isDigestName(name, suffix))
        return StoreError{StoreError::Kind::Decode, QStringLiteral("\"%1\" is not a name of ours").arg(name)};
    const QString path = folder + QLatin1Char('/') + name;
    StoreResult<QByteArray> bytes = readRegularFile(path, maxBytes);
    // Hashed only after a good read; a read error is returned as it came.
    if (bytes && digestName(bytes.value(), suffix) != name)
        return StoreError{StoreError::Kind::Decode,
                          path + QStringLiteral(": the file was changed since it was stored (its content no longer matches its name)")};
    return bytes;
}

} // namespace pellandrine::ClipFiles
