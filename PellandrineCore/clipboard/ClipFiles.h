#pragma once

#include <PellandrineCore/store/StoreError.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QLatin1StringView>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The files beside the clip library that hold what is too large to keep in it: pictures and long
// texts, each under the name of its content's digest, so one content is one file whoever stores
// it, and a file changed since it was stored is told by its name.
namespace ClipFiles {

inline constexpr QLatin1StringView kImageSuffix{".png"};
inline constexpr QLatin1StringView kTextSuffix{".txt"};

// The SHA-256 digest of the bytes in hexadecimal, then the suffix.
[[nodiscard]] QString digestName(QByteArrayView bytes, QLatin1StringView suffix);
// Only names of that form become paths under our folders: a name from the file could be anything.
[[nodiscard]] bool isDigestName(const QString& name, QLatin1StringView suffix);
// Stores the bytes in `folder` (made when missing) under their digest name (kept when already
// there), whole or not at all; the name, or nothing with `error` set.
[[nodiscard]] std::optional<QString> store(const QString& folder, QByteArrayView bytes, QLatin1StringView suffix,
                                           QString* error);
// The bytes of a stored file, read without waiting on whatever is in its place, at most
// `maxBytes` of them, and only when they still are what its name says.
[[nodiscard]] StoreResult<QByteArray> readChecked(const QString& folder, const QString& name, QLatin1StringView suffix,
                                                  qint64 maxBytes);

} // namespace ClipFiles

} // namespace pellandrine
