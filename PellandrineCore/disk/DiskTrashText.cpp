#include "DiskTrashText.h"

#include <PellandrineCore/system/ByteCount.h>

namespace pellandrine {

QString DiskTrashText::title(const DiskAdvice::TrashReport& report)
{
    if (report.moved.isEmpty())
        return QStringLiteral("Nothing was moved");
    return QStringLiteral("Moved ") + ByteCount::format(DiskAdvice::totalBytes(report.moved))
        + QStringLiteral(" to the Trash");
}

QString DiskTrashText::message(const DiskAdvice::TrashReport& report)
{
    if (report.moved.isEmpty())
        return QStringLiteral("The items are in use or protected.");
    if (!report.failed.isEmpty())
        return QString::number(report.failed.size()) + QStringLiteral(" items were in use or protected and stayed.");
    return QStringLiteral("To undo, restore them from the Trash.");
}

} // namespace pellandrine
