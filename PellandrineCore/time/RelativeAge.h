#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace pellandrine {

// How long ago, in words: "now", "5 minutes ago", "yesterday", "last week", "3 months ago". The
// clipboard's cards and Disk Doctor's file details say an age the same way. A moment after `now`
// (a clock set back) is "now".
[[nodiscard]] QString relativeAge(const QDateTime& moment, const QDateTime& now);

} // namespace pellandrine
