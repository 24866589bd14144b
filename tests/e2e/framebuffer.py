#!/usr/bin/python3
"""Reads a rectangle of the screen from the X server's own memory: the XWD file that Xvfb -fbdir
keeps of its framebuffer, so what is read is what the screen shows, not what a window says it drew.

usage: framebuffer.py [--black | --drawn] <Xvfb_screen0> <x> <y> <width> <height> [row...]
       framebuffer.py --drawn <Xvfb_screen0> <x> <y> <width> <height> [<x> <y> <width> <height>...]
With --black, prints only how many pixels of the rectangle are black; with --drawn, how many are
drawn (not the white of the bare root window) and how many it has, a line for each rectangle given,
all read from one copy of the screen. Otherwise prints "<black rows> <black corners>": the rows of the rectangle whose every pixel is black, and
how many of its four corner pixels are. With rows (from the rectangle's top; a negative one counts
from its bottom), a second line holds, for each, how many of its pixels are drawn: not the white of
the bare root window.
"""
import struct
import sys


def main():
    count = sys.argv[1] if len(sys.argv) > 1 and sys.argv[1] in ("--black", "--drawn") else None
    if count:
        del sys.argv[1]
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    if count == "--drawn":
        numbers = list(map(int, sys.argv[2:]))
        if not numbers or len(numbers) % 4:
            sys.exit("framebuffer.py: --drawn takes rectangles of four numbers each")
        for i in range(0, len(numbers), 4):
            rectangle(data, count, *numbers[i:i + 4])
        return
    rectangle(data, count, *map(int, sys.argv[2:6]))


def rectangle(data, count, x, y, width, height):
    fields = struct.unpack(">25I", data[:100])
    header_size, byte_order, bits_per_pixel, bytes_per_line = fields[0], fields[7], fields[11], fields[12]
    screen_width, screen_height, ncolors = fields[4], fields[5], fields[19]
    if bits_per_pixel != 32:
        sys.exit(f"framebuffer.py: {bits_per_pixel} bits per pixel, 32 expected")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(screen_width, x + width), min(screen_height, y + height)
    if x1 <= x0 or y1 <= y0:
        sys.exit("framebuffer.py: the rectangle is off the screen")

    def row(line):
        offset = start + line * bytes_per_line + 4 * x0
        return struct.unpack_from(f"{order}{x1 - x0}I", data, offset)

    if count == "--black":
        print(sum(1 for line in range(y0, y1) for p in row(line) if not p & 0xFFFFFF))
        return
    if count == "--drawn":
        drawn = sum(1 for line in range(y0, y1) for p in row(line) if p & 0xFFFFFF != 0xFFFFFF)
        print(drawn, (x1 - x0) * (y1 - y0))
        return
    black_rows = sum(1 for line in range(y0, y1) if not any(p & 0xFFFFFF for p in row(line)))
    corners = [row(y0)[0], row(y0)[-1], row(y1 - 1)[0], row(y1 - 1)[-1]]
    black_corners = sum(1 for p in corners if not p & 0xFFFFFF)
    print(black_rows, black_corners)
    if len(sys.argv) > 6:
        lines = [y0 + r if r >= 0 else y1 + r for r in map(int, sys.argv[6:])]
        print(*(sum(1 for p in row(line) if p & 0xFFFFFF != 0xFFFFFF) for line in lines))


main()
