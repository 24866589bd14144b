#pragma once

#include <PellandrineCore/system/BatteryLevel.h>

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class SystemCounters;

// The battery tile's reading, taken afresh on each call: what the tile shows of the machine's own
// battery, or of the power adapter when there is none.
class BatteryReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the widget context")
public:
    // The counters must outlive the reader.
    explicit BatteryReader(SystemCounters& counters, QObject* parent = nullptr);

    // {symbol, title, value, fraction, tint (a system colour name), hasBattery}.
    Q_INVOKABLE QVariantMap readBatteryLevel() const;
    // The machine's own battery as read now; nothing without one.
    [[nodiscard]] std::optional<pellandrine::BatteryLevel> level() const;

private:
    SystemCounters& m_counters;
};

} // namespace quorvelle
