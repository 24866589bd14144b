#pragma once

#include <QtCore/QByteArray>

#include <optional>

namespace quorvelle {

// libdbus finds the session bus by DBUS_SESSION_BUS_ADDRESS, else at $XDG_RUNTIME_DIR/bus, else it
// "autolaunches": forks a dbus-launch and waits for its answer. Where no dbus-launch is installed
// (a bare X session, a virtual display) that fork of the whole process can only fail, and on a busy
// machine the start-up waited for the child to get a core. There the standard socket is named
// instead, so connecting fails at once; wherever a bus can be found or launched, nothing changes.
namespace SessionBusAddress {

// The address to name, if any. `current` is the variable's value (empty when unset), `runtimeDir`
// XDG_RUNTIME_DIR's, `socketExists` whether <runtimeDir>/bus exists, `launcherFound` whether a
// dbus-launch can be run.
[[nodiscard]] std::optional<QByteArray> instead(
    const QByteArray& current, const QByteArray& runtimeDir, bool socketExists, bool launcherFound);
// Sets DBUS_SESSION_BUS_ADDRESS so; before anything connects to the session bus.
void avoidFailingLaunch();

} // namespace SessionBusAddress

} // namespace quorvelle
