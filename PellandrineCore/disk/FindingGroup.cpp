/*
 * Serves a group's fixed texts from one constant table, indexed by the enumeration value, so rows
 * and values must keep the same order. Parsing searches that table for the raw text. The rules of
 * a group are not listed here but collected by asking each rule for its group.
 */
#include "FindingGroup.h"

#include "FindingRule.h"

#include <QtCore/QHashFunctions>

namespace pellandrine {

namespace {

struct FindingGroupTexts {
    const char* raw;
    const char* title;
    const char* symbol;
};

// Indexed by FindingGroup::Value.
constexpr FindingGroupTexts kFindingGroupTexts[] = {
    {"developerJunk", "Developer junk", "hammer.fill"},
    {"oldDownloads", "Old downloads", "arrow.down.circle.fill"},
    {"bigOldFiles", "Big old files", "doc.badge.clock.fill"},
    {"duplicates", "Duplicates", "doc.on.doc.fill"},
    {"trash", "Trash", "trash.fill"},
};

const FindingGroupTexts& findingGroupTexts(FindingGroup group)
{
    return kFindingGroupTexts[static_cast<int>(FindingGroup::Value(group))];
}

} // namespace

const QList<FindingGroup>& FindingGroup::allCases()
{
    static const QList<FindingGroup> all{developerJunk, oldDownloads, bigOldFiles, duplicates, trash};
    return all;
}

// Letter case counts: "trash" gives the trash group, while "Trash" or empty text gives nothing.
std::optional<FindingGroup> FindingGroup::fromRawValue(QStringView raw)
{
    for (FindingGroup group : allCases()) {
        if (raw == QLatin1String(findingGroupTexts(group).raw))
            return group;
    }
    return std::nullopt;
}

QString FindingGroup::rawValue() const
{
    return QString::fromLatin1(findingGroupTexts(*this).raw);
}

QString FindingGroup::title() const
{
    return QString::fromLatin1(findingGroupTexts(*this).title);
}

QString FindingGroup::symbol() const
{
    return QString::fromLatin1(findingGroupTexts(*this).symbol);
}

QList<FindingRule> FindingGroup::rules() const
{
    QList<FindingRule> rules;
    for (FindingRule rule : FindingRule::allCases()) {
        // A rule without a group matches none, so oldSimulatorRuntimes appears in no group's list;
        // oldDownloads yields oldInstallers, then oldScreenshots.
        const auto group = rule.group();
        if (group && FindingGroup::Value(*group) == m_value)
            rules.append(rule);
    }
    return rules;
}

size_t qHash(FindingGroup group, size_t seed) noexcept
{
    // The leading :: reaches Qt's integer qHash, which this namespace's own overload would
    // otherwise hide.
    return ::qHash(int(FindingGroup::Value(group)), seed);
}

} // namespace pellandrine
