/*
 * Cuts kernel text into lines, fields and numbers without copying it. The views returned point
 * into the caller's buffer, which must outlive them.
 */
#include "ProcText.h"

#include <limits>

namespace pellandrine::ProcText {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

QList<QByteArrayView> lines(QByteArrayView text)
{
    QList<QByteArrayView> result;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        result.append(text.sliced(start, end - start));
        // Steps over the newline, so "a\n" is one line with no empty one after it, while "a\n\nb"
        // keeps its empty middle line.
        start = end + 1;
    }
    return result;
}

QList<QByteArrayView> fields(QByteArrayView line)
{
    QList<QByteArrayView> result;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        // Blanks at the end of a line leave an empty run, which is no field.
        if (i > start)
            result.append(line.sliced(start, i - start));
    }
    return result;
}

std::optional<quint64> number(QByteArrayView field)
{
    if (field.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const quint64 digit = quint64(c - '0');
        // Checked before multiplying, as the product could wrap unseen: after 1844674407370955161
        // a 5 still fits, a 6 does not.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    // In wholly blank text start has already reached end, so the result is empty.
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

} // namespace pellandrine::ProcText
