#include "EpochSecondsText.h"

#include <array>
#include <charconv>
#include <string_view>

namespace pellandrine {

QString epochSecondsText(const QDateTime& moment)
{
    const double seconds = static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0;
    // Fixed notation of a double needs at most 309 integer digits plus the fraction; dates keep
    // far below that, the buffer is sized for any double anyway.
    std::array<char, 400> buffer {};
    const auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(seconds, 'f', 1);
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    if (std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())).find('.')
        == std::string_view::npos)
        text += QStringLiteral(".0");
    return text;
}

} // namespace pellandrine
