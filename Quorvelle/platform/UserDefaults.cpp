/*
 * Reads and changes the in-memory map of typed values. The typed getters compare kind() with their
 * own kind before converting what value() returns. Changes go through store() and remove(), which
 * update the map, then call persist(), then emit changed(), so a listener already reads the new
 * state.
 */
#include "UserDefaults.h"

namespace quorvelle {

std::optional<QVariant> UserDefaults::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void UserDefaults::store(const QString& key, const QVariant& value)
{
    Q_ASSERT(kindOf(value));
    const auto it = m_values.constFind(key);
    // The type is compared as well because QVariant equality converts between numbers: integer 1
    // equals double 1.0, yet storing 1.0 over 1 changes the kind and must be persisted.
    if (it != m_values.constEnd() && it->typeId() == value.typeId() && *it == value)
        return;
    releaseUnread(key);
    m_values.insert(key, value);
    persist();
    emit changed(key);
}

void UserDefaults::remove(const QString& key)
{
    const bool hadUnread = releaseUnread(key);
    // A key may exist only as an unread entry of the backing store; letting that go is a change
    // too, though the map held nothing.
    if (m_values.remove(key) == 0 && !hadUnread)
        return;
    persist();
    emit changed(key);
}

std::optional<UserDefaults::Kind> UserDefaults::kind(const QString& key) const
{
    const auto stored = value(key);
    return stored ? kindOf(*stored) : std::nullopt;
}

bool UserDefaults::boolValue(const QString& key, bool fallback) const
{
    // A missing key has no kind, and an empty optional equals no Kind, so value(key) is
    // dereferenced only when it holds something. The other typed getters rely on this too.
    return kind(key) == Kind::Bool ? value(key)->toBool() : fallback;
}

qint64 UserDefaults::integer(const QString& key, qint64 fallback) const
{
    return kind(key) == Kind::Integer ? value(key)->toLongLong() : fallback;
}

double UserDefaults::doubleValue(const QString& key, double fallback) const
{
    // An integer is a fine double ("3" for a size that may be fractional); the reverse is not.
    const auto k = kind(key);
    return k == Kind::Double || k == Kind::Integer ? value(key)->toDouble() : fallback;
}

QString UserDefaults::string(const QString& key, const QString& fallback) const
{
    return kind(key) == Kind::String ? value(key)->toString() : fallback;
}

QStringList UserDefaults::stringList(const QString& key, const QStringList& fallback) const
{
    return kind(key) == Kind::StringList ? value(key)->toStringList() : fallback;
}

QVariantMap UserDefaults::dictionary(const QString& key, const QVariantMap& fallback) const
{
    return kind(key) == Kind::Dictionary ? value(key)->toMap() : fallback;
}

QDateTime UserDefaults::date(const QString& key, const QDateTime& fallback) const
{
    return kind(key) == Kind::Date ? value(key)->toDateTime() : fallback;
}

QByteArray UserDefaults::data(const QString& key, const QByteArray& fallback) const
{
    return kind(key) == Kind::Data ? value(key)->toByteArray() : fallback;
}

} // namespace quorvelle
