#!/usr/bin/python3
# Plays the window manager's part in a focus change: names the given X window as the active one on
# the root window (_NET_ACTIVE_WINDOW, of type WINDOW, as an EWMH window manager writes it), so
# that what watches the front application sees the change as on a desktop.
#
#   active_window.py <window id>      (decimal or 0x hexadecimal; 0 for none)
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

XA_WINDOW = 33
PROP_MODE_REPLACE = 0

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XDefaultRootWindow(display)
active = x11.XInternAtom(display, b"_NET_ACTIVE_WINDOW", 0)
# Xlib hands 32-bit items as C longs.
value = (ctypes.c_long * 1)(int(sys.argv[1], 0))
x11.XChangeProperty(display, root, active, XA_WINDOW, 32, PROP_MODE_REPLACE, value, 1)
x11.XSync(display, 0)
x11.XCloseDisplay(display)
