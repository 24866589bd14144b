#!/usr/bin/env python3
"""Checks the order of the application's rooms where the build itself does not hold it.

    layers.py <layers file> <application folder> [<core library folder>]

The layers file names the rooms (the application's top folders, and a folder inside one that is
a room of its own, named by its path: "dock/kit") from the top down, one layer a line. Each room is
a library and a QML module of its own (cmake/Rooms.cmake), declared in its folder's CMakeLists.txt
with the rooms it uses ("quorvelle_room(DEPENDS dock platform)"). The build holds the rest: CMake
refuses a use of a room that is not on a lower line, the compiler finds only the headers of the
rooms a library links, the linker refuses a symbol of a room it does not link, and the QML type
loader finds only the types of the modules a file imports. This check reads what the build follows
without asking:

- the link graph: every room in the layers file, each with its quorvelle_room, each use on a lower
  line;
- paths that leave a room: an include spelled with "..", which the compiler follows beside the
  includer or through any include root, and a symbolic link in either tree, which takes a room's
  folder, its include root or its module into another room;
- each QML and JavaScript file's imports: the module of its own room and those of the rooms it
  uses, never "Quorvelle" (every room's module, the tests' alone), and a folder only by a path
  inside its room;
- files named in strings: a QML or JavaScript file loads by path only files of its own room and
  joins no path at run time ("../" + name, name + ".qml"); the C++ writes no QML text and names no
  module's file by its qrc: path;
- the modules the C++ names: a view made from a module (ModuleView) and a room's tile declarations
  (TileViews::declare) name the module of their own room or of one it uses, and a declaration's
  models of the widget context belong to such a room too;
- a view that reads a model of the widget context ("context.weather") of a room its room does not use.

Each fault is printed as "<file>:<line>: ..." and the check fails.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = (".h", ".cpp")
SCRIPT_SUFFIXES = (".qml", ".js", ".mjs")
CORE = "PellandrineCore"
# What a QML or JavaScript file names: comments and texts are blanked (their lines kept) first.
QML_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|`(?:\\.|[^`\\])*`',
                       re.DOTALL)
# "import Quorvelle.Dock.Kit", "import Quorvelle 1.0 as Q", ".import Quorvelle.Clipboard as C".
MODULE_IMPORT = re.compile(r'^\s*\.?import\s+(Quorvelle(?:\.\w+)*)\b', re.M)
# A string joined with a path or a QML file's name: "../" + name, name + ".qml", `${folder}/X.qml`.
PATHLIKE = r'(?:\.qml|\.js|\.\./|qrc:|:/Quorvelle)'
JOINED_PATH = re.compile(r'("[^"\n]*' + PATHLIKE + r'[^"\n]*"|\'[^\'\n]*' + PATHLIKE + r'[^\'\n]*\')\s*\+'
                         r'|\+\s*("[^"\n]*' + PATHLIKE + r'[^"\n]*"|\'[^\'\n]*' + PATHLIKE + r'[^\'\n]*\')'
                         r'|`[^`]*\$\{[^`]*' + PATHLIKE + r'[^`]*`')
# A model of the widget context read by its property: "host.context.weather", "context.clipboard".
CONTEXT_READ = re.compile(r'\bcontext\s*\.\s*(\w+)')
# A widget context's model: Q_PROPERTY(quorvelle::WeatherModel* weather READ ...).
CONTEXT_PROPERTY = re.compile(r'Q_PROPERTY\(\s*(?:\w+::)*(\w+)\s*\*\s*(\w+)\b')
CONTEXT_CLASS = re.compile(r'\bclass\s+\w+\s*(?:final\s*)?:\s*public\s+(?:\w+::)*TileContext\b')
CLASS = re.compile(r'\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?[:{]')
C_STRING = re.compile(r'"((?:\\.|[^"\\\n])*)"')
C_NAMED_STRING = re.compile(r'\b(?:constexpr\s+)?(?:const\s+)?char\s*(?:const\s*)?\*\s*(?:const\s+)?(\w+)\s*=\s*"([^"]*)"')
C_COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.DOTALL)
MODULE_VIEW = re.compile(r'\bModuleView\s*[({]\s*"([^"]*)"')
TILE_DECLARATIONS = re.compile(r'TileViews::declare\s*\(\s*"([^"]*)"\s*,\s*\{')
ROOM_CALL = re.compile(r'\bquorvelle_room\s*\(([^)]*)\)', re.DOTALL)
ROOM_KEYWORDS = {"NAME", "DEPENDS", "LOG_CATEGORY", "SYSTEM", "SOURCES"}


def read_layers(path):
    """The rank of each room (0 at the top) and each room's line."""
    rank, line_of = {}, {}
    layer = 0
    with open(path, encoding="utf-8") as layers:
        for number, text in enumerate(layers, 1):
            text = text.split("#", 1)[0].strip()
            if not text:
                continue
            for room in text.split():
                if room in rank:
                    raise SystemExit(f"{path}:{number}: room {room} is named twice")
                rank[room] = layer
                line_of[room] = number
            layer += 1
    return rank, line_of


def read(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def line_at(text, offset):
    return text.count("\n", 0, offset) + 1


def blanked(text, noise):
    """The text with its comments (and, for QML, its strings) blanked, its lines kept."""
    return noise.sub(lambda found: re.sub(r"[^\n]", " ", found.group(0)), text)


def walk(root):
    """Every file and symbolic link under `root`, by its path from it; links are not followed."""
    files, links = [], []
    for folder, folders, names in os.walk(root):
        folders.sort()
        for name in sorted(folders + names):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            if os.path.islink(path):
                links.append(relative)
            elif name in names:
                files.append(relative)
    return files, links


def module_name(room, name=None):
    """A room's module: Quorvelle.<NAME>, by default its path's parts capitalised."""
    return "Quorvelle." + (name or ".".join(part[:1].upper() + part[1:] for part in room.split("/")))


def room_declaration(text):
    """A room's quorvelle_room call in its CMakeLists.txt: (line, name, uses), or None."""
    call = ROOM_CALL.search(blanked(text, re.compile(r"#[^\n]*")))
    if not call:
        return None
    words = call.group(1).split()
    fields, key = {}, None
    for word in words:
        if word in ROOM_KEYWORDS:
            key = word
            fields.setdefault(key, [])
        elif key:
            fields[key].append(word)
    name = fields.get("NAME", [None])[0]
    return line_at(text, call.start()), name, fields.get("DEPENDS", [])


def main(argv):
    if len(argv) not in (3, 4):
        raise SystemExit(__doc__)
    layers_path, app_root = argv[1], os.path.abspath(argv[2])
    core_root = os.path.abspath(argv[3]) if len(argv) == 4 else None
    rank, line_of = read_layers(layers_path)
    app_files, app_links = walk(app_root)
    core_files, core_links = walk(core_root) if core_root else ([], [])
    app_set = set(app_files)
    app_folders = {"/".join(f.split("/")[:end]) for f in app_files for end in range(1, f.count("/") + 1)}
    problems = []

    def shown(relative, where="app"):
        return os.path.join(core_root if where == "core" else app_root, relative)

    def fault(relative, number, text, where="app"):
        problems.append(f"{shown(relative, where)}:{number}: {text}")

    nested = sorted((room for room in rank if "/" in room), key=len, reverse=True)

    def room_of(relative):
        """A file's room: the nested room that holds it, else its top folder, or None for a file at
        the top (the program's entry)."""
        for room in nested:
            if relative.startswith(room + "/"):
                return room
        parts = relative.split("/")
        return parts[0] if len(parts) > 1 else None

    # The link graph: each room's declaration in its folder.
    rooms = sorted({room_of(f) for f in app_files if room_of(f)})
    uses, module_of_room = {}, {}
    for room in rooms:
        has_code = any(room_of(f) == room and f.endswith(SOURCE_SUFFIXES + SCRIPT_SUFFIXES) for f in app_files)
        if not has_code:
            continue
        if room not in rank:
            problems.append(f"{layers_path}: room {room}/ is not in the layers file; add it to the line it belongs to")
            continue
        cmake = f"{room}/CMakeLists.txt"
        declared = room_declaration(read(shown(cmake))) if cmake in app_set else None
        if not declared:
            problems.append(f"{shown(cmake)}: room {room}/ declares no library (quorvelle_room), so nothing"
                            f" holds its order")
            continue
        number, name, used = declared
        uses[room] = set(used)
        module_of_room[room] = module_name(room, name)
        for other in used:
            if other not in rank:
                fault(cmake, number, f"uses {other}, which is no room of {layers_path}")
            elif rank[other] <= rank[room]:
                why = f"{other}/ is above {room}/" if rank[other] < rank[room] else f"{other}/ and {room}/ are siblings"
                fault(cmake, number, f"uses {other}, but {why} ({layers_path}:{line_of[other]})")
    room_of_module = {module: room for room, module in module_of_room.items()}

    def reaches(own, other):
        """Whether a room may reach another's module or models: its own, or one it declares."""
        return other == own or other in uses.get(own, set())

    def why_not(own, other):
        if other in rank and own in rank and rank[other] < rank[own]:
            return f"{other}/ is above {own}/ ({layers_path}:{line_of[other]})"
        if other in rank and own in rank and rank[other] == rank[own]:
            return f"{other}/ and {own}/ are siblings ({layers_path}:{line_of[other]})"
        return f"{own}/ does not use {other}/ ({own}/CMakeLists.txt)"

    # Symbolic links take an include root or a module into another folder.
    for link in app_links:
        fault(link, 1, "is a symbolic link; a room holds its own files, which only its library builds")
    for link in core_links:
        fault(link, 1, "is a symbolic link; the core library holds its own files", "core")

    # Includes spelled with "..": the compiler follows them from the includer's folder and through
    # every include root (each a link to a room's folder), so they may land in any room.
    headers_by_name = {}
    for relative in app_files:
        if relative.endswith(".h"):
            headers_by_name.setdefault(os.path.basename(relative), []).append(relative)

    def check_climb(where, relative, number, name):
        # A bare name beside no includer is found only through the room's own folder, which the
        # module puts on its include path: named from its room, the header says where it is.
        if where == "app" and "/" not in name and not os.path.exists(os.path.join(os.path.dirname(shown(relative)), name)):
            elsewhere = headers_by_name.get(name, [])
            if elsewhere:
                fault(relative, number, f"includes {name} by a bare name that only another folder holds;"
                                        f" name it from its room: {elsewhere[0]}")
            return
        if ".." not in name.replace("\\", "/").split("/"):
            return
        own = room_of(relative) if where == "app" else CORE
        base = os.path.dirname(shown(relative, where))
        candidates = [os.path.normpath(os.path.join(base, name))]
        first = name.split("/", 1)[0]
        if where == "core" or first == CORE:
            candidates.append(os.path.normpath(os.path.join(os.path.dirname(core_root or app_root), name)))
        candidates.append(os.path.normpath(os.path.join(app_root, name)))
        for path in candidates:
            if path.startswith(app_root + "/") and os.path.relpath(path, app_root) in app_set:
                target = room_of(os.path.relpath(path, app_root))
                if where == "core":
                    fault(relative, number, f"includes {name}, which climbs to the application's"
                                            f" {os.path.relpath(path, app_root)}", where)
                elif target is None:
                    fault(relative, number, f"includes {name}, which climbs to the program's entry", where)
                elif target != own and (target not in rank or own not in rank or rank[target] <= rank[own]):
                    fault(relative, number, f"includes {name}, which climbs to {os.path.relpath(path, app_root)},"
                                            f" but {why_not(own, target)}", where)
                return
            if core_root and path.startswith(os.path.dirname(core_root) + "/") and not path.startswith(core_root + "/") \
                    and not path.startswith(app_root + "/") and os.path.exists(path):
                fault(relative, number, f"includes {name}, which climbs out of the trees", where)
                return

    for where, files in (("core", core_files), ("app", app_files)):
        for relative in files:
            if not relative.endswith(SOURCE_SUFFIXES):
                continue
            for number, line in enumerate(read(shown(relative, where)).split("\n"), 1):
                match = INCLUDE.match(line)
                if match:
                    check_climb(where, relative, number, match.group(1) or match.group(2))

    # The widget context's models, by property name, with the room of the model's class.
    classes = {}
    for relative in app_files:
        if relative.endswith(".h"):
            for name in CLASS.findall(read(shown(relative))):
                classes.setdefault(name, relative)
    models = {}
    for relative in app_files:
        if relative.endswith(".h"):
            text = read(shown(relative))
            if CONTEXT_CLASS.search(text):
                for type_name, name in CONTEXT_PROPERTY.findall(text):
                    if type_name in classes:
                        models[name] = room_of(classes[type_name])

    def check_module(relative, number, module, what):
        own = room_of(relative)
        if own is None:
            return  # the program's entry sits above every room
        if module == "Quorvelle":
            fault(relative, number, f"{what} Quorvelle, every room's module at once, which only the tests use;"
                                    f" name the module of each room it uses")
            return
        target = room_of_module.get(module)
        if target is None:
            fault(relative, number, f"{what} {module}, which is no room's module")
        elif not reaches(own, target):
            fault(relative, number, f"{what} {module}, but {why_not(own, target)}")

    def check_model(relative, number, name, what):
        own = room_of(relative)
        target = models.get(name.rstrip("?"))
        if own is not None and target is not None and not reaches(own, target):
            fault(relative, number, f"{what} {name.rstrip('?')} of {target}/, but {why_not(own, target)}")

    # The C++: modules named, tile declarations, QML text and module files in strings.
    for relative in app_files:
        if not relative.endswith(SOURCE_SUFFIXES):
            continue
        text = blanked(read(shown(relative)), C_COMMENT)
        for found in MODULE_VIEW.finditer(text):
            check_module(relative, line_at(text, found.start()), found.group(1), "makes a view of")
        constants = dict(C_NAMED_STRING.findall(text))
        for call in TILE_DECLARATIONS.finditer(text):
            number = line_at(text, call.start())
            check_module(relative, number, call.group(1), "declares tiles of")
            end = text.find("});", call.end())
            for entry in re.finditer(r"\{([^{}]*)\}", text[call.end():end if end >= 0 else len(text)]):
                fields = [f[1:-1] if f.startswith('"') else constants.get(f, "")
                          for f in re.findall(r'"(?:\\.|[^"\\])*"|\w+', entry.group(1))]
                fields += [""] * 5
                line = line_at(text, call.end() + entry.start())
                for name in (fields[2] + " " + fields[4]).split():
                    check_model(relative, line, name, f"declares {fields[0]}'s model")
        for found in C_STRING.finditer(text):
            value = found.group(1)
            number = line_at(text, found.start())
            if re.search(r"\bimport\s+Quorvelle\b", value):
                fault(relative, number, "writes QML that imports a module; make the view from its module"
                                        " and type (ModuleView)")
            elif value.startswith(("qrc:/Quorvelle/", ":/Quorvelle/")) and relative != "dock/kit/ModuleView.cpp":
                fault(relative, number, f"names {value} by its path; make the view from its module and type"
                                        f" (ModuleView)")

    # QML and JavaScript: imports, paths in strings, paths joined at run time, context models.
    for relative in app_files:
        if not relative.endswith(SCRIPT_SUFFIXES):
            continue
        raw = read(shown(relative))
        text = blanked(raw, QML_NOISE)
        for found in MODULE_IMPORT.finditer(raw):
            check_module(relative, line_at(raw, found.start()), found.group(1), "imports")
        for found in JOINED_PATH.finditer(blanked(raw, re.compile(r'//[^\n]*|/\*.*?\*/', re.DOTALL))):
            fault(relative, line_at(raw, found.start()), "joins a path at run time; name the type through its"
                                                         " module's import, or the view through its room's"
                                                         " declaration")
        for found in QML_NOISE.finditer(raw):
            literal = found.group(0)
            if literal[0] not in "\"'":
                continue
            value = literal[1:-1]
            number = line_at(raw, found.start())
            if value.startswith(("qrc:", ":/")):
                fault(relative, number, f"names {value} by its path; import the module of the room that holds it")
            elif not re.match(r"^[a-z][\w+.-]*:", value) and not value.startswith("/") \
                    and ("/" in value or value.endswith((".qml", ".js"))):
                path = os.path.normpath(os.path.join(os.path.dirname(relative), value)).replace(os.sep, "/")
                if (path in app_set or path in app_folders) and room_of(path + "/x") != room_of(relative):
                    fault(relative, number, f"names {value}, a file of {room_of(path + '/x') or 'the top'}/ by its"
                                            f" path; import the module of the room that holds it")
        for found in CONTEXT_READ.finditer(text):
            check_model(relative, line_at(text, found.start()), found.group(1), "reads the widget context's model")

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} use(s) break the order of the rooms in {layers_path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
