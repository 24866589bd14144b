#!/usr/bin/env python3
# usage: own-timers.py <folder of the application>
# A model waits and repeats through the platform's Scheduler, whose stand-in its tests move; a timer
# of its own runs on the wall clock, which those tests never move, so what it times goes untested
# or makes the tests sleep. This fails, naming file:line, on every C++ file below the folder that
# names one of Qt's timers in any spelling (QTimer, a member, a pointer or QTimer::singleShot;
# QBasicTimer; QChronoTimer; QObject's startTimer, killTimer and timerEvent, and QTimerEvent), but
# for the platform layer, where the Scheduler itself and the services' own time-outs live, and the
# files named below with why. Comments and string literals count for nothing. It first checks
# itself on planted files.
import os
import pathlib
import re
import sys
import tempfile

TIMER = re.compile(r"\b(QTimer|QBasicTimer|QChronoTimer|QTimerEvent|startTimer|killTimer|timerEvent)\b")
SOURCE_SUFFIXES = (".h", ".cpp")
# The platform layer: each service's Linux side keeps its own deadlines, and MainLoopScheduler is
# the Scheduler the models wait through.
PLATFORM = "platform"
# Files outside the platform layer that own a timer, with why: none of them is a model; each times
# a window, a view's making or drawing, or a connection, none of which a model's test steps.
ALLOWED = {
    # Finishes or pauses an animation on the loop's next turn, once Qt Quick has started it.
    "dock/AnimationGate.cpp",
    # Lets a dropped tile glide into its slot once the bar has drawn the move.
    "dock/DockViewState.cpp",
    # A panel's loss of the keyboard counts only when no gain follows within a moment (X11 reports
    # them out of order).
    "dock/FloatingPanel.h",
    "dock/FloatingPanel.cpp",
    # The engine's incubation, made a few milliseconds at a time whenever the loop comes round.
    "dock/ViewItem.h",
    "dock/ViewItem.cpp",
    # The animation player's frames, drawn only while its view is shown.
    "dock/kit/AnimationPlayer.h",
    "dock/kit/AnimationPlayer.cpp",
    # Hands memory back once a field has laid a long paste out.
    "dock/kit/PasteGuard.cpp",
    # Places the keyboard after a window's own handlers of its activation.
    "dock/kit/WindowFocus.cpp",
    # Drops a connection to the single-instance socket that sends no whole message in time.
    "shell/SingleInstance.cpp",
}


def blank_out(source):
    """The source with comments and string and character literals turned into spaces, line breaks
    kept, so names inside them count for nothing and offsets still give the line. A quote after a
    digit is a digit separator (1'000), not a character literal. C++'s literals, where
    paste-guard.py blanks QML's (JavaScript's quotes and template strings): alike, but not the
    same language."""
    out = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            end = n if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif (raw := re.match(r'R"([^()\\\s]{0,16})\(', source[i:])) and (i == 0 or not source[i - 1].isalnum()):
            close = ")" + raw.group(1) + '"'
            end = source.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
        elif c == '"' or (c == "'" and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_"))):
            end = i + 1
            while end < n and source[end] != c and source[end] != "\n":
                end += 2 if source[end] == "\\" else 1
            end = min(end + 1, n)
        else:
            out.append(c)
            i += 1
            continue
        out.append(re.sub(r"[^\n]", " ", source[i:end]))
        i = end
    return "".join(out)


def timers_in(source):
    """(line, name) of each timer the source names."""
    code = blank_out(source)
    return [(code.count("\n", 0, m.start()) + 1, m.group(1)) for m in TIMER.finditer(code)]


def faults(root):
    found = []
    for path in sorted(pathlib.Path(root).rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative.startswith(PLATFORM + "/") or relative in ALLOWED:
            continue
        for line, name in timers_in(path.read_text(encoding="utf-8", errors="replace")):
            found.append(f"{relative}:{line}: {name}: a timer of its own; wait through the Scheduler")
    return found


# (what, source, the names found): each planted spelling is found, and only real code counts.
PLANTED = [
    ("a member", "class Poll : public QObject {\n    QTimer m_poll;\n};\n", [(2, "QTimer")]),
    ("a pointer", "Poll::Poll()\n    : m_poll(new QTimer(this))\n{\n}\n", [(2, "QTimer")]),
    ("an alias", "using Tick = QTimer;\n", [(1, "QTimer")]),
    ("a single shot", "void Poll::later()\n{\n    QTimer::singleShot(1000, this, [] {});\n}\n", [(3, "QTimer")]),
    ("a basic timer", "QBasicTimer m_tick;\n", [(1, "QBasicTimer")]),
    ("a chrono timer", "QChronoTimer m_tick{1s};\n", [(1, "QChronoTimer")]),
    ("QObject's own timer", "    m_id = startTimer(1000);\n    killTimer(m_id);\n",
     [(1, "startTimer"), (2, "killTimer")]),
    ("its event", "    void timerEvent(QTimerEvent* event) override;\n", [(1, "timerEvent"), (1, "QTimerEvent")]),
    ("an include", "#include <QtCore/QTimer>\n", [(1, "QTimer")]),
    ("after a digit separator", "constexpr int kMany = 1'000;\nQTimer m_poll;\n", [(2, "QTimer")]),
    ("after a string", 'auto s = "a \\"quoted\\" QTimer";\nQTimer m_poll;\n', [(2, "QTimer")]),
    ("comments and strings", "// a QTimer would run on the wall clock\n/* QBasicTimer */\n"
     'auto s = "QTimer::singleShot"; auto c = \'"\'; auto r = R"x(startTimer)x";\n', []),
    ("the Scheduler and other clocks", "m_scheduler.timer(2s, [] {});\nQElapsedTimer took;\n"
     "QDeadlineTimer deadline;\nm_refreshTimer.stop();\n", []),
]


def check_itself():
    failed = []
    for what, source, expected in PLANTED:
        if timers_in(source) != expected:
            failed.append(f"{what}: found {timers_in(source)}, not {expected}")
    # The tree's walk: a room's file fails; the platform layer and an allowed file pass.
    with tempfile.TemporaryDirectory() as root:
        for relative in ("clipboard/ClipboardWatcher.cpp", "platform/linux/MainLoopScheduler.cpp",
                         "shell/SingleInstance.cpp"):
            (pathlib.Path(root) / relative).parent.mkdir(parents=True, exist_ok=True)
            (pathlib.Path(root) / relative).write_text("\n\nQTimer m_poll;\n")
        found = faults(root)
        if found != ["clipboard/ClipboardWatcher.cpp:3: QTimer: a timer of its own; wait through the Scheduler"]:
            failed.append(f"the tree's walk found {found}")
    return failed


def main(argv):
    if len(argv) != 2:
        print("usage: own-timers.py <folder of the application>", file=sys.stderr)
        return 2
    failed = check_itself()
    if failed:
        print("FAIL: the check misses what it was planted with:", *failed, sep="\n  ", file=sys.stderr)
        return 1
    stale = sorted(name for name in ALLOWED if not os.path.isfile(os.path.join(argv[1], name)))
    if stale:
        print("FAIL: allowed files that are not there:", *stale, sep="\n  ", file=sys.stderr)
        return 1
    found = faults(argv[1])
    if found:
        print("FAIL: timers outside the Scheduler:", *found, sep="\n  ", file=sys.stderr)
        return 1
    print(f"no timer of its own outside the platform layer and the {len(ALLOWED)} files named")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
