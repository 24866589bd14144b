#!/usr/bin/env python3
"""Checks that the application's rooms include only what their layer may use.

    layers.py <layers file> <application folder>

The layers file names the rooms (the application's top folders) from the top down, one layer a
line. A source (.h, .cpp) may include headers of its own room and of rooms on lower lines; rooms
on one line are siblings and include none of each other. A QML file may import a folder only of
its own room or a lower one. The core library sits below every room. A line
"allow <file> -> <header>: <reason>" lets one file include one header across that order.

Each include that breaks the order is printed as "<file>:<line>: ..." and the check fails; so
does a room missing from the layers file, since a new folder would otherwise be checked by
nobody.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
QML_IMPORT = re.compile(r'^\s*import\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")


def read_layers(path):
    """The rank of each room (0 at the top), each room's line, and the allowed crossings."""
    rank, line_of, allowed = {}, {}, set()
    layer = 0
    with open(path, encoding="utf-8") as layers:
        for number, text in enumerate(layers, 1):
            text = text.split("#", 1)[0].strip()
            if not text:
                continue
            if text.startswith("allow "):
                match = re.fullmatch(r"allow\s+(\S+)\s*->\s*(\S+)\s*:\s*(.+)", text)
                if not match:
                    raise SystemExit(f"{path}:{number}: write 'allow <file> -> <header>: <reason>'")
                allowed.add((match.group(1), match.group(2)))
                continue
            for room in text.split():
                if room in rank:
                    raise SystemExit(f"{path}:{number}: room {room} is named twice")
                rank[room] = layer
                line_of[room] = number
            layer += 1
    return rank, line_of, allowed


def room_of(relative):
    """A file's room: its top folder, or None for a file at the top (the program's entry)."""
    parts = relative.split("/")
    return parts[0] if len(parts) > 1 else None


def sources(root):
    for folder, folders, files in os.walk(root):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            yield os.path.relpath(path, root).replace(os.sep, "/")


def resolver(root, all_files):
    """Finds the file an include names as the compiler does: next to the includer, then from the
    application's folder, then by bare name in any of its folders (the build puts every folder on
    the include path for the generated QML registrations)."""
    by_name = {}
    for relative in all_files:
        by_name.setdefault(os.path.basename(relative), []).append(relative)

    def resolve(includer, name):
        beside = os.path.normpath(os.path.join(os.path.dirname(includer), name)).replace(os.sep, "/")
        if not beside.startswith("../") and beside in all_files:
            return [beside]
        if name in all_files:
            return [name]
        if "/" not in name:
            return by_name.get(name, [])
        return []  # the core library, a generated header, or a system header

    return resolve


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    layers_path, root = argv[1], argv[2]
    rank, line_of, allowed = read_layers(layers_path)
    all_files = set(sources(root))
    resolve = resolver(root, all_files)
    problems = []

    rooms = sorted({room_of(f) for f in all_files if room_of(f)})
    for room in rooms:
        has_code = any(room_of(f) == room and f.endswith(SOURCE_SUFFIXES + (".qml",)) for f in all_files)
        if has_code and room not in rank:
            problems.append(f"{layers_path}: room {room}/ is not in the layers file; add it to the line it belongs to")

    def check(includer, number, header):
        own = room_of(includer)
        if own is None or own not in rank:
            return
        target = room_of(header)
        if target is None or target == own or target not in rank:
            return
        if (includer, header) in allowed:
            return
        if rank[target] < rank[own]:
            why = f"{target}/ is above {own}/"
        elif rank[target] == rank[own]:
            why = f"{target}/ and {own}/ are siblings"
        else:
            return
        problems.append(f"{os.path.join(root, includer)}:{number}: includes {header}, but {why}"
                        f" ({layers_path}:{line_of[target]})")

    for relative in sorted(all_files):
        is_source = relative.endswith(SOURCE_SUFFIXES)
        is_qml = relative.endswith(".qml")
        if not (is_source or is_qml):
            continue
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as source:
            for number, text in enumerate(source, 1):
                if is_source:
                    match = INCLUDE.match(text)
                    if match:
                        for header in resolve(relative, match.group(1)):
                            check(relative, number, header)
                else:
                    match = QML_IMPORT.match(text)
                    if match:
                        folder = os.path.normpath(os.path.join(os.path.dirname(relative), match.group(1)))
                        folder = folder.replace(os.sep, "/")
                        if not folder.startswith(".."):
                            check(relative, number, folder + "/")

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the order of the rooms in {layers_path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
