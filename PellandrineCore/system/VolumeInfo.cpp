#include "VolumeInfo.h"

#include <QtCore/QCollator>

#include <algorithm>

namespace pellandrine {

QList<VolumeInfo> VolumeInfo::sortedByName(QList<VolumeInfo> volumes, const QLocale& locale)
{
    // The C locale collates by code point, without the digit runs a file manager honours.
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(volumes.begin(), volumes.end(), [&collator](const VolumeInfo& a, const VolumeInfo& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return volumes;
}

} // namespace pellandrine
