#include "BootTime.h"

#include "ProcText.h"

#include <QtCore/QFile>
#include <QtCore/QTimeZone>

#include <limits>

namespace pellandrine::BootTime {

namespace {

// /proc/stat is a few kilobytes even with hundreds of processors; a file far beyond that is not it.
constexpr qint64 kBootTimeStatLimit = 1024 * 1024;

} // namespace

std::optional<qint64> parse(QByteArrayView procStat)
{
    for (const QByteArrayView line : ProcText::lines(procStat)) {
        const QList<QByteArrayView> fields = ProcText::fields(line);
        if (fields.size() != 2 || fields.first() != "btime")
            continue;
        const std::optional<quint64> seconds = ProcText::number(fields.at(1));
        // Beyond this no date converts; such a line is as good as none.
        if (!seconds || *seconds > quint64(std::numeric_limits<qint64>::max() / 1000))
            return std::nullopt;
        return qint64(*seconds);
    }
    return std::nullopt;
}

QDateTime read(const QString& procStatPath, const QDateTime& fallback)
{
    QFile file(procStatPath);
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    // Files under /proc report a size of 0, so the text is read to its end, up to the limit.
    const QByteArray text = file.read(kBootTimeStatLimit);
    const std::optional<qint64> seconds = parse(text);
    if (!seconds)
        return fallback;
    const QDateTime boot = QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc());
    return boot.isValid() ? boot : fallback;
}

} // namespace pellandrine::BootTime
