#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Base64 of a text's UTF-8 bytes.
namespace Base64Tool {

// The standard alphabet with "=" padding, no line breaks.
[[nodiscard]] QString encode(const QString& text);

// White space anywhere is dropped, the URL-safe "-" and "_" are read as "+" and "/", missing
// padding is added; then strict decoding. Nothing when the text is empty, is not Base64, or its
// bytes are not valid UTF-8 or give an empty text.
[[nodiscard]] std::optional<QString> decode(const QString& text);

} // namespace Base64Tool

} // namespace pellandrine
