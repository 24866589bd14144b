#pragma once

#include "platform/UserDefaults.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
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

// The format of a plain value: a switch, a whole number, a number (a whole number stored reads as
// one), a moment, a text or a list of texts.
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
    else if constexpr (std::is_same_v<T, double>)
        return {[](const UserDefaults& defaults, const QString& key, const double& fallback) {
                    return defaults.doubleValue(key, fallback);
                },
                [](UserDefaults& defaults, const QString& key, const double& value) { defaults.setDouble(key, value); }};
    else if constexpr (std::is_same_v<T, QDateTime>)
        return {[](const UserDefaults& defaults, const QString& key, const QDateTime& fallback) {
                    return defaults.date(key, fallback);
                },
                [](UserDefaults& defaults, const QString& key, const QDateTime& value) {
                    defaults.setDate(key, value);
                }};
    else if constexpr (std::is_same_v<T, QString>)
        return {[](const UserDefaults& defaults, const QString& key, const QString& fallback) {
                    return defaults.string(key, fallback);
                },
                [](UserDefaults& defaults, const QString& key, const QString& value) {
                    defaults.setString(key, value);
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

// A text where none is no entry at all: an empty text removes the key, and a missing key (or a
// value of another kind) reads as empty.
inline StoredFormat<QString> textOrNoneFormat()
{
    return {[](const UserDefaults& defaults, const QString& key, const QString& fallback) {
                return defaults.string(key, fallback);
            },
            [](UserDefaults& defaults, const QString& key, const QString& value) {
                if (value.isEmpty())
                    defaults.remove(key);
                else
                    defaults.setString(key, value);
            }};
}

// A text that is either chosen or not: any entry under the key counts as chosen (one of another
// kind as an empty text), a missing key as none.
inline StoredFormat<std::optional<QString>> optionalTextFormat()
{
    return {[](const UserDefaults& defaults, const QString& key, const std::optional<QString>& fallback) {
                return defaults.contains(key) ? std::optional<QString>(defaults.string(key)) : fallback;
            },
            [](UserDefaults& defaults, const QString& key, const std::optional<QString>& value) {
                if (value)
                    defaults.setString(key, *value);
                else
                    defaults.remove(key);
            }};
}

// One setting kept in user defaults under its key: read when made (which writes nothing, so a key
// never assigned stays missing), written on every assignment, an equal value too, and read again
// whenever the key changes in the domain, so every object that keeps the same key (two tiles, a
// panel and a model) shows what any of them wrote last. Its owner hears through `changed` (a
// signal, or a member that reacts) only when the value really changes, by an assignment or in the
// domain. A stored value of the wrong kind reads as the fallback and stays stored until the next
// assignment.
template <typename T>
class StoredSetting {
public:
    template <typename Owner>
    StoredSetting(UserDefaults& defaults, QString key, const T& fallback, Owner* owner, void (Owner::*changed)(),
                  StoredFormat<T> format = plainFormat<T>())
        : StoredSetting(defaults, std::move(key), fallback,
                        std::function<void()>([owner, changed] { Q_EMIT(owner->*changed)(); }), format)
    {
    }

    // A value its owner reads when it needs it, and nobody is told of.
    StoredSetting(UserDefaults& defaults, QString key, const T& fallback, StoredFormat<T> format = plainFormat<T>())
        : StoredSetting(defaults, std::move(key), fallback, std::function<void()>(), format)
    {
    }

    ~StoredSetting() { QObject::disconnect(m_following); }

    StoredSetting(const StoredSetting&) = delete;
    StoredSetting& operator=(const StoredSetting&) = delete;

    [[nodiscard]] const T& value() const { return m_value; }

    // Writes the value even when it is the one held; true when it changed (and was announced), for
    // an owner whose setter does again for the same value what a change does.
    bool assign(const T& value)
    {
        const bool changed = !(m_value == value);
        m_value = value;
        // The domain's notice of this write comes back to follow(), which finds the value just
        // assigned and so announces nothing twice.
        m_format.write(m_defaults, m_key, value);
        if (changed)
            announce();
        return changed;
    }

private:
    StoredSetting(UserDefaults& defaults, QString key, const T& fallback, std::function<void()> changed,
                  StoredFormat<T> format)
        : m_defaults(defaults)
        , m_key(std::move(key))
        , m_fallback(fallback)
        , m_format(format)
        , m_value(format.read(defaults, m_key, fallback))
        , m_changed(std::move(changed))
    {
        // Dropped by the destructor: the setting lives inside its owner, which stops being a
        // QObject only after its members are gone.
        m_following = QObject::connect(&defaults, &UserDefaults::changed, [this](const QString& changedKey) {
            if (changedKey == m_key)
                follow();
        });
    }

    void follow()
    {
        T value = m_format.read(m_defaults, m_key, m_fallback);
        if (m_value == value)
            return;
        m_value = std::move(value);
        announce();
    }

    void announce() const
    {
        if (m_changed)
            m_changed();
    }

    UserDefaults& m_defaults;
    QString m_key;
    T m_fallback;
    StoredFormat<T> m_format;
    T m_value;
    std::function<void()> m_changed;
    QMetaObject::Connection m_following;
};

} // namespace quorvelle
