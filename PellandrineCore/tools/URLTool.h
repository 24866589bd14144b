#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Web links without their tracking parameters, and percent coding.
namespace URLTool {

// The trimmed link with every query item whose name (in lower case) begins with "utm_" or is one
// of fbclid, gclid, msclkid, mc_cid, mc_eid, igshid taken out; the "?" goes too when nothing is
// left. Everything else, the kept items included, stays exactly as written (still encoded).
// Nothing unless the text is a well-formed http or https link with a host.
[[nodiscard]] std::optional<QString> clean(const QString& text);

// Every "%XY" decoded, the bytes read as UTF-8. Nothing for a "%" without two hexadecimal digits
// after it, or bytes that are not UTF-8. Not trimmed.
[[nodiscard]] std::optional<QString> decode(QStringView text);

// Every character but ASCII letters, digits and "-", ".", "_", "~" as the upper-case escapes of
// its UTF-8 bytes.
[[nodiscard]] QString encode(const QString& text);

} // namespace URLTool

} // namespace pellandrine
