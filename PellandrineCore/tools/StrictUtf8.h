#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Bytes read as UTF-8 only when they are valid UTF-8 (no stray, overlong or surrogate sequence),
// where QString::fromUtf8 would quietly put replacement characters in.
namespace StrictUtf8 {

[[nodiscard]] std::optional<QString> decode(QByteArrayView bytes);

} // namespace StrictUtf8

} // namespace pellandrine
