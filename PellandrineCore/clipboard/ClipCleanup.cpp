/*
 * Picks clips out of the history and returns copies of them in the order given, leaving the list
 * itself alone. apply() follows the one rule the object holds, while expired() is static and
 * weighs two age limits of its own. Both pass over kept clips before anything else and measure age
 * against the caller's `now`.
 */
#include "ClipCleanup.h"

#include "SensitiveText.h"

namespace pellandrine {

namespace {

double ageInSeconds(const ClipItem& clip, const QDateTime& now)
{
    // 1500 ms give 1.5; a clip dated after `now` gets a negative age.
    return double(clip.createdAt.msecsTo(now)) / 1000.0;
}

} // namespace

QList<ClipItem> ClipCleanup::apply(const QList<ClipItem>& clips, const QDateTime& now) const
{
    QList<ClipItem> chosen;
    for (const ClipItem& clip : clips) {
        if (clip.isKept())
            continue;
        bool choose = false;
        switch (m_case) {
        case Case::olderThan:
            choose = ageInSeconds(clip, now) > m_seconds;
            break;
        case Case::matching:
            choose = m_filter.selects(clip);
            break;
        case Case::all:
            choose = true;
            break;
        }
        if (choose)
            chosen.append(clip);
    }
    return chosen;
}

QList<ClipItem> ClipCleanup::expired(const QList<ClipItem>& clips, std::optional<double> maxAge,
                                     std::optional<double> sensitiveAfter, const QDateTime& now)
{
    QList<ClipItem> chosen;
    for (const ClipItem& clip : clips) {
        if (clip.isKept())
            continue;
        const double age = ageInSeconds(clip, now);
        // With limits of 100 and 10 seconds, a clip aged 150 is taken here without a look at its
        // text, and one aged 50 goes on to the check below. The `continue` keeps a clip past both
        // limits from being listed twice.
        if (maxAge && age > *maxAge) {
            chosen.append(clip);
            continue;
        }
        // Links, colours, files and images only ever go by age; the pattern search runs last,
        // for the few text clips old enough to qualify.
        if (sensitiveAfter && age > *sensitiveAfter && clip.kind == ClipKind::text && clip.text
            && SensitiveText::isSensitive(*clip.text))
            chosen.append(clip);
    }
    return chosen;
}

} // namespace pellandrine
