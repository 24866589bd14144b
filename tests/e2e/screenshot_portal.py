#!/usr/bin/python3
# A stand-in desktop portal on the session bus for the Screenshot interface (version 2): each
# Screenshot call is written to the log as a line "Screenshot interactive=<true|false>", and
# answered, as the real portal does, with the Response signal of its request object carrying the
# given picture's file URI. Prints "ready" once it owns the name.
#   screenshot_portal.py <log file> <picture (PNG)>
import sys
from pathlib import Path

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="Screenshot">
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="PickColor">
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"


def main():
    log, picture = sys.argv[1], Path(sys.argv[2]).resolve()
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]

    def called(connection, sender, path, interface, method, parameters, invocation):
        _parent, options = parameters.unpack()
        token = options.get("handle_token", "t")
        handle = f"{PATH}/request/{sender[1:].replace('.', '_')}/{token}"
        with open(log, "a") as out:
            out.write(f"{method} interactive={'true' if options.get('interactive') else 'false'}\n")
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        results = {"uri": GLib.Variant("s", picture.as_uri())} if method == "Screenshot" else {}
        connection.emit_signal(sender, handle, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (0 if results else 2, results)))

    def get_property(connection, sender, path, interface, name):
        return GLib.Variant("u", 2)

    def bus(connection, name):
        connection.register_object(PATH, info, called, get_property, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                     bus, lambda *_: print("ready", flush=True), lambda *_: sys.exit(1))
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
