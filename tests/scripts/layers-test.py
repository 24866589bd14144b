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
time
platform
"""

# A clean tree: each room includes its own headers and those below it, by path from the root and
# by bare name beside the includer.
TREE = {
    "main.cpp": '#include "shell/App.h"\n',
    "shell/App.h": '#include "clipboard/Clips.h"\n#include "weather/Forecast.h"\n',
    "clipboard/Clips.h": '#include "dock/Bar.h"\n#include "time/Clock.h"\n',
    "clipboard/Clips.cpp": '#include "Clips.h"\n#include <PellandrineCore/clipboard/Clip.h>\n',
    "weather/Forecast.h": '#include "time/Clock.h"\n',
    "dock/Bar.h": '#include "platform/Screen.h"\n',
    "time/Clock.h": "#pragma once\n",
    "platform/Screen.h": "#pragma once\n",
    "clipboard/qml/Shelf.qml": 'import QtQuick\nimport "../../dock/qml"\n\nTile {\n    Gauge.level: 1\n}\n',
    "clipboard/qml/ClipCard.qml": "import QtQuick\n\nItem {}\n",
    "dock/qml/Tile.qml": "import QtQuick\n// A Shelf is not used here: comments and \"Shelf\" texts name nothing.\nItem {\n"
                         "    property string label: 'ClipCard'\n    property var gauge: Gauge\n}\n",
    "dock/Gauge.h": "class Gauge : public QObject\n{\n    Q_OBJECT\n    QML_ELEMENT\n};\n",
    "weather/Forecast.cpp": '#include <time/Clock.h>\n#include <vector>\n',
    "weather/Radar.h": "struct RadarPage final : QObject\n{\n    QML_NAMED_ELEMENT(Radar)\n};\n",
}


def run_check(tree, layers=LAYERS):
    with tempfile.TemporaryDirectory() as root:
        for relative, text in tree.items():
            path = os.path.join(root, "app", relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)
        layers_path = os.path.join(root, "LAYERS")
        with open(layers_path, "w", encoding="utf-8") as file:
            file.write(layers)
        result = subprocess.run([sys.executable, CHECK, layers_path, os.path.join(root, "app")],
                                capture_output=True, text=True)
        # The output names the files inside the temporary folder; the cases compare what follows it.
        return result.returncode, result.stdout.replace(os.path.join(root, "app") + "/", "")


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
        ]
        for what, planted, text, expected in cases:
            with self.subTest(what):
                code, output = run_check({**TREE, planted: text})
                self.assertEqual(code, 1)
                self.assertIn(expected, output)
                self.assertEqual(len([line for line in output.splitlines() if re.search(r": (includes|uses) ", line)]), 1,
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
