#!/usr/bin/python3
# A status-item watcher that is slow, or stops: it takes the watcher's name and answers the calls
# made to it as a watcher with a panel does (a panel shows its items; every item is taken), but
# either answers only the first <count> calls and then none (each caller waits for its own
# time-out), or answers each one <seconds> late, as a desktop shell busy at login. Prints "ready"
# once it holds the name, and a line for each call: "answered <member>" or "dropped <member>".
#   slow_watcher.py <bus address> first <count>
#   slow_watcher.py <bus address> late <seconds>
import sys

from gi.repository import Gio, GLib

NAME = "org.kde.StatusNotifierWatcher"
INTERFACE = "org.kde.StatusNotifierWatcher"
PROPERTIES = {
    "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
    "ProtocolVersion": GLib.Variant("i", 0),
    "RegisteredStatusNotifierItems": GLib.Variant("as", []),
}
INTROSPECTION = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<signal name="StatusNotifierHostRegistered"/>
</interface></node>"""


def answer_body(message):
    member = message.get_member()
    arguments = message.get_body().unpack() if message.get_body() is not None else ()
    if member == "Get":
        value = PROPERTIES.get(arguments[1])
        return GLib.Variant("(v)", (value,)) if value is not None else None
    if member == "GetAll":
        return GLib.Variant("(a{sv})", (PROPERTIES,))
    if member == "Introspect":
        return GLib.Variant("(s)", (INTROSPECTION,))
    # Items and hosts register, and a ping is answered, with nothing.
    return GLib.Variant("()", ())


def main():
    address, mode, amount = sys.argv[1], sys.argv[2], float(sys.argv[3])
    connection = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    calls = [0]

    def reply(message):
        body = answer_body(message)
        if body is None:
            out = Gio.DBusMessage.new_method_error_literal(message, "org.freedesktop.DBus.Error.InvalidArgs", "no such property")
        else:
            out = Gio.DBusMessage.new_method_reply(message)
            out.set_body(body)
        connection.send_message(out, Gio.DBusSendMessageFlags.NONE)
        print("answered", message.get_member(), flush=True)
        return False

    def take(message):
        calls[0] += 1
        if mode == "first" and calls[0] > amount:
            print("dropped", message.get_member(), flush=True)
        elif mode == "late":
            GLib.timeout_add(int(amount * 1000), reply, message)
        else:
            reply(message)
        return False

    # Every call is taken from the connection before anything else could answer it.
    def calls_to_us(_connection, message, incoming):
        if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
            GLib.idle_add(take, message)
            return None
        return message

    connection.add_filter(calls_to_us)
    granted = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "RequestName", GLib.Variant("(su)", (NAME, 4)), None,
                                   Gio.DBusCallFlags.NONE, -1, None)
    if granted.unpack()[0] != 1:
        print("the name is taken", file=sys.stderr)
        sys.exit(1)
    # A panel started: whoever listens asks again.
    connection.emit_signal(None, "/StatusNotifierWatcher", INTERFACE, "StatusNotifierHostRegistered", None)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
