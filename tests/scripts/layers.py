#!/usr/bin/env python3
"""Checks that the application's rooms include only what their layer may use.

    layers.py <layers file> <application folder> [<core library folder>]

The layers file names the rooms (the application's top folders, and a folder inside one that is
a room of its own, named by its path: "dock/kit") from the top down, one layer a line. A source (.h, .cpp) may include headers of its own room and of rooms on lower lines; rooms
on one line are siblings and include none of each other. The files at the application's top (the
program's entry) sit above every room; the core library sits below every room and includes nothing
of the application.

Each include is found as the compiler finds it, then judged by the file it reaches: a quoted name
beside the includer first, then from the include roots, which are the application's folder and the
folder that holds only the core library (so its headers are named "PellandrineCore/..."). Every
spelling is normalised first ("./", "..", quoted or <angled>), so an include that climbs out of its
root, names the application's own folder, or is a bare name that only another folder holds fails
too. A QML file may use only what its own room or a lower one declares: the types it names, bare
or through a qualified import of the module ("import Quorvelle as Q", "Q.ClipCard"), the folders
it imports and the files it names in strings (a Loader's source, Qt.createComponent, a qrc: path).
A QML file declares the type of its own name, a header each class it registers with QML_ELEMENT,
QML_NAMED_ELEMENT or QML_SINGLETON. A room's tile declarations (TileViews::declare) may name only
views and widget models of its own room or lower ones; a model is named by its property of the
widget context (a class derived from TileContext), and belongs to the room of the model's class.

A line "allow <file> -> <header>: <reason>" lets one file include one header across that order.
Each fault is printed as "<file>:<line>: ..." and the check fails; so does a room missing from the
layers file, since a new folder would otherwise be checked by nobody.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = (".h", ".cpp")
CORE = "PellandrineCore"
# A C++ class made a QML type: the last class named before the macro, or the name the macro gives.
CLASS = re.compile(r'\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?[:{]')
QML_TYPE_MACRO = re.compile(r'\bQML_(?:NAMED_ELEMENT\s*\(\s*(\w+)\s*\)|ELEMENT\b|SINGLETON\b)')
# What a QML file names: comments and texts are blanked (their lines kept) before looking.
QML_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|`(?:\\.|[^`\\])*`',
                       re.DOTALL)
# A capitalised name not reached through a dot: a type, a singleton, an attached object or an enum.
QML_NAME = re.compile(r'(?<![\w.])([A-Z]\w*)\b')
# An import of the module or of a folder under a qualifier: "import Quorvelle as Q".
QML_QUALIFIED_IMPORT = re.compile(r'^\s*import\s+(?:Quorvelle(?:\s+[\d.]+)?|"[^"]*")\s+as\s+([A-Z]\w*)', re.M)
# A widget context's model: Q_PROPERTY(quorvelle::WeatherModel* weather READ ...).
CONTEXT_PROPERTY = re.compile(r'Q_PROPERTY\(\s*(?:\w+::)*(\w+)\s*\*\s*(\w+)\b')
CONTEXT_CLASS = re.compile(r'\bclass\s+\w+\s*(?:final\s*)?:\s*public\s+(?:\w+::)*TileContext\b')
TILE_DECLARATIONS = re.compile(r'TileViews::declare\s*\(\s*\{')
C_STRING = re.compile(r'"((?:\\.|[^"\\\n])*)"')
C_NAMED_STRING = re.compile(r'\b(?:constexpr\s+)?(?:const\s+)?char\s*(?:const\s*)?\*\s*(?:const\s+)?(\w+)\s*=\s*"([^"]*)"')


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


def sources(root):
    for folder, folders, files in os.walk(root):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            yield os.path.relpath(path, root).replace(os.sep, "/")


def folders_of(files):
    """Every folder that holds a file, as "a/b" (the top as "")."""
    found = set()
    for relative in files:
        parts = relative.split("/")[:-1]
        for end in range(len(parts) + 1):
            found.add("/".join(parts[:end]))
    return found


def line_at(text, offset):
    return text.count("\n", 0, offset) + 1


class Tree:
    """The application's files by their path from its folder ("dock/Bar.h"), the core library's by
    theirs from the folder above it ("PellandrineCore/store/Json.h"), and how the compiler finds
    each include."""

    def __init__(self, app_root, core_root):
        self.app_root = os.path.abspath(app_root)
        self.app_files = set(sources(self.app_root))
        self.app_folders = folders_of(self.app_files)
        self.core_root = os.path.abspath(core_root) if core_root else None
        self.core_files = {f"{CORE}/{f}" for f in sources(self.core_root)} if self.core_root else set()
        # The core library's root holds nothing but the library: a path that climbs out of it lands
        # in the folder the library sits in.
        self.core_parent = os.path.dirname(self.core_root) if self.core_root else None

    def key(self, path):
        """What a real path is to the check: ("app", "dock/Bar.h"), ("core", "PellandrineCore/..."),
        or None for a file of neither tree."""
        if path == self.app_root or path.startswith(self.app_root + "/"):
            relative = os.path.relpath(path, self.app_root).replace(os.sep, "/")
            if relative in self.app_files:
                return ("app", relative)
        if self.core_root and path.startswith(self.core_root + "/"):
            relative = CORE + "/" + os.path.relpath(path, self.core_root).replace(os.sep, "/")
            if relative in self.core_files:
                return ("core", relative)
        return None

    def shown(self, tree, relative):
        if tree == "core":
            return os.path.join(self.core_parent, relative)
        return os.path.join(self.app_root, relative)

    def resolve(self, tree, includer, name, quoted):
        """The file an include reaches and whether its spelling climbs out of the root it was found
        from: (key, climbs), or (None, False) for a header of neither tree."""
        bases = []
        includer_path = os.path.join(self.app_root if tree == "app" else self.core_parent, includer)
        own_root = self.app_root if tree == "app" else self.core_root
        # Only a quoted name is looked for beside the includer first; an angled one starts at the
        # include path.
        if quoted:
            bases.append((os.path.dirname(includer_path), own_root))
        # The core library's own targets do not see the application's folder, but its headers are
        # also compiled in the application's files, which do.
        bases.append((self.app_root, self.app_root))
        if self.core_root and name.split("/", 1)[0] == CORE:
            bases.append((self.core_parent, self.core_root))
        for base, root in bases:
            path = os.path.normpath(os.path.join(base, name))
            found = self.key(path)
            if found:
                return found, not (path.startswith(root + "/"))
        return None, False


def qml_types(tree):
    """Each QML type of the application and the file that declares it: a QML file declares the type
    of its own name, a header each class it makes a QML type."""
    declared = {}
    for relative in sorted(tree.app_files):
        if relative.endswith(".qml"):
            declared.setdefault(os.path.basename(relative)[:-4], relative)
        elif relative.endswith(".h"):
            text = read(tree.shown("app", relative))
            for macro in QML_TYPE_MACRO.finditer(text):
                classes = CLASS.findall(text, 0, macro.start())
                name = macro.group(1) or (classes[-1] if classes else None)
                if name:
                    declared.setdefault(name, relative)
    return declared


def class_headers(tree):
    """The header that declares each class of the application."""
    found = {}
    for relative in sorted(tree.app_files):
        if relative.endswith(".h"):
            for name in CLASS.findall(read(tree.shown("app", relative))):
                found.setdefault(name, relative)
    return found


def context_models(tree, classes):
    """Each model of the widget context by its property's name, with the header of its class."""
    models = {}
    for relative in sorted(tree.app_files):
        if not relative.endswith(".h"):
            continue
        text = read(tree.shown("app", relative))
        if not CONTEXT_CLASS.search(text):
            continue
        for type_name, name in CONTEXT_PROPERTY.findall(text):
            if type_name in classes:
                models[name] = classes[type_name]
    return models


def read(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def qml_uses(text):
    """The QML type names a file uses, with their line numbers: bare, or through a qualifier of the
    module's import."""
    blank = QML_NOISE.sub(lambda noise: re.sub(r"[^\n]", " ", noise.group(0)), text)
    qualifiers = QML_QUALIFIED_IMPORT.findall(text)
    qualified = re.compile(r'(?<![\w.])(?:' + "|".join(qualifiers) + r')\s*\.\s*([A-Z]\w*)') if qualifiers else None
    for number, line in enumerate(blank.split("\n"), 1):
        if line.lstrip().startswith(("import ", "pragma ")):
            continue
        for name in QML_NAME.findall(line):
            yield number, name
        if qualified:
            for name in qualified.findall(line):
                yield number, name


def qml_strings(text):
    """The texts of a QML file's string literals outside comments, with their line numbers and
    whether the line is an import."""
    for noise in QML_NOISE.finditer(text):
        literal = noise.group(0)
        if literal[0] not in "\"'":
            continue
        number = line_at(text, noise.start())
        line_start = text.rfind("\n", 0, noise.start()) + 1
        is_import = text[line_start:noise.start()].lstrip().startswith("import ")
        yield number, literal[1:-1], is_import


def qml_path(tree, relative, value):
    """The application's file or folder a QML string names, relative to the QML file or as a qrc:
    path of the module; None when it names neither."""
    if value.startswith("qrc:"):
        inside = value[len("qrc:"):].lstrip("/")
        if not inside.startswith("Quorvelle/"):
            return None
        path = os.path.normpath(inside[len("Quorvelle/"):])
    elif "/" in value or value.endswith(".qml"):
        if re.match(r"^[a-z][\w+.-]*:", value) or value.startswith("/"):
            return None  # another scheme (image://, file:) or a path outside the module
        path = os.path.normpath(os.path.join(os.path.dirname(relative), value))
    else:
        return None
    path = path.replace(os.sep, "/")
    if path.startswith(".."):
        return None
    if path in tree.app_files:
        return path
    if path in tree.app_folders and path not in ("", "."):
        return path + "/"
    return None


def tile_declarations(text):
    """The fields of each tile declaration in a room's TileViews::declare calls, with their line:
    (line, kind, view, models, settings, settingsModels); a field named by a constant of the file
    is read from it."""
    constants = dict(C_NAMED_STRING.findall(text))
    for call in TILE_DECLARATIONS.finditer(text):
        depth, start, at = 1, None, call.end()
        while at < len(text) and depth > 0:
            c = text[at]
            if c == '"':
                at = C_STRING.match(text, at).end()
                continue
            if c == "{":
                depth += 1
                if depth == 2:
                    start = at + 1
            elif c == "}":
                if depth == 2 and start is not None:
                    fields = []
                    for field in re.findall(r'"(?:\\.|[^"\\])*"|\w+', text[start:at]):
                        fields.append(field[1:-1] if field.startswith('"') else constants.get(field, ""))
                    yield (line_at(text, start), *(fields + [""] * 5)[:5])
                depth -= 1
            at += 1


def main(argv):
    if len(argv) not in (3, 4):
        raise SystemExit(__doc__)
    layers_path, app_root = argv[1], argv[2]
    tree = Tree(app_root, argv[3] if len(argv) == 4 else None)
    rank, line_of, allowed = read_layers(layers_path)
    headers_by_name = {}
    for relative in sorted(tree.app_files):
        if relative.endswith(".h"):
            headers_by_name.setdefault(os.path.basename(relative), []).append(relative)
    types = qml_types(tree)
    models = context_models(tree, class_headers(tree))
    problems = []

    # A room the layers file names by a path ("dock/kit") is a room of its own inside its top
    # folder; the longest such path holding a file is the file's room.
    nested = sorted((room for room in rank if "/" in room), key=len, reverse=True)

    def room_of(relative):
        """A file's room: the nested room that holds it, else its top folder, or None for a file at
        the top (the program's entry)."""
        for room in nested:
            if relative.startswith(room + "/"):
                return room
        parts = relative.split("/")
        return parts[0] if len(parts) > 1 else None

    for room in sorted({room_of(f) for f in tree.app_files if room_of(f)}):
        has_code = any(room_of(f) == room and f.endswith(SOURCE_SUFFIXES + (".qml",)) for f in tree.app_files)
        if has_code and room not in rank:
            problems.append(f"{layers_path}: room {room}/ is not in the layers file; add it to the line it belongs to")

    def fault(includer, number, text, where="app"):
        problems.append(f"{tree.shown(where, includer)}:{number}: {text}")

    def check(includer, number, header, what="includes"):
        """An application file reaching an application file."""
        own = room_of(includer)
        target = room_of(header)
        if own is None:
            return  # the program's entry sits above every room
        if own not in rank or target == own or (includer, header) in allowed:
            return
        if target is None:
            fault(includer, number, f"{what} {header}, but the files at the top are the program's entry,"
                                    f" above every room")
            return
        if target not in rank:
            return
        if rank[target] < rank[own]:
            why = f"{target}/ is above {own}/"
        elif rank[target] == rank[own]:
            why = f"{target}/ and {own}/ are siblings"
        else:
            return
        fault(includer, number, f"{what} {header}, but {why} ({layers_path}:{line_of[target]})")

    def check_include(where, relative, number, name, quoted):
        spelled = f'"{name}"' if quoted else f"<{name}>"
        if os.path.normpath(name).split("/", 1)[0] == os.path.basename(tree.app_root):
            fault(relative, number, f"includes {spelled} by the application's folder, which is no include"
                                    f" root; name it from its room", where)
            return
        found, climbs = tree.resolve(where, relative, name, quoted)
        if found is None:
            elsewhere = headers_by_name.get(name, []) if "/" not in name else []
            if elsewhere:
                fault(relative, number, f"includes {name} by a bare name that only another folder holds;"
                                        f" name it from its room: {elsewhere[0]}", where)
            return
        target_tree, header = found
        if climbs:
            fault(relative, number, f"includes {spelled}, which climbs out of its include root to {header};"
                                    f" name it from its room", where)
            return
        if where == "core" and target_tree == "app":
            fault(relative, number, f"includes {header}, but {CORE}/ is below every room of the application",
                  where)
        elif where == "app" and target_tree == "app":
            check(relative, number, header)

    def read_includes(where, relative):
        for number, line in enumerate(read(tree.shown(where, relative)).split("\n"), 1):
            match = INCLUDE.match(line)
            if match:
                quoted = match.group(1) is not None
                check_include(where, relative, number, match.group(1) if quoted else match.group(2), quoted)

    for relative in sorted(tree.core_files):
        if relative.endswith(SOURCE_SUFFIXES):
            read_includes("core", relative)

    for relative in sorted(tree.app_files):
        if relative.endswith(SOURCE_SUFFIXES):
            read_includes("app", relative)
            if relative.endswith("Tiles.cpp"):
                for number, kind, *named in tile_declarations(read(tree.shown("app", relative))):
                    view, view_models, settings, settings_models = named
                    for file in (view, settings):
                        if file:
                            check(relative, number, file, f"declares {kind}'s view")
                    for name in (view_models + " " + settings_models).split():
                        header = models.get(name.rstrip("?"))
                        if header:
                            check(relative, number, header, f"declares {kind}'s model {name.rstrip('?')} of")
            continue
        if not relative.endswith(".qml"):
            continue
        text = read(tree.shown("app", relative))
        for number, value, is_import in qml_strings(text):
            path = qml_path(tree, relative, value)
            if path:
                check(relative, number, path, "includes" if is_import else "loads")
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
