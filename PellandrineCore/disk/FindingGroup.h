#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace pellandrine {

class FindingRule;

// The five groups in which Disk Doctor presents its findings, in presentation order.
class FindingGroup {
public:
    enum Value : quint8 { developerJunk, oldDownloads, bigOldFiles, duplicates, trash };

    constexpr FindingGroup(Value value) : m_value(value) {} // NOLINT: converts like the enumeration it wraps
    constexpr operator Value() const { return m_value; }

    [[nodiscard]] static const QList<FindingGroup>& allCases();
    [[nodiscard]] static std::optional<FindingGroup> fromRawValue(QStringView raw);

    [[nodiscard]] QString rawValue() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString symbol() const;
    // The rules whose group this is, in rule order (derived from the rules' own groups).
    [[nodiscard]] QList<FindingRule> rules() const;

private:
    Value m_value;
};

[[nodiscard]] size_t qHash(FindingGroup group, size_t seed = 0) noexcept;

} // namespace pellandrine
