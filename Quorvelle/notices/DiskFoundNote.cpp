#include "DiskFoundNote.h"

#include "BuddyNoticeCenter.h"

#include <PellandrineCore/disk/DiskFoundNotice.h>

namespace quorvelle {

void DiskFoundNote::scanFinished(qint64 freeableBytes, const QDateTime& now)
{
    if (m_note)
        m_center.revise(m_note->id(), std::nullopt);
    m_note = pellandrine::diskFoundNotice(freeableBytes, now);
    if (m_note)
        m_center.post(*m_note);
}

void DiskFoundNote::freeableLeft(qint64 freeableBytes)
{
    if (!m_note)
        return;
    // Written for the note's own moment, so it keeps its id and its place in the inbox.
    const std::optional<pellandrine::BuddyNotice> revised = pellandrine::diskFoundNotice(freeableBytes, m_note->date());
    if (revised && revised->title() == m_note->title())
        return;
    m_center.revise(m_note->id(), revised);
    m_note = revised;
}

} // namespace quorvelle
