#pragma once

#include "ClipItem.h"
#include "ClipKind.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace pellandrine {

// Which clips the shelf shows: all, the pinned ones, those of one kind, or those of one
// collection. A plain value; two filters are equal when they are the same case with the same
// payload.
class ClipFilter {
public:
    enum class Case { all, pinned, kind, collection };

    constexpr ClipFilter() = default;

    [[nodiscard]] static ClipFilter all() { return {}; }
    [[nodiscard]] static ClipFilter pinned() { return ClipFilter(Case::pinned, ClipKind::text, QUuid()); }
    [[nodiscard]] static ClipFilter kind(ClipKind kind) { return ClipFilter(Case::kind, kind, QUuid()); }
    [[nodiscard]] static ClipFilter collection(const QUuid& id) { return ClipFilter(Case::collection, ClipKind::text, id); }

    [[nodiscard]] Case which() const { return m_case; }
    // The payload of `kind`; `text` for the other cases.
    [[nodiscard]] ClipKind clipKind() const { return m_kind; }
    // The payload of `collection`; null for the other cases.
    [[nodiscard]] QUuid collectionID() const { return m_collection; }

    [[nodiscard]] bool selects(const ClipItem& clip) const;

    // The clips this filter selects whose text contains `query`, in the order given. The query is
    // trimmed of spaces and tabs (not line breaks); an empty one matches every clip. Matching
    // ignores letter case and diacritics, with the locale's collation deciding which characters
    // are the same; clips without text (images) never match a non-empty query.
    // With `longMatches`, a clip searched apart (isSearchedApart) is not searched here: it
    // matches when its id is in the set (its caller searched it apart, with matches()).
    [[nodiscard]] QList<ClipItem> apply(const QList<ClipItem>& clips, const QString& query,
                                        const QLocale& locale = QLocale(),
                                        const QSet<QUuid>* longMatches = nullptr) const;
    // Whether `text` contains `query` as apply() matches a clip's text (true for an empty query).
    [[nodiscard]] static bool matches(QStringView text, const QString& query, const QLocale& locale = QLocale());

    // A text this long (UTF-16 units) takes longer to search than a keystroke may wait for.
    static constexpr qsizetype kLongText = 256 * 1024;
    // A text longer than kLongText, or kept in its own file (only its head is in memory), is
    // searched on a worker.
    [[nodiscard]] static bool isSearchedApart(const ClipItem& clip);

    bool operator==(const ClipFilter&) const = default;

private:
    constexpr ClipFilter(Case which, ClipKind kind, const QUuid& collection)
        : m_case(which), m_kind(kind), m_collection(collection)
    {
    }

    Case m_case = Case::all;
    ClipKind m_kind = ClipKind::text;
    QUuid m_collection;
};

[[nodiscard]] size_t qHash(const ClipFilter& filter, size_t seed = 0);

// The text without spaces (of any width) and tabs at either end; line breaks stay. Search texts and
// collection names are trimmed this way: a line break at the end may be meant.
[[nodiscard]] QStringView trimSpacesAndTabs(QStringView text);

} // namespace pellandrine
