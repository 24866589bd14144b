#include "MemoryInfo.h"

#include "ProcText.h"

#include <limits>

namespace pellandrine {

std::optional<MemoryInfo> MemoryInfo::parse(QByteArrayView procMeminfo)
{
    std::optional<quint64> total;
    std::optional<quint64> available;
    for (const QByteArrayView line : ProcText::lines(procMeminfo)) {
        const QList<QByteArrayView> fields = ProcText::fields(line);
        if (fields.size() != 3 || fields[2] != "kB")
            continue;
        std::optional<quint64>* target = fields[0] == "MemTotal:" ? &total
            : fields[0] == "MemAvailable:"                        ? &available
                                                                  : nullptr;
        if (!target)
            continue;
        const auto kilobytes = ProcText::number(fields[1]);
        if (!kilobytes || *kilobytes > std::numeric_limits<quint64>::max() / 1024)
            return std::nullopt;
        *target = *kilobytes * 1024;
    }
    if (!total || !available)
        return std::nullopt;
    return MemoryInfo{*total, *available};
}

} // namespace pellandrine
