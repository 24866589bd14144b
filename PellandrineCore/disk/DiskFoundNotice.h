#pragma once

#include <PellandrineCore/notices/BuddyNotice.h>

#include <QtCore/QDateTime>

#include <optional>

namespace pellandrine {

// Buddy's notice after a scan that found something to free: "I found <size> you can free", with
// the disk cleanup as its one action; none when the scan found nothing.
[[nodiscard]] std::optional<BuddyNotice> diskFoundNotice(qint64 freeableBytes, const QDateTime& now);

} // namespace pellandrine
