/*
 * Selects clips in two steps: the filter's case judges the clip itself, then the trimmed query is
 * looked for in its text. apply() fetches the locale's SearchFold once for the whole list.
 * matches() does the same trimmed search on a single text, so a caller can search long texts
 * elsewhere and hand the ids that matched back to apply().
 */
#include "ClipFilter.h"

#include "SearchFold.h"

#include <QtCore/QHashFunctions>

namespace pellandrine {

namespace {

// Spaces of every width and tabs; a line break typed at the end of a query is part of it.
bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

// Only the view shrinks and nothing is copied, so the result points into the caller's text and
// must not outlive it.
QStringView trimSpacesAndTabs(QStringView text)
{
    while (!text.isEmpty() && isSpaceOrTab(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpaceOrTab(text.back()))
        text.chop(1);
    return text;
}

bool ClipFilter::selects(const ClipItem& clip) const
{
    switch (m_case) {
    case Case::all:
        return true;
    case Case::pinned:
        return clip.isPinned;
    case Case::kind:
        return clip.kind == m_kind;
    case Case::collection:
        return clip.collectionIDs.contains(m_collection);
    }
    return false;
}

QList<ClipItem> ClipFilter::apply(const QList<ClipItem>& clips, const QString& query, const QLocale& locale,
                                  const QSet<QUuid>* longMatches) const
{
    QList<ClipItem> kept;
    const QStringView needle = trimSpacesAndTabs(query);
    // Without a needle the filter alone decides, so clips without text are included here.
    if (needle.isEmpty()) {
        for (const ClipItem& clip : clips)
            if (selects(clip))
                kept.append(clip);
        return kept;
    }

    SearchFold& fold = SearchFold::forLocale(locale);
    for (const ClipItem& clip : clips) {
        if (!selects(clip) || !clip.text)
            continue;
        // The && binds before the ?:, so the set decides only when it was given and the clip is
        // searched apart. Without a set, long clips are searched here too, by the text they hold
        // in memory.
        if (longMatches && isSearchedApart(clip) ? longMatches->contains(clip.id)
                                                         : fold.contains(*clip.text, needle))
            kept.append(clip);
    }
    return kept;
}

bool ClipFilter::isSearchedApart(const ClipItem& clip)
{
    // The limit is 262144 units, and a text of exactly that length is not yet searched apart.
    return clip.textFileName || (clip.text && clip.text->size() > kLongText);
}

bool ClipFilter::matches(QStringView text, const QString& query, const QLocale& locale)
{
    const QStringView needle = trimSpacesAndTabs(query);
    return needle.isEmpty() || SearchFold::forLocale(locale).contains(text, needle);
}

size_t qHash(const ClipFilter& filter, size_t seed)
{
    return qHashMulti(seed, int(filter.which()), int(filter.clipKind()), filter.collectionID());
}

} // namespace pellandrine
