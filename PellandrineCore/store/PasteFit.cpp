#include "PasteFit.h"

namespace pellandrine {

namespace {

// The UTF-8 bytes of the character starting at `i`, and how many code units it takes.
std::pair<qsizetype, qsizetype> pasteFitCharacter(QStringView text, qsizetype i, bool utf8)
{
    const char16_t unit = text.at(i).unicode();
    const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const qsizetype units = pair ? 2 : 1;
    if (!utf8)
        return {units, units};
    if (pair)
        return {4, 2};
    // A lone surrogate is written as U+FFFD, three bytes.
    return {unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3, 1};
}

} // namespace

qsizetype PasteFit::size(QStringView text, bool utf8)
{
    if (!utf8)
        return text.size();
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [size, units] = pasteFitCharacter(text, i, true);
        bytes += size;
        i += units;
    }
    return bytes;
}

PasteFit::Fit PasteFit::fit(qsizetype kept, QStringView pasted, qsizetype limit, bool utf8)
{
    if (limit <= 0)
        return {pasted.toString(), 0};
    const qsizetype room = limit - kept;
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < pasted.size()) {
        const auto [size, units] = pasteFitCharacter(pasted, end, utf8);
        if (used + size > room)
            break;
        used += size;
        end += units;
    }
    if (end == pasted.size())
        return {pasted.toString(), 0};
    return {pasted.left(end).toString(), pasted.size() - end};
}

} // namespace pellandrine
