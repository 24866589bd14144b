#pragma once

#include "CleanupRisk.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace pellandrine {

class FindingGroup;

// One of the analyzer's ten cleanup rules, with its fixed texts. The raw value (the case name) is
// what findings, explanations and cards are keyed by; it is matched exactly, letter case included.
class FindingRule {
public:
    enum Value : quint8 {
        developerCaches,
        appCaches,
        staleBuildFolders,
        oldInstallers,
        largeOldFiles,
        duplicates,
        oldArchives,
        oldSimulatorRuntimes,
        oldScreenshots,
        trash,
    };

    constexpr FindingRule(Value value) : m_value(value) {} // NOLINT: converts like the enumeration it wraps
    constexpr operator Value() const { return m_value; }

    // The ten rules in declaration order.
    [[nodiscard]] static const QList<FindingRule>& allCases();
    [[nodiscard]] static std::optional<FindingRule> fromRawValue(QStringView raw);

    [[nodiscard]] QString rawValue() const;
    [[nodiscard]] QString title() const;
    // The icon's symbol name (mapped to the icon font by the application).
    [[nodiscard]] QString symbol() const;
    // The display group; none for the simulator runtimes, which are shown apart.
    [[nodiscard]] std::optional<FindingGroup> group() const;
    [[nodiscard]] CleanupRisk risk() const;
    // Whether the finding's items may be picked and moved to the Trash.
    [[nodiscard]] bool allowsTrash() const;

private:
    Value m_value;
};

[[nodiscard]] size_t qHash(FindingRule rule, size_t seed = 0) noexcept;

} // namespace pellandrine
