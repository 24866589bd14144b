#!/usr/bin/env python3
"""Faults planted in small trees against the rooms' order, each with what catches it: the rooms'
check (layers.py), CMake's check of a room's uses (cmake/Rooms.cmake), the compiler (each room sees
only the include roots of the rooms it links, made as the build makes them) or the QML type loader
(a file sees only the types of the modules it imports; Qt's linter resolves them the same way)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "layers.py")
ROOMS_CMAKE = os.path.join(HERE, "..", "..", "cmake", "Rooms.cmake")

LAYERS = """\
# top first
shell
clipboard weather
dock
dock/kit
time
platform
"""

# A clean tree: each room declares the rooms it uses, includes its own headers and those of the
# rooms it uses by path from their roots (its own also by bare name beside the includer), imports
# their modules and names their views by module.
TREE = {
    "main.cpp": '#include "shell/App.h"\n',
    "shell/CMakeLists.txt": "quorvelle_room(\n  DEPENDS clipboard weather dock platform)\n",
    "shell/App.h": '#include "clipboard/Clips.h"\n#include "weather/Forecast.h"\n',
    "shell/WidgetContext.h": '#include "dock/TileContext.h"\n\nclass WidgetContext : public TileContext {\n'
                             '    Q_PROPERTY(quorvelle::Forecast* weather READ weather CONSTANT)\n'
                             '    Q_PROPERTY(quorvelle::Clips* clipboard READ clipboard CONSTANT)\n'
                             '    Q_PROPERTY(quorvelle::WorldClock* clock READ clock CONSTANT)\n};\n',
    "shell/Popovers.cpp": '#include "dock/kit/ModuleView.h"\n\nvoid make()\n{\n'
                          '    ModuleView { "Quorvelle.Clipboard", "ClipCard" }.load(component);\n}\n',
    "clipboard/CMakeLists.txt": "# The clipboard's history.\nquorvelle_room(\n  DEPENDS dock dock/kit time platform\n"
                                "  LOG_CATEGORY lcClipboard quorvelle.clipboard)\n",
    "clipboard/Clips.h": '#include "dock/Bar.h"\n#include "time/Clock.h"\n\nclass Clips : public QObject {\n};\n',
    "clipboard/Clips.cpp": '#include "Clips.h"\n#include "ClipboardLog.h"\n#include <PellandrineCore/clipboard/Clip.h>\n',
    "clipboard/ClipGlyph.cpp": '#include "dock/kit/Glyph.h"\n',
    "clipboard/qml/Shelf.qml": 'import QtQuick\nimport Quorvelle.Dock\n\nTile {\n    ClipCard {}\n'
                               '    readonly property var clips: host.context.clipboard\n}\n',
    "clipboard/qml/ClipCard.qml": "import QtQuick\nimport Quorvelle.Dock.Kit\n\nKitButton {}\n",
    "weather/CMakeLists.txt": "quorvelle_room(\n  DEPENDS dock time platform)\n",
    "weather/Forecast.h": '#include "time/Clock.h"\n\nclass Forecast : public QObject {\n};\n',
    "weather/Forecast.cpp": '#include <time/Clock.h>\n#include <vector>\n#include "../weather/Forecast.h"\n',
    "weather/qml/TileForecast.qml": "import QtQuick\n\nItem {\n    readonly property var now: host.context.clock\n}\n",
    # A path in a string may name the room's own files.
    "weather/qml/ForecastPanel.qml": 'import QtQuick\nimport Quorvelle.Dock as D\n\nD.Tile {\n'
                                     '    Loader { source: "TileForecast.qml" }\n'
                                     '    property url icon: "image://appicon/" + name\n}\n',
    # A room's tiles: views of its own module, the widget context's models of rooms it uses.
    "weather/WeatherTiles.cpp": '#include "dock/TileViews.h"\n\nconstexpr const char* forecastModels = "weather clock?";\n'
                                'void declare()\n{\n    TileViews::declare("Quorvelle.Weather", {\n'
                                '        {"forecast", "TileForecast", forecastModels},\n'
                                '        {"radar", "TileForecast", "weather", "ForecastPanel", "weather"},\n'
                                '    });\n}\n',
    "dock/CMakeLists.txt": "quorvelle_room(DEPENDS dock/kit platform)\n",
    "dock/Bar.h": '#include "platform/Screen.h"\n',
    "dock/TileViews.h": "struct TileDeclaration;\n",
    "dock/TileContext.h": "class TileContext : public QObject {\n};\n",
    # A nested room below its folder's: the bar uses the kit, also by a path beside it.
    "dock/Dock.cpp": '#include "dock/kit/Glyph.h"\n#include "kit/Glyph.h"\n#include "../dock/kit/Glyph.h"\n',
    "dock/qml/Tile.qml": "import QtQuick\nimport Quorvelle.Dock.Kit\n\nItem {\n    KitButton {}\n}\n",
    "dock/kit/CMakeLists.txt": "quorvelle_room(\n  DEPENDS time platform)\n",
    "dock/kit/Glyph.h": '#include "platform/Screen.h"\n\nclass Glyph : public QObject\n{\n    QML_ELEMENT\n};\n',
    "dock/kit/Glyph.cpp": '#include "Glyph.h"\n#include "time/Clock.h"\n',
    "dock/kit/ModuleView.h": "struct ModuleView;\n",
    "dock/kit/qml/KitButton.qml": 'import QtQuick\n\nItem {\n    Loader { source: "Halo.qml" }\n}\n',
    "dock/kit/qml/Halo.qml": "import QtQuick\n\nItem {}\n",
    "time/CMakeLists.txt": "quorvelle_room()\n",
    "time/Clock.h": "#pragma once\n",
    "time/WorldClock.h": "class WorldClock : public QObject {\n};\n",
    "platform/CMakeLists.txt": "quorvelle_room()\n",
    "platform/Screen.h": "#pragma once\n",
    "platform/linux/X11Screen.cpp": '#include "platform/Screen.h"\n#include "../Screen.h"\n',
    # The core library names its own headers from the folder above it, also by a path beside them.
    "PellandrineCore/store/Json.h": "#pragma once\n",
    "PellandrineCore/store/Json.cpp": '#include "Json.h"\n#include <PellandrineCore/time/Day.h>\n#include "../time/Day.h"\n',
    "PellandrineCore/time/Day.h": '#include "PellandrineCore/store/Json.h"\n',
    "PellandrineCore/clipboard/Clip.h": "#pragma once\n",
}

# The rooms of TREE and the modules their CMakeLists.txt make.
ROOMS = ["shell", "clipboard", "weather", "dock", "dock/kit", "time", "platform"]
LOGS = {"clipboard": "ClipboardLog.h"}


def module_path(room):
    return "Quorvelle/" + "/".join(part[:1].upper() + part[1:] for part in room.split("/"))


def room_of(relative):
    for room in sorted(ROOMS, key=len, reverse=True):
        if relative.startswith(room + "/"):
            return room
    return None


def uses_of(tree, room):
    """The rooms a room declares, and what they use in turn: what the room links."""
    declared = re.search(r"DEPENDS([^)\n]*)", tree.get(f"{room}/CMakeLists.txt", ""))
    found = []
    for used in (declared.group(1).split() if declared else []):
        for each in [used] + uses_of(tree, used):
            if each not in found:
                found.append(each)
    return found


def write_tree(root, tree, layers=LAYERS, links=()):
    for relative, text in tree.items():
        inside = relative if relative.startswith("PellandrineCore/") else os.path.join("Quorvelle", relative)
        path = os.path.join(root, inside)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
    for link, target in links:
        path = os.path.join(root, "Quorvelle", link)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.symlink(target, path)
    with open(os.path.join(root, "LAYERS"), "w", encoding="utf-8") as file:
        file.write(layers)


def run_check(tree, layers=LAYERS, links=()):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, tree, layers, links)
        result = subprocess.run([sys.executable, CHECK, os.path.join(root, "LAYERS"), os.path.join(root, "Quorvelle"),
                                 os.path.join(root, "PellandrineCore")], capture_output=True, text=True)
        # The output names the files inside the temporary folder; the cases compare what follows it.
        return result.returncode, (result.stdout.replace(os.path.join(root, "Quorvelle") + "/", "")
                                   .replace(root + "/", ""))


def run_compiler(tree, planted):
    """Preprocesses `planted` as its library's build compiles it: its own folder, the include roots
    of its room and of the rooms it links (each a link named by the room's path to its folder, in a
    folder of its own), its room's generated logging header; the core library's files see only the
    core's root."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, tree)
        core_root = os.path.join(root, "build", "include")
        os.makedirs(core_root)
        os.symlink(os.path.join(root, "PellandrineCore"), os.path.join(core_root, "PellandrineCore"))
        flags = []
        room = None if planted.startswith("PellandrineCore/") else room_of(planted)
        if room:
            flags.append("-I" + os.path.join(root, "Quorvelle", room))
            for each in [room] + uses_of(tree, room):
                include = os.path.join(root, "build", "rooms", each, "include")
                os.makedirs(os.path.dirname(os.path.join(include, each)), exist_ok=True)
                os.symlink(os.path.join(root, "Quorvelle", each), os.path.join(include, each))
                flags.append("-I" + include)
                if each in LOGS:
                    generated = os.path.join(root, "build", "rooms", each, "generated", each)
                    os.makedirs(generated)
                    open(os.path.join(generated, LOGS[each]), "w").close()
                    flags.append("-I" + generated)
        flags.append("-I" + core_root)
        inside = planted if planted.startswith("PellandrineCore/") else os.path.join("Quorvelle", planted)
        result = subprocess.run(["c++", "-E", "-x", "c++", *flags, os.path.join(root, inside)],
                                capture_output=True, text=True)
        return result.returncode, result.stderr.replace(root + "/", "")


def run_cmake(tree, room, layers=LAYERS):
    """CMake's check of the uses a room's CMakeLists.txt declares, as quorvelle_room makes it."""
    declared = re.search(r"DEPENDS([^)\n]*)", tree.get(f"{room}/CMakeLists.txt", ""))
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "LAYERS"), "w", encoding="utf-8") as file:
            file.write(layers)
        script = os.path.join(root, "check.cmake")
        with open(script, "w", encoding="utf-8") as file:
            file.write(f"include({ROOMS_CMAKE})\nquorvelle_read_layers(${{LAYERS}})\n"
                       f"quorvelle_check_uses({room} {declared.group(1) if declared else ''})\n")
        result = subprocess.run(["cmake", f"-DLAYERS={os.path.join(root, 'LAYERS')}", "-P", script],
                                capture_output=True, text=True)
        return result.returncode, " ".join(result.stderr.split()).replace(root + "/", "")


def qmllint():
    for candidate in ("qmllint6", "qmllint", "/usr/lib/qt6/bin/qmllint"):
        found = shutil.which(candidate)
        if found:
            return found
    return None


def run_type_loader(tree, planted):
    """Resolves `planted`'s types as the type loader does, through Qt's linter: each room's module
    is a qmldir of its qml/ folder's files at the module's path."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, tree)
        modules = os.path.join(root, "qml")
        for room in ROOMS:
            folder = os.path.join(root, "Quorvelle", room, "qml")
            place = os.path.join(modules, module_path(room))
            os.makedirs(place)
            lines = [f"module {module_path(room).replace('/', '.')}"]
            if os.path.isdir(folder):
                os.symlink(folder, os.path.join(place, "qml"))
                lines += [f"{name[:-4]} 1.0 qml/{name}" for name in sorted(os.listdir(folder)) if name.endswith(".qml")]
            with open(os.path.join(place, "qmldir"), "w", encoding="utf-8") as file:
                file.write("\n".join(lines) + "\n")
        # From a folder of its own: the linter also looks for modules where it is started.
        quiet = os.path.join(root, "lint")
        os.makedirs(quiet)
        result = subprocess.run([qmllint(), "-I", modules, os.path.join(root, "Quorvelle", planted)],
                                capture_output=True, text=True, cwd=quiet)
        return (result.stdout + result.stderr).replace(os.path.join(root, "Quorvelle") + "/", "")


# (what is planted, files (path: text, or path: ("link", target)), what catches it, what it says)
CASES = [
    # The link graph as each room declares it.
    ("a room uses the room above it", {"dock/CMakeLists.txt": "quorvelle_room(DEPENDS shell dock/kit platform)\n"},
     "cmake", "The room dock uses shell, which is not on a lower line"),
    ("a room uses the room above it", {"dock/CMakeLists.txt": "quorvelle_room(DEPENDS shell dock/kit platform)\n"},
     "check", "dock/CMakeLists.txt:1: uses shell, but shell/ is above dock/"),
    ("a feature uses its sibling", {"weather/CMakeLists.txt": "quorvelle_room(\n  DEPENDS clipboard dock)\n"},
     "cmake", "The room weather uses clipboard, which is not on a lower line"),
    ("a feature uses its sibling", {"weather/CMakeLists.txt": "quorvelle_room(\n  DEPENDS clipboard dock)\n"},
     "check", "weather/CMakeLists.txt:1: uses clipboard, but clipboard/ and weather/ are siblings"),
    ("a room without its library", {"time/CMakeLists.txt": "# nothing yet\n"},
     "check", "time/CMakeLists.txt: room time/ declares no library (quorvelle_room)"),
    # Includes: the compiler finds a header only through the roots of the rooms a library links.
    ("a room includes the room above it", {"dock/Bar.cpp": '#include "Bar.h"\n\n#include "shell/App.h"\n'},
     "compiler", "shell/App.h: No such file"),
    ("a feature includes its sibling", {"weather/Radar.cpp": '#include "clipboard/Clips.h"\n'},
     "compiler", "clipboard/Clips.h: No such file"),
    ("the kit includes the bar", {"dock/kit/Glyph.cpp": '#include "Glyph.h"\n#include "dock/Bar.h"\n'},
     "compiler", "dock/Bar.h: No such file"),
    ("a room below the kit includes it", {"time/Clock.cpp": '#include "dock/kit/Glyph.h"\n'},
     "compiler", "dock/kit/Glyph.h: No such file"),
    ("an angled path of a room above", {"time/Clock.cpp": '#include <vector>\n#include <weather/Forecast.h>\n'},
     "compiler", "weather/Forecast.h: No such file"),
    ("a bare name of a room above", {"platform/Screen.cpp": '#include "Screen.h"\n#include "Bar.h"\n'},
     "compiler", "Bar.h: No such file"),
    ("a bare name of a room below", {"clipboard/Clips.cpp": '#include "Clips.h"\n#include "Clock.h"\n'},
     "compiler", "Clock.h: No such file"),
    ("a bare name of the room's other folder", {"platform/linux/Screen.cpp": '#include "Screen.h"\n'},
     "check", "platform/linux/Screen.cpp:1: includes Screen.h by a bare name that only another folder holds;"
              " name it from its room: platform/Screen.h"),
    ("a path from the application's folder", {"weather/Forecast.cpp": '#include "Quorvelle/time/Clock.h"\n'},
     "compiler", "Quorvelle/time/Clock.h: No such file"),
    ("a path from the current folder", {"weather/Forecast.cpp": '#include "./clipboard/Clips.h"\n'},
     "compiler", "./clipboard/Clips.h: No such file"),
    ("a room includes the program's entry", {"clipboard/Clips.cpp": '#include "Clips.h"\n#include "main.cpp"\n'},
     "compiler", "main.cpp: No such file"),
    ("the core library includes the application", {"PellandrineCore/store/Json.cpp": '#include "Json.h"\n#include "dock/Bar.h"\n'},
     "compiler", "dock/Bar.h: No such file"),
    ("another room's logging header", {"weather/Forecast.cpp": '#include "ClipboardLog.h"\n'},
     "compiler", "ClipboardLog.h: No such file"),
    # Includes that climb: the compiler follows them beside the includer and through every root.
    ("a path that climbs out of its folder", {"time/Clock.cpp": '  #  include "../weather/Forecast.h"\n'},
     "check", "time/Clock.cpp:1: includes ../weather/Forecast.h, which climbs to weather/Forecast.h, but weather/ is above time/"),
    ("the kit includes the bar beside it", {"dock/kit/Glyph.cpp": '#include "../Bar.h"\n'},
     "check", "dock/kit/Glyph.cpp:1: includes ../Bar.h, which climbs to dock/Bar.h, but dock/ is above dock/kit/"),
    ("an angled path through a lower room's root", {"weather/Forecast.cpp": '#include <time/../clipboard/Clips.h>\n'},
     "check", "weather/Forecast.cpp:1: includes time/../clipboard/Clips.h, which climbs to clipboard/Clips.h, but clipboard/ and weather/ are siblings"),
    ("the kit climbs through its own root", {"dock/kit/Glyph.cpp": '#include <dock/kit/../Bar.h>\n'},
     "check", "dock/kit/Glyph.cpp:1: includes dock/kit/../Bar.h, which climbs to dock/Bar.h, but dock/ is above dock/kit/"),
    ("a room climbs to the program's entry", {"clipboard/Clips.cpp": '#include "../main.cpp"\n'},
     "check", "clipboard/Clips.cpp:1: includes ../main.cpp, which climbs to the program's entry"),
    ("the core library climbs to the application", {"PellandrineCore/time/Day.h": '#include <PellandrineCore/../Quorvelle/time/Clock.h>\n'},
     "check", "PellandrineCore/time/Day.h:1: includes PellandrineCore/../Quorvelle/time/Clock.h, which climbs to the application's time/Clock.h"),
    # Symbolic links take a room's folder, include root or module into another room.
    ("a symlinked folder", {"dock/clips": ("link", "../clipboard")},
     "check", "dock/clips:1: is a symbolic link"),
    ("a symlinked header", {"dock/Clips.h": ("link", "../clipboard/Clips.h")},
     "check", "dock/Clips.h:1: is a symbolic link"),
    ("a symlinked file of the core library", {"PellandrineCore/store/Clip.h": ("link", "../clipboard/Clip.h")},
     "check", "PellandrineCore/store/Clip.h:1: is a symbolic link"),
    # QML: a type is found only in a module the file imports; the imports follow the link graph.
    ("a QML file uses a room above's type", {"dock/qml/Gallery.qml": "import QtQuick\n\nColumn {\n    ClipCard {}\n}\n"},
     "type loader", "ClipCard was not found"),
    ("a kit QML file uses a bar type", {"dock/kit/qml/Halo.qml": "import QtQuick\n\nTile {}\n"},
     "type loader", "Tile was not found"),
    ("a QML file imports a room above's module", {"dock/qml/Gallery.qml": "import QtQuick\nimport Quorvelle.Clipboard\n\nColumn {\n    ClipCard {}\n}\n"},
     "check", "dock/qml/Gallery.qml:2: imports Quorvelle.Clipboard, but clipboard/ is above dock/"),
    ("a QML file imports a sibling's module under a qualifier", {"weather/qml/Map.qml": "import QtQuick\nimport Quorvelle.Clipboard 1.0 as C\n\nItem {\n    property C.ClipCard card\n}\n"},
     "check", "weather/qml/Map.qml:2: imports Quorvelle.Clipboard, but clipboard/ and weather/ are siblings"),
    ("a QML file imports a lower module its room does not use", {"time/qml/Dial.qml": "import QtQuick\nimport Quorvelle.Platform\n\nItem {}\n"},
     "check", "time/qml/Dial.qml:2: imports Quorvelle.Platform, but time/ does not use platform/"),
    ("a QML file imports every room's module", {"dock/qml/Gallery.qml": "import QtQuick\nimport Quorvelle as Q\n\nColumn {\n    Q.ClipCard {}\n}\n"},
     "check", "dock/qml/Gallery.qml:2: imports Quorvelle, every room's module at once"),
    ("a JavaScript file imports a room above's module", {"dock/qml/gallery.js": ".pragma library\n.import Quorvelle.Clipboard 1.0 as C\n"},
     "check", "dock/qml/gallery.js:2: imports Quorvelle.Clipboard, but clipboard/ is above dock/"),
    # Files named in strings.
    ("a loader's source names a room above's file", {"dock/qml/Gallery.qml": 'import QtQuick\n\nLoader {\n    source: "../../clipboard/qml/ClipCard.qml"\n}\n'},
     "check", "dock/qml/Gallery.qml:4: names ../../clipboard/qml/ClipCard.qml, a file of clipboard/ by its path"),
    ("a component made from a sibling's file", {"weather/qml/Map.qml": "import QtQuick\n\nItem {\n    Component.onCompleted: Qt.createComponent('../../clipboard/qml/ClipCard.qml')\n}\n"},
     "check", "weather/qml/Map.qml:4: names ../../clipboard/qml/ClipCard.qml, a file of clipboard/ by its path"),
    ("a folder import of a room above", {"dock/qml/Gallery.qml": 'import QtQuick\nimport "../../clipboard/qml"\n'},
     "check", "dock/qml/Gallery.qml:2: names ../../clipboard/qml, a file of clipboard/ by its path"),
    ("a qrc: folder import", {"dock/qml/Gallery.qml": 'import QtQuick\nimport "qrc:/Quorvelle/Clipboard/qml"\n'},
     "check", "dock/qml/Gallery.qml:2: names qrc:/Quorvelle/Clipboard/qml by its path"),
    ("a path joined from strings", {"dock/qml/Gallery.qml": 'import QtQuick\n\nLoader {\n    property string tile\n    source: Qt.resolvedUrl("../../" + tile)\n}\n'},
     "check", "dock/qml/Gallery.qml:5: joins a path at run time"),
    ("a file name joined from strings", {"dock/qml/Gallery.qml": 'import QtQuick\n\nLoader {\n    property string kind\n    source: kind + ".qml"\n}\n'},
     "check", "dock/qml/Gallery.qml:5: joins a path at run time"),
    ("a JavaScript file joins a path", {"dock/qml/gallery.js": '.pragma library\nfunction view(name) { return "../" + name; }\n'},
     "check", "dock/qml/gallery.js:2: joins a path at run time"),
    # The C++ that makes views.
    ("a QML type named inside a C++ string", {"dock/Gallery.cpp": 'void make()\n{\n    component.setData("import Quorvelle\\nClipCard {}\\n", QUrl());\n}\n'},
     "check", "dock/Gallery.cpp:3: writes QML that imports a module"),
    ("a room above's module named by a C++ string", {"dock/Gallery.cpp": 'void make()\n{\n    component.setData("import Quorvelle.Clipboard\\nClipCard {}\\n", QUrl());\n}\n'},
     "check", "dock/Gallery.cpp:3: writes QML that imports a module"),
    ("a C++ string names a module's file", {"dock/Gallery.cpp": 'void make()\n{\n    component.loadUrl(QUrl("qrc:/Quorvelle/Clipboard/qml/ClipCard.qml"));\n}\n'},
     "check", "dock/Gallery.cpp:3: names qrc:/Quorvelle/Clipboard/qml/ClipCard.qml by its path"),
    ("a view made from a room above's module", {"dock/Gallery.cpp": 'void make()\n{\n    ModuleView { "Quorvelle.Clipboard", "ClipCard" }.load(component);\n}\n'},
     "check", "dock/Gallery.cpp:3: makes a view of Quorvelle.Clipboard, but clipboard/ is above dock/"),
    ("tiles declared in a sibling's module", {"weather/WeatherTiles.cpp": 'void declare()\n{\n    TileViews::declare("Quorvelle.Clipboard", {\n        {"forecast", "ClipCard", "weather"},\n    });\n}\n'},
     "check", "weather/WeatherTiles.cpp:3: declares tiles of Quorvelle.Clipboard, but clipboard/ and weather/ are siblings"),
    ("a tile declared with a sibling's model, by a constant", {"weather/WeatherTiles.cpp": 'constexpr const char* models = "weather clipboard?";\nvoid declare()\n{\n    TileViews::declare("Quorvelle.Weather", {\n        {"forecast", "TileForecast", models},\n    });\n}\n'},
     "check", "weather/WeatherTiles.cpp:5: declares forecast's model clipboard of clipboard/, but clipboard/ and weather/ are siblings"),
    ("a settings pane declared with a sibling's model", {"weather/WeatherTiles.cpp": 'void declare()\n{\n    TileViews::declare("Quorvelle.Weather", {{"forecast", "TileForecast", "",\n                        "ForecastPanel", "weather clipboard"}});\n}\n'},
     "check", "weather/WeatherTiles.cpp:3: declares forecast's model clipboard of clipboard/, but clipboard/ and weather/ are siblings"),
    # A tile reading another room's model through the widget context.
    ("a tile reads a sibling's model through the context", {"weather/qml/TileForecast.qml": "import QtQuick\n\nItem {\n    readonly property var clips: host.context.clipboard\n}\n"},
     "check", "weather/qml/TileForecast.qml:4: reads the widget context's model clipboard of clipboard/, but clipboard/ and weather/ are siblings"),
]


class LayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        self.assertEqual(run_check(TREE), (0, ""))
        for relative in ("shell/Popovers.cpp", "clipboard/Clips.cpp", "clipboard/ClipGlyph.cpp", "dock/Dock.cpp",
                         "weather/Forecast.cpp", "platform/linux/X11Screen.cpp", "PellandrineCore/store/Json.cpp"):
            with self.subTest(relative):
                self.assertEqual(run_compiler(TREE, relative)[0], 0, run_compiler(TREE, relative)[1])
        for room in ROOMS:
            with self.subTest(room):
                self.assertEqual(run_cmake(TREE, room)[0], 0, run_cmake(TREE, room)[1])
        if qmllint():
            for relative in ("clipboard/qml/Shelf.qml", "weather/qml/ForecastPanel.qml", "dock/qml/Tile.qml"):
                with self.subTest(relative):
                    self.assertNotIn("was not found", run_type_loader(TREE, relative))

    def test_each_planted_fault_is_caught(self):
        for what, planted, caught_by, expected in CASES:
            with self.subTest(f"{what} ({caught_by})"):
                files = {path: text for path, text in planted.items() if isinstance(text, str)}
                links = [(path, text[1]) for path, text in planted.items() if not isinstance(text, str)]
                tree = {**TREE, **files}
                path = next(iter(planted))
                if caught_by == "check":
                    code, output = run_check(tree, links=links)
                    self.assertEqual(code, 1, output)
                    self.assertIn(expected, output)
                    self.assertEqual(len([line for line in output.splitlines() if line.startswith(path)]), 1, output)
                elif caught_by == "cmake":
                    code, output = run_cmake(tree, room_of(path))
                    self.assertNotEqual(code, 0, output)
                    self.assertIn(expected, output)
                elif caught_by == "compiler":
                    code, output = run_compiler(tree, path)
                    self.assertNotEqual(code, 0, output)
                    self.assertIn(expected, output)
                elif caught_by == "type loader":
                    if not qmllint():
                        self.skipTest("Qt's QML linter is not installed")
                    self.assertIn(expected, run_type_loader(tree, path))
                else:
                    self.fail(f"nothing named {caught_by} catches faults")

    def test_a_room_not_in_the_layers_file_fails(self):
        planted = {**TREE, "maps/CMakeLists.txt": "quorvelle_room(DEPENDS time)\n", "maps/Map.cpp": '#include "time/Clock.h"\n'}
        code, output = run_check(planted)
        self.assertEqual(code, 1)
        self.assertIn("room maps/ is not in the layers file", output)
        code, output = run_cmake(planted, "maps")
        self.assertNotEqual(code, 0)
        self.assertIn("The room maps is on no line", output)


if __name__ == "__main__":
    unittest.main()
