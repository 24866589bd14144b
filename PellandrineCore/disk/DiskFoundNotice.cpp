/*
 * Turns a scan's freeable byte count into a ready-made notice, or into nothing when the count is
 * zero or negative.
 */
#include "DiskFoundNotice.h"

#include <PellandrineCore/system/ByteCount.h>
#include <PellandrineCore/time/EpochSecondsText.h>

namespace pellandrine {

std::optional<BuddyNotice> diskFoundNotice(qint64 freeableBytes, const QDateTime& now)
{
    if (freeableBytes < 1)
        return std::nullopt;
    // The id's text and the notice's date both come from the caller's `now`; no clock is read
    // here.
    return BuddyNotice(QStringLiteral("disk.found:") + epochSecondsText(now), BuddyRule::diskLow,
                       QStringLiteral("I found ") + ByteCount::format(freeableBytes) + QStringLiteral(" you can free"),
                       QStringLiteral("Disk Doctor has my suggestions. Nothing goes without your OK."),
                       {BuddyAction::openDiskCleanup()}, std::nullopt, now, std::nullopt);
}

} // namespace pellandrine
