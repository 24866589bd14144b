#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace quorvelle {

// The outcome of a probe's check: still loading, ready with a value, or a message (a headline and
// a detail line). The ready value is held as a QVariant of the probe's own type (a GitStatus, a
// list of ListeningPort, a QStringList); `value<T>()` reads it back typed.
struct ProbeState {
    enum class Kind { message, ready, loading };

    Kind kind = Kind::loading;
    QString title;
    QString detail;
    QVariant value;

    [[nodiscard]] static ProbeState loading() { return {}; }
    [[nodiscard]] static ProbeState message(QString title, QString detail)
    {
        return {Kind::message, std::move(title), std::move(detail), {}};
    }
    template <typename T>
    [[nodiscard]] static ProbeState ready(const T& value)
    {
        return {Kind::ready, {}, {}, QVariant::fromValue(value)};
    }

    // The ready value, when this is ready with a value of type T.
    template <typename T>
    [[nodiscard]] std::optional<T> readyValue() const
    {
        if (kind != Kind::ready || value.metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return value.value<T>();
    }

    // Messages by their texts, ready states by their values.
    friend bool operator==(const ProbeState& a, const ProbeState& b)
    {
        if (a.kind != b.kind)
            return false;
        switch (a.kind) {
        case Kind::message:
            return a.title == b.title && a.detail == b.detail;
        case Kind::ready:
            return a.value == b.value;
        case Kind::loading:
            return true;
        }
        return false;
    }
};

} // namespace quorvelle
