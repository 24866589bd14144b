#pragma once

#include "time/UserLocale.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvelle {

// Facts about the machine for the uptime and IP address tiles: when it started, its address on
// the local network, and their texts.
class SystemFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using AddressSource = std::function<std::optional<QString>()>;

    using QObject::QObject;

    // The moment of the last boot, read once per process (the moment of that first read when the
    // kernel does not say).
    Q_INVOKABLE [[nodiscard]] QDateTime bootTime() const;
    // The address of the Wi-Fi or Ethernet interface, looked up afresh; empty when there is none.
    Q_INVOKABLE [[nodiscard]] QString localIPv4Address() const;
    // "1d 4h", "3h 12m", "59m".
    Q_INVOKABLE [[nodiscard]] QString compactDuration(double seconds) const;
    // "since " with the abbreviated weekday and the hour and minute in the user's locale.
    Q_INVOKABLE [[nodiscard]] QString sinceText(const QDateTime& moment) const { return since(moment, UserLocale::time()); }
    // Puts `text` on the clipboard as plain text, replacing what was there; the clipboard history
    // records it like any other copy.
    Q_INVOKABLE void copy(const QString& text) const;

    [[nodiscard]] static QString since(const QDateTime& moment, const QLocale& locale);
    // Where the address comes from: the system's interfaces unless a test says otherwise. An
    // empty source restores the system's.
    static void setAddressSource(AddressSource source);
};

} // namespace quorvelle
