#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace quorvelle {

// QR codes of texts as images: black modules on white, each module a whole number of pixels so
// the code stays sharp, at two pixels per point.
class QRCodeImage {
public:
    // The code of the text's UTF-8 bytes at error correction level M, scaled by
    // max(1, floor(2 × points ÷ modules)), with a device pixel ratio of 2. Nothing for an empty
    // text or one too long for any QR code.
    [[nodiscard]] static std::optional<QImage> make(const QString& text, int points);
};

} // namespace quorvelle
