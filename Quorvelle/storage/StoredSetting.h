#pragma once

#include "platform/UserDefaults.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <type_traits>
#include <utility>

namespace quorvelle {

// How a setting's value is kept in user defaults: read with the value that stands for a missing key
// and for a stored value of another kind, and written in its own kind.
template <typename T>
struct StoredFormat {
    T (*read)(const UserDefaults& defaults, const QString& key, const T& fallback);
    void (*write)(UserDefaults& defaults, const QString& key, const T& value);
};

// The format of a plain value: a switch, a whole number or a list of texts.
template <typename T>
StoredFormat<T> plainFormat()
{
    if constexpr (std::is_same_v<T, bool>)
        return {[](const UserDefaults& defaults, const QString& key, const bool& fallback) {
                    return defaults.boolValue(key, fallback);
                },
                [](UserDefaults& defaults, const QString& key, const bool& value) { defaults.setBool(key, value); }};
    else if constexpr (std::is_same_v<T, qint64>)
        return {[](const UserDefaults& defaults, const QString& key, const qint64& fallback) {
                    return defaults.integer(key, fallback);
                },
                [](UserDefaults& defaults, const QString& key, const qint64& value) {
                    defaults.setInteger(key, value);
                }};
    else {
        static_assert(std::is_same_v<T, QStringList>, "no plain format for this type");
        return {[](const UserDefaults& defaults, const QString& key, const QStringList& fallback) {
                    return defaults.stringList(key, fallback);
                },
                [](UserDefaults& defaults, const QString& key, const QStringList& value) {
                    defaults.setStringList(key, value);
                }};
    }
}

// An enumeration kept as its raw value (`rawValue(E)`); a text that names none of `all`, exactly,
// reads as the fallback.
template <typename E, const auto& all>
StoredFormat<E> rawValueFormat()
{
    return {[](const UserDefaults& defaults, const QString& key, const E& fallback) {
                const QString raw = defaults.string(key);
                for (const E value : all)
                    if (raw == rawValue(value))
                        return value;
                return fallback;
            },
            [](UserDefaults& defaults, const QString& key, const E& value) { defaults.setString(key, rawValue(value)); }};
}

// One setting kept in user defaults under its key: read once when made (which writes nothing, so a
// key never assigned stays missing), written on every assignment, an equal value too, and
// announced through its owner's change signal only when the value really changes. A stored value
// of the wrong kind reads as the fallback and stays stored until the next assignment.
template <typename T>
class StoredSetting {
public:
    template <typename Owner>
    StoredSetting(UserDefaults& defaults, QString key, const T& fallback, Owner* owner, void (Owner::*changed)(),
                  StoredFormat<T> format = plainFormat<T>())
        : m_defaults(defaults)
        , m_key(std::move(key))
        , m_format(format)
        , m_value(format.read(defaults, m_key, fallback))
        , m_changed([owner, changed] { Q_EMIT(owner->*changed)(); })
    {
    }

    StoredSetting(const StoredSetting&) = delete;
    StoredSetting& operator=(const StoredSetting&) = delete;

    [[nodiscard]] const T& value() const { return m_value; }

    void assign(const T& value)
    {
        const bool changed = !(m_value == value);
        m_value = value;
        m_format.write(m_defaults, m_key, value);
        if (changed)
            m_changed();
    }

private:
    UserDefaults& m_defaults;
    QString m_key;
    StoredFormat<T> m_format;
    T m_value;
    std::function<void()> m_changed;
};

} // namespace quorvelle
