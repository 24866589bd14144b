#pragma once

#include <QtCore/QString>

namespace pellandrine {

// Digests of a text's UTF-8 bytes as lower-case hexadecimal.
namespace HashTool {

// 64 digits.
[[nodiscard]] QString sha256(const QString& text);
// 32 digits. Empty only if the crypto library refuses the digest (an MD5-less FIPS policy).
[[nodiscard]] QString md5(const QString& text);

} // namespace HashTool

} // namespace pellandrine
