#include "PasteFit.h"

#include <algorithm>
#include <utility>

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

// The UTF-8 bytes of the character ending just before `i`, and how many code units it takes.
std::pair<qsizetype, qsizetype> pasteFitCharacterBefore(QStringView text, qsizetype i, bool utf8)
{
    const bool pair = i >= 2 && text.at(i - 1).isLowSurrogate() && text.at(i - 2).isHighSurrogate();
    return pasteFitCharacter(text, pair ? i - 2 : i - 1, utf8);
}

} // namespace

PasteFit::Overflow PasteFit::overflow(QStringView text, qsizetype cursor, qsizetype limit, bool utf8)
{
    if (limit <= 0)
        return {};
    // Each UTF-16 unit takes at most three bytes (a pair's two take four).
    if (text.size() * (utf8 ? 3 : 1) <= limit)
        return {};
    return overflow(text, cursor, limit, utf8, size(text, utf8));
}

PasteFit::Overflow PasteFit::overflow(QStringView text, qsizetype cursor, qsizetype limit, bool utf8, qsizetype textSize)
{
    if (limit <= 0)
        return {};
    const qsizetype excess = textSize - limit;
    if (excess <= 0)
        return {};
    cursor = std::clamp<qsizetype>(cursor, 0, text.size());
    qsizetype left = excess;
    qsizetype start = cursor;
    while (left > 0 && start > 0) {
        const auto [bytes, units] = pasteFitCharacterBefore(text, start, utf8);
        left -= bytes;
        start -= units;
    }
    if (left <= 0)
        return {start, cursor};
    left = excess;
    start = text.size();
    while (left > 0 && start > 0) {
        const auto [bytes, units] = pasteFitCharacterBefore(text, start, utf8);
        left -= bytes;
        start -= units;
    }
    return {start, text.size()};
}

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

qsizetype PasteFit::sizeChange(QStringView text, qsizetype at, QStringView removed, qsizetype inserted, bool utf8)
{
    if (!utf8)
        return inserted - removed.size();
    // One unit each side: whether a pair forms across either edge is decided within the window, and a
    // unit beyond it weighs the same before and after.
    const qsizetype from = std::max<qsizetype>(0, at - 1);
    const qsizetype to = std::min(text.size(), at + inserted + 1);
    const QStringView before = text.sliced(from, at - from);
    const QStringView after = text.sliced(at + inserted, to - at - inserted);
    QString was;
    was.reserve(before.size() + removed.size() + after.size());
    was.append(before).append(removed).append(after);
    return size(text.sliced(from, to - from), true) - size(was, true);
}

} // namespace pellandrine
