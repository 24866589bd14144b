#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// The small lexing every /proc and /sys text needs: lines, blank-separated fields, and unsigned
// decimal numbers that must be wholly digits and fit 64 bits.
namespace ProcText {

[[nodiscard]] QList<QByteArrayView> lines(QByteArrayView text);
[[nodiscard]] QList<QByteArrayView> fields(QByteArrayView line);
[[nodiscard]] std::optional<quint64> number(QByteArrayView field);
// A file's content without surrounding white space ("Battery\n" -> "Battery").
[[nodiscard]] QByteArrayView trimmed(QByteArrayView text);

} // namespace ProcText

} // namespace pellandrine
