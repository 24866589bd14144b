/*
 * Parses one process's stat text into a sample, and recovers a longer name from its command line.
 * The parser keeps the name as found; a caller passes it through the second step, which returns
 * early for names too short to have been cut.
 */
#include "ProcessSample.h"

#include "ProcText.h"
#include "ProcessRanking.h"

#include <algorithm>
#include <limits>

namespace pellandrine {

bool ProcessSample::mayBeCut(const QString& name)
{
    // Counted in UTF-8 bytes, not characters, as an accented letter takes two or more.
    return name.toUtf8().size() >= kernelNameBytes;
}

QString ProcessSample::fullName(const QString& name, QByteArrayView cmdline)
{
    if (!mayBeCut(name))
        return name;
    QByteArrayView program = cmdline.first(std::min<qsizetype>(cmdline.size(), 4096));
    if (const qsizetype end = program.indexOf('\0'); end >= 0)
        program = program.first(end);
    // Programs that rewrite their title put their options into the first argument.
    if (const qsizetype options = program.indexOf(" -"); options >= 0)
        program = program.first(options);
    if (const qsizetype slash = program.lastIndexOf('/'); slash >= 0)
        program = program.sliced(slash + 1);
    const QString whole = QString::fromUtf8(program.first(std::min<qsizetype>(program.size(), 255)));
    return whole.size() > name.size() && whole.startsWith(name) ? whole : name;
}

std::optional<ProcessSample> ProcessSample::fromStat(QByteArrayView text, quint32 ticksPerSecond)
{
    if (ticksPerSecond == 0)
        return std::nullopt;
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 1 || close < open)
        return std::nullopt;
    const auto pid = ProcText::number(ProcText::trimmed(text.first(open)));
    if (!pid || *pid < 1 || *pid > quint64(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    // After the name: state (field 3) … utime (14) and stime (15).
    const auto rest = ProcText::fields(text.sliced(close + 1));
    // The fields after the name start at field 3, so field 14 is index 11 and field 15 is index
    // 12; 13 entries are the least needed.
    if (rest.size() < 13)
        return std::nullopt;
    const auto user = ProcText::number(rest[11]);
    const auto system = ProcText::number(rest[12]);
    if (!user || !system)
        return std::nullopt;
    // A sum that would overflow stays at the largest number instead of wrapping to a small one.
    const quint64 ticks = *user > std::numeric_limits<quint64>::max() - *system
        ? std::numeric_limits<quint64>::max()
        : *user + *system;
    const QByteArrayView name = text.sliced(open + 1, close - open - 1);
    return ProcessSample{qint32(*pid), QString::fromUtf8(name),
                         ProcessRanking::nanoseconds(ticks, 1'000'000'000u, ticksPerSecond)};
}

} // namespace pellandrine
