#!/usr/bin/env python3
"""The rooms' order check run on small trees: each case plants one include and expects the check
to fail naming the file and line, or to pass where the include is allowed."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers.py")

LAYERS = """\
# top first
shell
clipboard weather
dock
dock/kit
time
platform
"""

# A clean tree: each room includes its own headers and those below it, by path from the root and
# by bare name beside the includer.
TREE = {
    "main.cpp": '#include "shell/App.h"\n#include "Version.h"\n',
    "Version.h": "#pragma once\n",
    "shell/App.h": '#include "clipboard/Clips.h"\n#include "weather/Forecast.h"\n',
    "clipboard/Clips.h": '#include "dock/Bar.h"\n#include "time/Clock.h"\n\nclass Clips : public QObject {\n};\n',
    "clipboard/Clips.cpp": '#include "Clips.h"\n#include <PellandrineCore/clipboard/Clip.h>\n',
    "weather/Forecast.h": '#include "time/Clock.h"\n\nclass Forecast : public QObject {\n};\n',
    "dock/Bar.h": '#include "platform/Screen.h"\n',
    "time/Clock.h": "#pragma once\n",
    "platform/Screen.h": "#pragma once\n",
    "clipboard/qml/Shelf.qml": 'import QtQuick\nimport "../../dock/qml"\n\nTile {\n    Gauge.level: 1\n}\n',
    "clipboard/qml/ClipCard.qml": "import QtQuick\n\nItem {}\n",
    "dock/qml/Tile.qml": "import QtQuick\n// A Shelf is not used here: comments and \"Shelf\" texts name nothing.\nItem {\n"
                         "    property string label: 'ClipCard'\n    property var gauge: Gauge\n}\n",
    "dock/Gauge.h": "class Gauge : public QObject\n{\n    Q_OBJECT\n    QML_ELEMENT\n};\n",
    # A nested room below its folder's: the bar and the features use the kit, in any spelling.
    "dock/Dock.cpp": '#include "kit/Glyph.h"\n#include <dock/kit/Glyph.h>\n#include "../dock/kit/Glyph.h"\n',
    "dock/qml/Dial.qml": "import QtQuick\nimport Quorvelle as Q\n\nKitButton {\n    Q.KitButton {}\n}\n",
    "dock/kit/Glyph.h": '#include "platform/Screen.h"\n\nclass Glyph : public QObject\n{\n    QML_ELEMENT\n};\n',
    "dock/kit/Glyph.cpp": '#include "Glyph.h"\n#include "time/Clock.h"\n',
    "dock/kit/qml/KitButton.qml": 'import QtQuick\n\nItem {\n    Loader { source: "Halo.qml" }\n    property Glyph glyph\n}\n',
    "dock/kit/qml/Halo.qml": "import QtQuick\n\nItem {}\n",
    "clipboard/ClipGlyph.cpp": '#include "dock/kit/Glyph.h"\n',
    "weather/Forecast.cpp": '#include <time/Clock.h>\n#include <vector>\n',
    "weather/Radar.h": "struct RadarPage final : QObject\n{\n    QML_NAMED_ELEMENT(Radar)\n};\n",
    "weather/qml/TileForecast.qml": "import QtQuick\n\nItem {}\n",
    # A path in a string may name the room's own files, and a qualified import its own or lower types.
    "weather/qml/ForecastPanel.qml": 'import QtQuick\nimport Quorvelle as Q\n\nQ.Tile {\n'
                                     '    Loader { source: "TileForecast.qml" }\n'
                                     '    property var c: Qt.createComponent("qrc:/Quorvelle/weather/qml/TileForecast.qml")\n'
                                     '    property url icon: "image://appicon/" + "x.qml"\n}\n',
    # A room's tiles: its own views, and the widget context's models of its own room or lower ones.
    "weather/WeatherTiles.cpp": '#include "dock/TileViews.h"\n\nconstexpr const char* forecastModels = "weather clock?";\n'
                                'void declare()\n{\n    TileViews::declare({\n'
                                '        {"forecast", "weather/qml/TileForecast.qml", forecastModels},\n'
                                '        {"radar", "weather/qml/TileForecast.qml", "weather", "weather/qml/ForecastPanel.qml", "weather"},\n'
                                '    });\n}\n',
    "dock/TileViews.h": "struct TileDeclaration;\n",
    "dock/TileContext.h": "class TileContext : public QObject {\n};\n",
    "time/WorldClock.h": "class WorldClock : public QObject {\n};\n",
    "shell/WidgetContext.h": '#include "dock/TileContext.h"\n\nclass WidgetContext : public TileContext {\n'
                             '    Q_PROPERTY(quorvelle::Forecast* weather READ weather CONSTANT)\n'
                             '    Q_PROPERTY(quorvelle::Clips* clipboard READ clipboard CONSTANT)\n'
                             '    Q_PROPERTY(quorvelle::WorldClock* clock READ clock CONSTANT)\n};\n',
    # The core library names its own headers from the folder above it, and the application names
    # them the same way.
    "PellandrineCore/store/Json.h": "#pragma once\n",
    "PellandrineCore/store/Json.cpp": '#include "Json.h"\n#include <PellandrineCore/time/Day.h>\n#include "../time/Day.h"\n',
    "PellandrineCore/time/Day.h": '#include "PellandrineCore/store/Json.h"\n#include <QtCore/QDate>\n',
}


def run_check(tree, layers=LAYERS):
    with tempfile.TemporaryDirectory() as root:
        for relative, text in tree.items():
            inside = relative if relative.startswith("PellandrineCore/") else os.path.join("Quorvelle", relative)
            path = os.path.join(root, inside)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)
        layers_path = os.path.join(root, "LAYERS")
        with open(layers_path, "w", encoding="utf-8") as file:
            file.write(layers)
        result = subprocess.run([sys.executable, CHECK, layers_path, os.path.join(root, "Quorvelle"),
                                 os.path.join(root, "PellandrineCore")],
                                capture_output=True, text=True)
        # The output names the files inside the temporary folder; the cases compare what follows it.
        return result.returncode, (result.stdout.replace(os.path.join(root, "Quorvelle") + "/", "")
                                   .replace(root + "/", ""))


class LayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, output = run_check(TREE)
        self.assertEqual((code, output), (0, ""))

    def test_planted_include_fails_naming_file_and_line(self):
        cases = [
            # (what is planted, file, its text, the line expected in the output)
            ("a room includes the room above it", "dock/Bar.cpp",
             '#include "Bar.h"\n\n#include "shell/App.h"\n',
             "dock/Bar.cpp:3: includes shell/App.h, but shell/ is above dock/"),
            ("a feature includes its sibling", "weather/Forecast.cpp",
             '#include "clipboard/Clips.h"\n',
             "weather/Forecast.cpp:1: includes clipboard/Clips.h, but clipboard/ and weather/ are siblings"),
            # A bare name only another folder holds: the build has no room's folder on its include
            # path, whether that room is above, a sibling, below or the includer's own.
            ("a bare name of a room above", "platform/Screen.cpp",
             '#include "Screen.h"\n#include "Bar.h"\n',
             "platform/Screen.cpp:2: includes Bar.h by a bare name that only another folder holds;"
             " name it from its room: dock/Bar.h"),
            ("a bare name of a room below", "clipboard/Clips.cpp",
             '#include "Clips.h"\n#include "Clock.h"\n',
             "clipboard/Clips.cpp:2: includes Clock.h by a bare name that only another folder holds;"
             " name it from its room: time/Clock.h"),
            ("a bare name of the room's other folder", "platform/linux/X11Screen.cpp",
             '#include "Screen.h"\n',
             "platform/linux/X11Screen.cpp:1: includes Screen.h by a bare name that only another folder holds;"
             " name it from its room: platform/Screen.h"),
            ("a path that climbs out of its folder", "time/Clock.cpp",
             '  #  include "../weather/Forecast.h"\n',
             "time/Clock.cpp:1: includes weather/Forecast.h, but weather/ is above time/"),
            ("the platform's implementations are its room too", "platform/linux/X11Screen.cpp",
             '#include "dock/Bar.h"\n',
             "platform/linux/X11Screen.cpp:1: includes dock/Bar.h, but dock/ is above platform/"),
            ("an angled path of a room above", "time/Clock.cpp",
             '#include <vector>\n#include <weather/Forecast.h>\n',
             "time/Clock.cpp:2: includes weather/Forecast.h, but weather/ is above time/"),
            ("an angled bare name found in a sibling's folder", "clipboard/Clips.cpp",
             '#include <Radar.h>\n',
             "clipboard/Clips.cpp:1: includes Radar.h by a bare name that only another folder holds;"
             " name it from its room: weather/Radar.h"),
            ("a QML folder import of a room above", "dock/qml/Gallery.qml",
             'import QtQuick\nimport "../../clipboard/qml"\n',
             "dock/qml/Gallery.qml:2: includes clipboard/qml/, but clipboard/ is above dock/"),
            ("a QML file uses a type declared in a QML file of a room above", "dock/qml/Gallery.qml",
             "import QtQuick\n\nColumn {\n    ClipCard {}\n}\n",
             "dock/qml/Gallery.qml:4: uses ClipCard of clipboard/qml/ClipCard.qml, but clipboard/ is above dock/"),
            ("a QML file uses a sibling's C++ type by the name it registers", "clipboard/qml/Clips.qml",
             "import QtQuick\n\nItem {\n    required property Radar radar\n}\n",
             "clipboard/qml/Clips.qml:4: uses Radar of weather/Radar.h, but weather/ and clipboard/ are siblings"),
            # A qualified import reaches every type of the module.
            ("a QML file uses a room above's type through a qualified import", "dock/qml/Gallery.qml",
             "import QtQuick\nimport Quorvelle as Q\n\nColumn {\n    Q.ClipCard {}\n}\n",
             "dock/qml/Gallery.qml:5: uses ClipCard of clipboard/qml/ClipCard.qml, but clipboard/ is above dock/"),
            ("a sibling's type named through a qualifier in a property's type", "weather/qml/Map.qml",
             "import QtQuick\nimport Quorvelle 1.0 as Q\n\nItem {\n    property Q.ClipCard card\n}\n",
             "weather/qml/Map.qml:5: uses ClipCard of clipboard/qml/ClipCard.qml, but clipboard/ and weather/ are siblings"),
            # The kit is a room of its own below the bar's: it reaches neither the bar nor a feature,
            # however the path is spelt, and a room below it does not reach it.
            ("the kit includes the bar", "dock/kit/Glyph.cpp",
             '#include "Glyph.h"\n#include "dock/Bar.h"\n',
             "dock/kit/Glyph.cpp:2: includes dock/Bar.h, but dock/ is above dock/kit/"),
            ("the kit includes the bar beside it", "dock/kit/Glyph.cpp",
             '#include "../Bar.h"\n',
             "dock/kit/Glyph.cpp:1: includes dock/Bar.h, but dock/ is above dock/kit/"),
            ("the kit includes the bar through its own folder", "dock/kit/Glyph.cpp",
             '#include <dock/kit/../Bar.h>\n',
             "dock/kit/Glyph.cpp:1: includes dock/Bar.h, but dock/ is above dock/kit/"),
            ("the kit includes a feature", "dock/kit/Glyph.cpp",
             '#include "clipboard/Clips.h"\n',
             "dock/kit/Glyph.cpp:1: includes clipboard/Clips.h, but clipboard/ is above dock/kit/"),
            ("a room below the kit includes it", "time/Clock.cpp",
             '#include "dock/kit/Glyph.h"\n',
             "time/Clock.cpp:1: includes dock/kit/Glyph.h, but dock/kit/ is above time/"),
            ("a kit QML file uses a bar QML type", "dock/kit/qml/Halo.qml",
             "import QtQuick\n\nTile {}\n",
             "dock/kit/qml/Halo.qml:3: uses Tile of dock/qml/Tile.qml, but dock/ is above dock/kit/"),
            ("a kit QML file uses a bar C++ type through a qualifier", "dock/kit/qml/Halo.qml",
             "import QtQuick\nimport Quorvelle as Q\n\nItem {\n    property var gauge: Q.Gauge\n}\n",
             "dock/kit/qml/Halo.qml:5: uses Gauge of dock/Gauge.h, but dock/ is above dock/kit/"),
            ("a kit QML file loads a bar file", "dock/kit/qml/Halo.qml",
             'import QtQuick\n\nLoader {\n    source: "../../qml/Tile.qml"\n}\n',
             "dock/kit/qml/Halo.qml:4: loads dock/qml/Tile.qml, but dock/ is above dock/kit/"),
            # Paths in strings: a loader's source, a component made from a file, a qrc: folder.
            ("a loader's source names a room above's file", "dock/qml/Gallery.qml",
             'import QtQuick\n\nLoader {\n    source: "../../clipboard/qml/ClipCard.qml"\n}\n',
             "dock/qml/Gallery.qml:4: loads clipboard/qml/ClipCard.qml, but clipboard/ is above dock/"),
            ("a component made from a sibling's file", "weather/qml/Map.qml",
             "import QtQuick\n\nItem {\n    Component.onCompleted: Qt.createComponent('../../clipboard/qml/ClipCard.qml')\n}\n",
             "weather/qml/Map.qml:4: loads clipboard/qml/ClipCard.qml, but clipboard/ and weather/ are siblings"),
            ("a qrc: folder import of a room above", "dock/qml/Gallery.qml",
             'import QtQuick\nimport "qrc:/Quorvelle/clipboard/qml"\n',
             "dock/qml/Gallery.qml:2: includes clipboard/qml/, but clipboard/ is above dock/"),
            # A room's tile declarations.
            ("a tile declared with a sibling's view", "weather/WeatherTiles.cpp",
             'void declare()\n{\n    TileViews::declare({\n        {"forecast", "clipboard/qml/ClipCard.qml", "weather"},\n    });\n}\n',
             "weather/WeatherTiles.cpp:4: declares forecast's view clipboard/qml/ClipCard.qml, but clipboard/ and weather/ are siblings"),
            ("a tile declared with a sibling's model, by a constant", "weather/WeatherTiles.cpp",
             'constexpr const char* models = "weather clipboard?";\nvoid declare()\n{\n    TileViews::declare({\n'
             '        {"forecast", "weather/qml/TileForecast.qml", models},\n    });\n}\n',
             "weather/WeatherTiles.cpp:5: declares forecast's model clipboard of clipboard/Clips.h, but clipboard/ and weather/ are siblings"),
            ("a settings pane declared with a sibling's model", "weather/WeatherTiles.cpp",
             'void declare()\n{\n    TileViews::declare({{"forecast", "weather/qml/TileForecast.qml", "",\n'
             '                        "weather/qml/ForecastPanel.qml", "weather clipboard"}});\n}\n',
             "weather/WeatherTiles.cpp:3: declares forecast's model clipboard of clipboard/Clips.h, but clipboard/ and weather/ are siblings"),
            # Every spelling of an include is normalised before it is judged.
            ("a quoted path from the application's folder", "weather/Forecast.cpp",
             '#include "Quorvelle/time/Clock.h"\n',
             'weather/Forecast.cpp:1: includes "Quorvelle/time/Clock.h" by the application\'s folder'),
            ("an angled path from the application's folder", "weather/Forecast.cpp",
             '#include <./Quorvelle/clipboard/Clips.h>\n',
             "weather/Forecast.cpp:1: includes <./Quorvelle/clipboard/Clips.h> by the application's folder"),
            ("a path from the current folder", "weather/Forecast.cpp",
             '#include "./clipboard/Clips.h"\n',
             "weather/Forecast.cpp:1: includes clipboard/Clips.h, but clipboard/ and weather/ are siblings"),
            ("an angled path through a lower room", "weather/Forecast.cpp",
             '#include <time/../clipboard/Clips.h>\n',
             "weather/Forecast.cpp:1: includes clipboard/Clips.h, but clipboard/ and weather/ are siblings"),
            ("a quoted path through a lower room", "weather/Forecast.cpp",
             '#include "time/../clipboard/Clips.h"\n',
             "weather/Forecast.cpp:1: includes clipboard/Clips.h, but clipboard/ and weather/ are siblings"),
            ("a path that climbs out of the include root", "weather/Forecast.cpp",
             '#include "../PellandrineCore/store/Json.h"\n',
             'weather/Forecast.cpp:1: includes "../PellandrineCore/store/Json.h", which climbs out of its include root'),
            # The files at the top and the core library are checked too.
            ("a room includes the program's entry", "clipboard/Clips.cpp",
             '#include "Clips.h"\n#include "Version.h"\n',
             "clipboard/Clips.cpp:2: includes Version.h, but the files at the top are the program's entry"),
            ("the program's entry includes a bare name of a room", "main.cpp",
             '#include "shell/App.h"\n#include "Clips.h"\n',
             "main.cpp:2: includes Clips.h by a bare name that only another folder holds; name it from its room: clipboard/Clips.h"),
            ("the core library includes the application", "PellandrineCore/store/Json.cpp",
             '#include "Json.h"\n#include "dock/Bar.h"\n',
             "PellandrineCore/store/Json.cpp:2: includes dock/Bar.h, but PellandrineCore/ is below every room"),
            ("the core library climbs to the application", "PellandrineCore/time/Day.h",
             '#include <PellandrineCore/../Quorvelle/time/Clock.h>\n',
             "PellandrineCore/time/Day.h:1: includes <PellandrineCore/../Quorvelle/time/Clock.h> by the application's folder"),
            ("the core library climbs out of its folder", "PellandrineCore/time/Day.h",
             '#include "../../Quorvelle/Version.h"\n',
             'PellandrineCore/time/Day.h:1: includes "../../Quorvelle/Version.h", which climbs out of its include root to Version.h'),
        ]
        for what, planted, text, expected in cases:
            with self.subTest(what):
                code, output = run_check({**TREE, planted: text})
                self.assertEqual(code, 1)
                self.assertIn(expected, output)
                self.assertEqual(len([line for line in output.splitlines() if re.search(r": (includes|uses|loads|declares) ", line)]), 1,
                                 output)

    def test_a_room_not_in_the_layers_file_fails(self):
        code, output = run_check({**TREE, "maps/Map.cpp": '#include "time/Clock.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("room maps/ is not in the layers file", output)

    def test_an_allowed_include_passes_only_for_its_file(self):
        layers = LAYERS + "allow weather/Forecast.cpp -> clipboard/Clips.h: the reason\n"
        planted = {"weather/Forecast.cpp": '#include "clipboard/Clips.h"\n',
                   "weather/Radar.cpp": '#include "clipboard/Clips.h"\n'}
        code, output = run_check({**TREE, **planted}, layers)
        self.assertEqual(code, 1)
        self.assertNotIn("weather/Forecast.cpp", output)
        self.assertIn("weather/Radar.cpp:1: includes clipboard/Clips.h", output)


if __name__ == "__main__":
    unittest.main()
