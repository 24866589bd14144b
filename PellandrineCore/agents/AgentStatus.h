#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The state of one session. Ordered by raw value, so every list sorted by status puts the
// sessions that need the user first.
class AgentStatus {
public:
    enum Value : int { needsInput = 0, working = 1, finished = 2, idle = 3 };

    constexpr AgentStatus(Value value) : m_value(value) {} // NOLINT: converts like the enumeration it wraps
    constexpr operator Value() const { return m_value; }

    [[nodiscard]] static std::optional<AgentStatus> fromRawValue(qint64 raw);
    [[nodiscard]] constexpr int rawValue() const { return m_value; }

    [[nodiscard]] QJsonValue toJson() const { return rawValue(); }
    [[nodiscard]] static std::optional<AgentStatus> fromJson(const QJsonValue& json, QString* error);

private:
    Value m_value;
};

} // namespace pellandrine
