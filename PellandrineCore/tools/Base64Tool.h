#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Base64 of a text's UTF-8 bytes.
namespace Base64Tool {

// The standard alphabet with "=" padding, no line breaks.
[[nodiscard]] QString encode(const QString& text);
// The same letters as ASCII bytes: half the memory of `encode`'s, for large results.
[[nodiscard]] QByteArray encodeAscii(const QString& text);

// White space anywhere is dropped, the URL-safe "-" and "_" are read as "+" and "/", missing
// padding is added; then strict decoding. Nothing when the text is empty, is not Base64, or its
// bytes are not valid UTF-8 or give an empty text.
[[nodiscard]] std::optional<QString> decode(const QString& text);

} // namespace Base64Tool

} // namespace pellandrine
