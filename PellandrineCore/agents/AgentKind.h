#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace pellandrine {

// The coding-agent tool a session belongs to. Behaves like an enumeration (switch, compare with
// `AgentKind::codex`) and carries the tool's fixed texts. The raw value is what files and settings
// store; it is matched exactly, letter case included.
class AgentKind {
public:
    enum Value : quint8 { claudeCode, codex, cursor, antigravity };

    constexpr AgentKind(Value value) : m_value(value) {} // NOLINT: converts like the enumeration it wraps
    constexpr operator Value() const { return m_value; }

    // The four kinds in declaration order; settings and the companion list them in this order.
    [[nodiscard]] static const QList<AgentKind>& allCases();
    [[nodiscard]] static std::optional<AgentKind> fromRawValue(QStringView raw);

    [[nodiscard]] QString rawValue() const;
    [[nodiscard]] QString displayName() const;
    // The desktop-file id (without ".desktop") of the tool's application, which stands in for a
    // bundle identifier on this platform.
    [[nodiscard]] QString bundleID() const;
    // What every session id of this kind starts with, e.g. "claude:".
    [[nodiscard]] QString idPrefix() const;

    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<AgentKind> fromJson(const QJsonValue& json, QString* error);

private:
    Value m_value;
};

[[nodiscard]] size_t qHash(AgentKind kind, size_t seed = 0) noexcept;

} // namespace pellandrine
