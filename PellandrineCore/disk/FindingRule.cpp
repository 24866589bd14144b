/*
 * Keeps what is fixed about each rule in one constant table, a row per rule, and answers the
 * accessors by indexing it with the enumeration value. Raw text is turned back into a rule by
 * searching the same rows. The link to groups is stored only here, and FindingGroup::rules() reads
 * it through group().
 */
#include "FindingRule.h"

#include "FindingGroup.h"

#include <QtCore/QHashFunctions>

namespace pellandrine {

namespace {

// The group is a plain int rather than a FindingGroup so that a row can hold -1, which is no
// enumeration value.
struct FindingRuleTexts {
    const char* raw;
    const char* title;
    const char* symbol;
    int group; // a FindingGroup::Value, or -1 for none
    CleanupRisk::Value risk;
    bool allowsTrash;
};

// Indexed by FindingRule::Value.
constexpr FindingRuleTexts kFindingRuleTexts[] = {
    {"developerCaches", "Developer caches", "hammer", FindingGroup::developerJunk, CleanupRisk::safe, true},
    {"appCaches", "App caches", "archivebox", FindingGroup::developerJunk, CleanupRisk::review, true},
    {"staleBuildFolders", "Build folders in old projects", "shippingbox", FindingGroup::developerJunk,
     CleanupRisk::safe, true},
    {"oldInstallers", "Old installers in Downloads", "arrow.down.circle", FindingGroup::oldDownloads,
     CleanupRisk::review, true},
    {"largeOldFiles", "Large files you have not opened", "doc.badge.clock", FindingGroup::bigOldFiles,
     CleanupRisk::careful, true},
    {"duplicates", "Duplicate files", "doc.on.doc", FindingGroup::duplicates, CleanupRisk::review, true},
    {"oldArchives", "Old archived builds", "archivebox.fill", FindingGroup::developerJunk, CleanupRisk::review, true},
    {"oldSimulatorRuntimes", "Old simulator runtimes", "iphone.gen3", -1, CleanupRisk::review, false},
    {"oldScreenshots", "Old screenshots on the Desktop", "camera.viewfinder", FindingGroup::oldDownloads,
     CleanupRisk::review, true},
    {"trash", "The Trash", "trash", FindingGroup::trash, CleanupRisk::safe, false},
};

const FindingRuleTexts& findingRuleTexts(FindingRule rule)
{
    // There is no range check, so a new enumeration value needs its row at the same position; a
    // row out of place would give a rule another rule's texts, risk and Trash permission.
    return kFindingRuleTexts[static_cast<int>(FindingRule::Value(rule))];
}

} // namespace

const QList<FindingRule>& FindingRule::allCases()
{
    // Built on first use and then shared. fromRawValue() and FindingGroup::rules() loop over this
    // list, so a rule left out of it can be neither parsed nor shown in its group.
    static const QList<FindingRule> all{developerCaches, appCaches, staleBuildFolders, oldInstallers, largeOldFiles,
                                        duplicates, oldArchives, oldSimulatorRuntimes, oldScreenshots, trash};
    return all;
}

std::optional<FindingRule> FindingRule::fromRawValue(QStringView raw)
{
    for (FindingRule rule : allCases()) {
        if (raw == QLatin1String(findingRuleTexts(rule).raw))
            return rule;
    }
    return std::nullopt;
}

QString FindingRule::rawValue() const
{
    return QString::fromLatin1(findingRuleTexts(*this).raw);
}

QString FindingRule::title() const
{
    return QString::fromLatin1(findingRuleTexts(*this).title);
}

QString FindingRule::symbol() const
{
    return QString::fromLatin1(findingRuleTexts(*this).symbol);
}

std::optional<FindingGroup> FindingRule::group() const
{
    const int group = findingRuleTexts(*this).group;
    // The test must come before the cast: -1 forced into the quint8 enumeration would become 255.
    // For largeOldFiles the stored value is 2, which converts back to bigOldFiles.
    if (group < 0)
        return std::nullopt;
    return FindingGroup(FindingGroup::Value(group));
}

CleanupRisk FindingRule::risk() const
{
    return findingRuleTexts(*this).risk;
}

bool FindingRule::allowsTrash() const
{
    return findingRuleTexts(*this).allowsTrash;
}

size_t qHash(FindingRule rule, size_t seed) noexcept
{
    return ::qHash(int(FindingRule::Value(rule)), seed);
}

} // namespace pellandrine
