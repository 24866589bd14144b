#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pellandrine {

// Random passwords without look-alike characters (no l, I, O, 0 or 1), with at least one lower-
// case letter, upper-case letter, digit and symbol.
namespace PasswordGenerator {

// Given a count, that many random bytes, or nothing when the source failed.
using RandomBytes = std::function<std::optional<QByteArray>(qsizetype count)>;

inline constexpr int kMinimumLength = 4;
// The unbiased draw takes one byte per index, so no bound may exceed 256; the length is stored in
// the settings and read as it stands, so it is held to this range here.
inline constexpr int kMaximumLength = 256;

inline constexpr char kLowerCase[] = "abcdefghijkmnopqrstuvwxyz";
inline constexpr char kUpperCase[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr char kDigits[] = "23456789";
inline constexpr char kSymbols[] = "!@#$%^&*-_=+?";

// A password of `length` characters, held to 4...256. Nothing when the source fails or hands
// back fewer bytes than asked: no password is ever made from bytes that are not random.
[[nodiscard]] std::optional<QString> generate(int length, const RandomBytes& randomBytes);

// The system's secure random bytes (getrandom(2)); nothing when the kernel refuses.
[[nodiscard]] std::optional<QByteArray> randomBytes(qsizetype count);

} // namespace PasswordGenerator

} // namespace pellandrine
