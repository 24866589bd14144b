#pragma once

#include <QtGui/QImage>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// QR codes of a text, for the QR tile and the QR panel.
namespace QRCodeImage {

// The most bytes a code of level M holds (version 40): a longer text has no code, and is refused
// before the encoder sees it.
inline constexpr qsizetype kMaximumBytes = 2331;

// A code of the text's UTF-8 bytes at level M, about `side` points wide: black modules on white,
// each module a whole block of max(floor(2 × side / modules), 1) pixels, no quiet zone (the
// caller pads it), and a device pixel ratio of 2 so it measures half its pixels in points.
// Nothing for an empty text, one too long for a code, or a refusal of the encoder.
[[nodiscard]] std::optional<QImage> makeQRImage(const QString& text, int side);

} // namespace QRCodeImage

} // namespace quorvelle
