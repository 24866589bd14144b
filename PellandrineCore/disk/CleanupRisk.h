#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// How much thought a cleanup needs before the user moves its items. Ordered: the highest risk of
// several items is their maximum.
class CleanupRisk {
public:
    enum Value : int { safe = 0, review = 1, careful = 2 };

    constexpr CleanupRisk(Value value) : m_value(value) {} // NOLINT: converts like the enumeration it wraps
    constexpr operator Value() const { return m_value; }

    [[nodiscard]] static const QList<CleanupRisk>& allCases();
    // 0, 1 or 2; any other number gives none.
    [[nodiscard]] static std::optional<CleanupRisk> fromRawValue(int raw);

    [[nodiscard]] int rawValue() const { return int(m_value); }
    // "Safe", "Review", "Careful".
    [[nodiscard]] QString label() const;

private:
    Value m_value;
};

} // namespace pellandrine
