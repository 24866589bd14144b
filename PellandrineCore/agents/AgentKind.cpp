/*
 * Maps each agent kind to its fixed texts through one constant table, and back from the raw value
 * for files and settings. The text getters and fromRawValue all go through the same table lookup,
 * so a kind's texts are changed in one place.
 */
#include "AgentKind.h"

#include <QtCore/QHashFunctions>

namespace pellandrine {

namespace {

struct KindTexts {
    const char* raw;
    const char* displayName;
    const char* bundleID;
    const char* prefix;
};

// Indexed by AgentKind::Value. The ids are the desktop files the tools install on Linux
// (the Claude desktop application's community package names itself "claude-desktop").
constexpr KindTexts kTexts[] = {
    {"claudeCode", "Claude Code", "claude-desktop", "claude:"},
    {"codex", "Codex", "codex", "codex:"},
    {"cursor", "Cursor", "cursor", "cursor:"},
    {"antigravity", "Antigravity", "antigravity", "antigravity:"},
};

// The enumerator is the index and is not range-checked, so a new kind needs its table row at the
// same position, and an entry in allCases for fromRawValue to find it.
const KindTexts& texts(AgentKind kind)
{
    return kTexts[static_cast<int>(AgentKind::Value(kind))];
}

} // namespace

const QList<AgentKind>& AgentKind::allCases()
{
    static const QList<AgentKind> all{claudeCode, codex, cursor, antigravity};
    return all;
}

std::optional<AgentKind> AgentKind::fromRawValue(QStringView raw)
{
    for (AgentKind kind : allCases()) {
        if (raw == QLatin1String(texts(kind).raw))
            return kind;
    }
    return std::nullopt;
}

QString AgentKind::rawValue() const
{
    return QString::fromLatin1(texts(*this).raw);
}

QString AgentKind::displayName() const
{
    return QString::fromLatin1(texts(*this).displayName);
}

QString AgentKind::bundleID() const
{
    return QString::fromLatin1(texts(*this).bundleID);
}

QString AgentKind::idPrefix() const
{
    return QString::fromLatin1(texts(*this).prefix);
}

QJsonValue AgentKind::toJson() const
{
    return rawValue();
}

std::optional<AgentKind> AgentKind::fromJson(const QJsonValue& json, QString* error)
{
    if (json.isString()) {
        if (auto kind = fromRawValue(json.toString()))
            return kind;
    }
    // A value that is not a string and an unknown string end in the same error. On success the
    // error text is left untouched.
    if (error)
        *error = QStringLiteral("expected an agent kind");
    return std::nullopt;
}

size_t qHash(AgentKind kind, size_t seed) noexcept
{
    // The leading :: reaches Qt's integer overload, which the function of the same name in this
    // namespace hides.
    return ::qHash(static_cast<int>(AgentKind::Value(kind)), seed);
}

} // namespace pellandrine
