#!/usr/bin/python3
# A stand-in file manager on the session bus: answers org.freedesktop.FileManager1's ShowItems and
# ShowFolders and writes each call as a line "<method> <uri> ..." to the given file, so a script
# reads what "Show in Files" asked to show. Prints "ready" once it owns the name.
#   file_manager.py <log file>
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItemProperties"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>
"""


def main():
    log = sys.argv[1]
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]

    def called(connection, sender, path, interface, method, parameters, invocation):
        uris, _startup = parameters.unpack()
        with open(log, "a") as out:
            out.write(" ".join([method, *uris]) + "\n")
        invocation.return_value(None)

    def acquired(connection, name):
        print("ready", flush=True)

    def bus(connection, name):
        connection.register_object("/org/freedesktop/FileManager1", info, called, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.FileManager1", Gio.BusNameOwnerFlags.NONE,
                     bus, acquired, lambda *_: sys.exit(1))
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
