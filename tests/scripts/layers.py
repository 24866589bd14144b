#!/usr/bin/env python3
"""Checks that the application's rooms include only what their layer may use.

    layers.py <layers file> <application folder>

The layers file names the rooms (the application's top folders) from the top down, one layer a
line. A source (.h, .cpp) may include headers of its own room and of rooms on lower lines; rooms
on one line are siblings and include none of each other. Includes are read in every spelling
("quoted" and <angled>, by path or by bare name). The include roots are the application's folder
and the project's: a bare name found neither beside the includer nor at the root, but the name of
a header in another folder, fails too, since the build finds it nowhere. A QML file may import a folder only of its own
room or a lower one, and use by name only the QML types declared there: a QML file declares the
type of its own name, a header each class it registers with QML_ELEMENT, QML_NAMED_ELEMENT or
QML_SINGLETON. The core library sits below every room. A line
"allow <file> -> <header>: <reason>" lets one file include one header across that order.

Each include that breaks the order is printed as "<file>:<line>: ..." and the check fails; so
does a room missing from the layers file, since a new folder would otherwise be checked by
nobody.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
QML_IMPORT = re.compile(r'^\s*import\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")
# A C++ class made a QML type: the last class named before the macro, or the name the macro gives.
CLASS = re.compile(r'\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?[:{]')
QML_TYPE_MACRO = re.compile(r'\bQML_(?:NAMED_ELEMENT\s*\(\s*(\w+)\s*\)|ELEMENT\b|SINGLETON\b)')
# What a QML file names: comments and texts are blanked (their lines kept) before looking.
QML_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|`(?:\\.|[^`\\])*`',
                       re.DOTALL)
# A capitalised name not reached through a dot: a type, a singleton, an attached object or an enum.
QML_NAME = re.compile(r'(?<![\w.])([A-Z]\w*)\b')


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


def resolver(all_files):
    """Finds the file an include names as the compiler does: next to the includer, then from the
    application's folder. No room's folder is on the include path."""

    def resolve(includer, name, quoted=True):
        # Only a quoted name is looked for beside the includer first; an angled one starts at the
        # include path.
        beside = os.path.normpath(os.path.join(os.path.dirname(includer), name)).replace(os.sep, "/")
        if quoted and not beside.startswith("../") and beside in all_files:
            return [beside]
        if name in all_files:
            return [name]
        return []  # the core library, a generated header, a system header, or nothing

    return resolve


def qml_types(root, all_files):
    """Each QML type of the application and the file that declares it: a QML file declares the type
    of its own name, a header each class it makes a QML type."""
    declared = {}
    for relative in sorted(all_files):
        if relative.endswith(".qml"):
            declared.setdefault(os.path.basename(relative)[:-4], relative)
        elif relative.endswith(".h"):
            with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as header:
                text = header.read()
            for macro in QML_TYPE_MACRO.finditer(text):
                classes = CLASS.findall(text, 0, macro.start())
                name = macro.group(1) or (classes[-1] if classes else None)
                if name:
                    declared.setdefault(name, relative)
    return declared


def qml_uses(text):
    """The QML type names a file uses, with their line numbers."""
    blank = QML_NOISE.sub(lambda noise: re.sub(r"[^\n]", " ", noise.group(0)), text)
    for number, line in enumerate(blank.split("\n"), 1):
        if line.lstrip().startswith(("import ", "pragma ")):
            continue
        for name in QML_NAME.findall(line):
            yield number, name


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    layers_path, root = argv[1], argv[2]
    rank, line_of, allowed = read_layers(layers_path)
    all_files = set(sources(root))
    resolve = resolver(all_files)
    headers_by_name = {}
    for relative in sorted(all_files):
        if relative.endswith(".h"):
            headers_by_name.setdefault(os.path.basename(relative), []).append(relative)
    types = qml_types(root, all_files)
    problems = []

    rooms = sorted({room_of(f) for f in all_files if room_of(f)})
    for room in rooms:
        has_code = any(room_of(f) == room and f.endswith(SOURCE_SUFFIXES + (".qml",)) for f in all_files)
        if has_code and room not in rank:
            problems.append(f"{layers_path}: room {room}/ is not in the layers file; add it to the line it belongs to")

    def check(includer, number, header, what="includes"):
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
        problems.append(f"{os.path.join(root, includer)}:{number}: {what} {header}, but {why}"
                        f" ({layers_path}:{line_of[target]})")

    for relative in sorted(all_files):
        is_source = relative.endswith(SOURCE_SUFFIXES)
        is_qml = relative.endswith(".qml")
        if not (is_source or is_qml):
            continue
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as source:
            text = source.read()
        if is_source:
            for number, line in enumerate(text.split("\n"), 1):
                match = INCLUDE.match(line)
                if match:
                    quoted = match.group(1) is not None
                    name = match.group(1) if quoted else match.group(2)
                    headers = resolve(relative, name, quoted)
                    for header in headers:
                        check(relative, number, header)
                    elsewhere = headers_by_name.get(name, []) if "/" not in name else []
                    if not headers and elsewhere:
                        problems.append(f"{os.path.join(root, relative)}:{number}: includes {name} by a bare name"
                                        f" that only another folder holds; name it from its room: {elsewhere[0]}")
            continue
        for number, line in enumerate(text.split("\n"), 1):
            match = QML_IMPORT.match(line)
            if match:
                folder = os.path.normpath(os.path.join(os.path.dirname(relative), match.group(1)))
                folder = folder.replace(os.sep, "/")
                if not folder.startswith(".."):
                    check(relative, number, folder + "/")
        # One module holds every QML file, so a use by name reaches any room: each use is checked
        # against the room of the file that declares the type.
        for number, name in qml_uses(text):
            if name in types:
                check(relative, number, types[name], f"uses {name} of")

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the order of the rooms in {layers_path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
