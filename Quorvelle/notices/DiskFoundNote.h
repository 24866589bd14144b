#pragma once

#include <PellandrineCore/notices/BuddyNotice.h>

#include <QtCore/QDateTime>

#include <optional>

namespace quorvelle {

class BuddyNoticeCenter;

// Buddy's note of what the last disk scan found to free, kept true while it is read: a later
// scan's note takes its place, and a move to the Trash lowers its figure to what is left, or
// withdraws it when nothing is left. The center must outlive it.
class DiskFoundNote {
public:
    explicit DiskFoundNote(BuddyNoticeCenter& center) : m_center(center) {}

    // A scan ended at `now` with `freeableBytes` to free.
    void scanFinished(qint64 freeableBytes, const QDateTime& now);
    // A move took some of the last scan's findings; `freeableBytes` of them are left.
    void freeableLeft(qint64 freeableBytes);

private:
    BuddyNoticeCenter& m_center;
    std::optional<pellandrine::BuddyNotice> m_note;
};

} // namespace quorvelle
