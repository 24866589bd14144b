#!/usr/bin/python3
# A hostile program on a bus: it takes a service's name and answers no call made to it (each caller
# waits for its own time-out), sends one of the service's signals every few milliseconds, and then
# takes and lets go of the name over and over. Prints "ready" once it holds the name, "flapping"
# when it starts to take and let go, and ends after the given seconds of each.
#   hostile_peer.py <bus address> <name> <path> <interface> <signal> <signature> <JSON arguments>
#                   <seconds silent> <seconds flapping>
import json
import sys

from gi.repository import Gio, GLib

# Between two signals, and between two flaps: a hundred a second.
PACE_MS = 10


def main():
    address, name, path, interface, signal, signature, arguments = sys.argv[1:8]
    silent, flapping = float(sys.argv[8]), float(sys.argv[9])
    connection = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    body = GLib.Variant("(" + signature + ")", tuple(json.loads(arguments))) if signature else None

    # Every call to us is dropped before anything could answer it.
    def drop_calls(_connection, message, incoming):
        if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
            return None
        return message

    connection.add_filter(drop_calls)

    def bus(method, *values):
        return connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    method, GLib.Variant("(" + "su"[:len(values)] + ")", values), None,
                                    Gio.DBusCallFlags.NONE, -1, None)

    # 4: do not queue; the name is ours or not at all.
    if bus("RequestName", name, 4).unpack()[0] != 1:
        print("the name is taken", file=sys.stderr)
        sys.exit(1)
    print("ready", flush=True)
    loop = GLib.MainLoop()

    def signal_once():
        connection.emit_signal(None, path, interface, signal, body)
        return True

    signalling = GLib.timeout_add(PACE_MS, signal_once)
    held = [True]

    def flap():
        if held[0]:
            bus("ReleaseName", name)
        else:
            bus("RequestName", name, 4)
        held[0] = not held[0]
        return True

    def start_flapping():
        print("flapping", flush=True)
        GLib.timeout_add(PACE_MS, flap)
        GLib.timeout_add(int(flapping * 1000), loop.quit)
        return False

    GLib.timeout_add(int(silent * 1000), start_flapping)
    loop.run()
    GLib.source_remove(signalling)
    print("done", flush=True)


if __name__ == "__main__":
    main()
