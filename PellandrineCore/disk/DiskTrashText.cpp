/*
 * Builds the texts shown after a move to the Trash from the report's lists of moved and failed
 * items. An empty moved list is tested first throughout and takes precedence over any failures, so
 * title and message, or cardTitle and cardMessage, agree on the same report.
 */
#include "DiskTrashText.h"

#include <PellandrineCore/system/ByteCount.h>
#include <PellandrineCore/system/CountText.h>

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
    // Items that stayed take the place of the undo hint, which appears only when nothing failed.
    // The verb follows the count: "was" for exactly 1, "were" otherwise.
    if (!report.failed.isEmpty())
        return countText(report.failed.size(), u"item", u"items")
            + (report.failed.size() == 1 ? QStringLiteral(" was") : QStringLiteral(" were"))
            + QStringLiteral(" in use or protected and stayed.");
    return QStringLiteral("To undo, restore them from the Trash.");
}

QString DiskTrashText::cardTitle(const DiskAdvice::TrashReport& report)
{
    if (report.moved.isEmpty())
        return QStringLiteral("Nothing was moved");
    return QStringLiteral("Ready to free ") + ByteCount::format(DiskAdvice::totalBytes(report.moved));
}

QString DiskTrashText::cardMessage(const DiskAdvice::TrashReport& report)
{
    if (report.moved.isEmpty())
        return QStringLiteral("The items are in use or protected.");
    // The file manager's command that undoes a move is Restore.
    return QStringLiteral("Empty the Trash to finish. Changed your mind? Use Restore.");
}

QString DiskTrashText::cardStayed(const DiskAdvice::TrashReport& report)
{
    // cardMessage does not mention failures after a partial move, so this line carries them. Both
    // lists must hold something, otherwise the text is empty.
    if (report.moved.isEmpty() || report.failed.isEmpty())
        return {};
    return countText(report.failed.size(), u"item", u"items") + QStringLiteral(" stayed: in use or protected.");
}

} // namespace pellandrine
