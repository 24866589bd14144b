#!/usr/bin/python3
# Reads the application's windows the way a screen reader does, over the accessibility bus.
# Called through lib.sh (e2e_read_texts, e2e_wait_text, e2e_click_named, e2e_press_named); run by
# Debian's python, which carries pyatspi.
#
#   a11y.py <pid> texts [window name]   one "role<TAB>name" line per item on the screen that carries
#                                       a name, in the tree's order (windows first, then their items)
#   a11y.py <pid> find <name> [window] [n]   "x y width height" of the first (or n-th) item on the
#                                            screen named so (with "~" in front, whose name matches
#                                            the regular expression after it)
#   a11y.py <pid> press <name> [window] [n]  its default action (a button's press); exit 3 if none
#   a11y.py <pid> press-unseen <name> [window] [n]   the same on an item found also where nothing
#                                            shows (a hidden bar's tiles), as a screen reader can
#                                            reach it: a tree's walk need not stop at what is hidden
#   a11y.py <pid> choose <entry> [seconds]   in the open pop-up menu, walks down the entries with
#                                            the arrow key as a keyboard user does, each read as it
#                                            takes the focus, and chooses the one named so with
#                                            Return; prints the entries met ("menu item<TAB>name")
#   a11y.py <pid> checked <name> [window] [n]  "true" or "false": whether that switch or check is on
#   a11y.py <pid> focused [window]           "role<TAB>name" of the item that has the keyboard
#                                            focus, and "<TAB>text" for a field, with what it
#                                            holds; exit 2 if none has
#   a11y.py <pid> focus-box [window]        "x y width height<TAB>role<TAB>name" of that item: its
#                                            extents on the screen, in the screen's pixels
#   a11y.py <pid> fields [window]            "role<TAB>name<TAB>value" of each field and choice on the
#                                            screen (what is typed into, picked from or slid): a
#                                            field's text, a choice's chosen entry, a slider's level
#   a11y.py <pid> set-value <name> <value> [window]   sets the named slider's level, as a screen
#                                            reader's value change does
#   a11y.py <pid> dimmed [window]           "role<TAB>name" of each control on the screen that
#                                            reports itself disabled, in the tree's order
#   a11y.py <pid> press-dimmed [window]      runs the default action of each of those, as a
#                                            screen reader can, and prints each as "dimmed" does
#   a11y.py <pid> shown <seconds> <ready>    for that long, as items come on the screen or change
#                                            their names, prints each "role<TAB>name" line of them
#                                            and of the named items below them, as a screen reader
#                                            hears of them; for what shows too briefly to be read.
#                                            Makes the file <ready> once the application sends it
#                                            what it hears
#
#   a11y.py <pid> keys <window> <grabber> [tab keys]   walks the window by the keys alone, as a
#                                            keyboard user does: Tab until the keyboard comes back
#                                            round, the arrows in a group of rows, then Shift+Tab
#                                            the other way; prints "round<TAB>role<TAB>name" for each
#                                            control met, and one line for each fault, naming the
#                                            control: "unreached" (offers a press the keys never
#                                            reach), "unnamed" (a control, or a field named by
#                                            nothing or by what it holds), "unseen" (its place on the screen,
#                                            grabbed by `grabber --serve`, looks the same with the
#                                            keyboard on it and off it), "stuck" (Tab went nowhere
#                                            or round a part of the window only); exit 5 when any
#
#   a11y.py serve <requests FIFO>   answers the commands above but "choose" and "shown", one a line:
#                                   "<answer FIFO>\x1f<pid>\x1f<command>\x1f<argument>...", each
#                                   answer being the command's output, then "\x1e" and its exit code
#
# Exit 1 when the application is not on the bus (yet), 2 when no item is named so.
import contextlib
import io
import math
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left the bus while we asked
            continue
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0, unseen=False):
    # Only what is on the screen, and nothing below a hidden item: a screen reader reads the same.
    # The depth bound keeps a cycle a toolkit might report from hanging the test.
    if depth > 80 or not (unseen or showing(node)):
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1, unseen)


def windows(app, title):
    for i in range(app.childCount):
        win = app.getChildAtIndex(i)
        if win is not None and (title is None or win.name == title):
            yield win


def items(app, title, unseen=False):
    for win in windows(app, title):
        yield from walk(win, unseen=unseen)


def named(app, name, title, nth, unseen=False):
    # "~" in front: a name matching the regular expression after it.
    pattern = re.compile(name[1:]) if name.startswith("~") else None
    for node in items(app, title, unseen):
        if (pattern.search(node.name or "") if pattern else node.name == name):
            nth -= 1
            if nth == 0:
                return node
    return None


def dimmed(app, title):
    # A control: something with an action. Disabled: no "enabled" state (Qt reports both enabled
    # and sensitive for a control that is not disabled).
    for node in items(app, title):
        try:
            if node.getState().contains(pyatspi.STATE_ENABLED):
                continue
            action = node.queryAction()
        except Exception:  # no action interface, or the item left the screen meanwhile
            continue
        if action.nActions > 0:
            yield node, action


FIELD_ROLES = {"combo box", "text", "entry", "password text", "spin button", "slider"}


def field_line(node):
    # A field or a choice, with the value it holds; None for anything else (a static text reads as
    # "label"; a field is text that can be edited).
    try:
        role = node.getRoleName()
        if role not in FIELD_ROLES:
            return None
        state = node.getState()
        if role == "text" and not state.contains(pyatspi.STATE_EDITABLE):
            return None
        if role in ("slider", "spin button"):
            value = str(node.queryValue().currentValue)
        elif role == "combo box":
            value = node.description or ""
        else:
            try:
                value = node.queryText().getText(0, -1)
            except NotImplementedError:
                value = ""
        name = node.name or ""
    except Exception:
        return None
    return f"{role}\t{' '.join(name.split())}\t{' '.join(value.split())}"


def choose(pid, entry, seconds):
    # A pop-up menu is no child of the application in the tree (Qt lists no pop-up window there):
    # a screen reader meets its entries as they take the focus, and so does this.
    state = {"result": 2, "presses": 0, "answered": True, "pressed_at": 0.0}
    began = time.monotonic()

    def log(what):
        # On stderr, which the walks keep in their accessibility log and show when they fail: the
        # order of keys and answers is what tells a slow menu from a key gone astray.
        print(f"choose {entry!r}: +{time.monotonic() - began:.2f} s {what}", file=sys.stderr, flush=True)

    def press(key):
        log(key)
        subprocess.run(["xdotool", "key", key], check=False)

    def press_down():
        if state["presses"] >= 20:
            log("gave up after 20 presses")
            pyatspi.Registry.stop()
            return
        state["presses"] += 1
        state["answered"] = False
        state["pressed_at"] = time.monotonic()
        press("Down")

    def unanswered():
        # The menu took no key yet (it was still opening): press again. Only a press that had a
        # whole period to be answered counts as lost: one made just before this tick may still be
        # on its way, and a second press would carry the focus past the entry before Return.
        if not state["answered"] and time.monotonic() - state["pressed_at"] >= 1.4:
            press_down()
        return True

    def focused(event):
        if not event.detail1:
            return
        node = event.source
        try:
            if node.get_process_id() != pid or node.getRoleName() != "menu item":
                return
            name = node.name
        except Exception:
            return
        print(f"menu item\t{name}", flush=True)
        log(f"focus on {name!r}")
        state["answered"] = True
        if name != entry:
            GLib.idle_add(lambda: press_down() and False)
            return
        if "chosen" in state:
            return
        state["chosen"] = node
        press("Return")
        GLib.timeout_add(1000, closed)

    def closed():
        # A menu that opens under the pointer can give the entry there the focus before it holds
        # the keyboard, and a Return pressed then goes elsewhere: the menu stays open on its entry.
        # Once the application has answered twice since (it has taken the key by then, if it got
        # it), a menu still showing the entry is given Return again.
        await_answer(pid, began + seconds)
        await_answer(pid, began + seconds)
        if not showing(state["chosen"]):
            log("the menu closed")
            state["result"] = 0
            pyatspi.Registry.stop()
            return False
        log("the menu is still open")
        press("Return")
        return True

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    # The application tells of the focus only once it knows someone listens (see shown). A menu of
    # one entry gives it the focus at the first key and never again, so a key pressed before the
    # application knew would leave nothing to hear however often it is pressed again.
    if not await_answer(pid, began + seconds):
        log("the application did not answer")
        return 2
    log("listening")
    GLib.timeout_add(300, lambda: press_down() and False)
    GLib.timeout_add(1500, unanswered)
    GLib.timeout_add(int(max(seconds - (time.monotonic() - began), 1) * 1000),
                     lambda: log("out of time") or pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    return state["result"]


# The keyboard's walk of one window (the "keys" command).
# Rows of a group the arrows move through (a list's rows); the walk tries the arrows from these.
GROUP_ROLES = {"list item", "tree item", "table cell"}


GROUP_PARENTS = {"list", "list box", "tree", "table", "tree table"}


def in_group(node):
    # A row of a group: a list's row, or any control whose parent is a list.
    try:
        return node.getRoleName() in GROUP_ROLES or node.parent.getRoleName() in GROUP_PARENTS
    except Exception:
        return False


def press_actions(node):
    # The actions of a control a click works: Qt offers "Press" for a button and "Toggle" for a
    # switch or a check; "SetFocus" alone is no control.
    try:
        action = node.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
    except Exception:
        return []
    return [n for n in names if n in ("press", "toggle", "click", "activate")]


def path_of(node):
    try:
        return node.path
    except Exception:
        return None


def line_of(node):
    try:
        return f"{node.getRoleName()}\t{' '.join((node.name or '').split())}"
    except Exception:
        return "?\t?"


def is_gone(node):
    try:
        state = node.getState()
        return state.contains(pyatspi.STATE_DEFUNCT)
    except Exception:
        return True


def is_focused(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def focused_in(app, title):
    # The control with the keyboard, as a screen reader hears it: the innermost of the focused
    # items. Qt says "focused" of every group around it that keeps a focus of its own (a sheet
    # over the window reads as a focused dialog while its button has the keyboard).
    for node in items(app, title):
        if is_focused(node):
            inner = node
            for below in walk(node):
                if is_focused(below):
                    inner = below
            return inner
    return None


def keys_walk(pid, title, grabber, tab_keys):
    app = application(pid)
    if app is None:
        return 1
    controls = {}
    # A modal question over the window (a dialog) is all the keys reach while it shows.
    scope = list(items(app, title))
    for node in scope:
        try:
            if node.getRoleName() in ("dialog", "alert"):
                scope = list(walk(node))
                break
        except Exception:
            continue
    for node in scope:
        try:
            state = node.getState()
            if not state.contains(pyatspi.STATE_ENABLED) or not press_actions(node):
                continue
        except Exception:
            continue
        path = path_of(node)
        if path:
            controls[path] = node
    # Every field and choice is named, and not by what it holds.
    faults = []
    for node in items(app, title):
        line = field_line(node)
        if line:
            role, name, value = line.split("\t")
            if not name or name == value:
                faults.append(f"unnamed\t{role}\t{name or value}")
    grab = subprocess.Popen([grabber, "--serve"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            text=True, bufsize=1)

    def ask(line):
        grab.stdin.write(line + "\n")
        grab.stdin.flush()
        return grab.stdout.readline().strip()

    def box(node):
        try:
            b = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            return None
        # The ring goes 3 points around the box, 2 thick.
        return (b.x - 5, b.y - 5, b.width + 10, b.height + 10) if b.width > 0 and b.height > 0 else None

    # Each control's place as it looks before the walk, the keyboard elsewhere (the one that has it
    # at the start is looked at once the keyboard left it).
    start = focused_in(app, title)
    # Whether the first pictures show the start with the keyboard on it.
    start_held_focused = start is not None
    held = {}
    for n, (path, node) in enumerate(controls.items()):
        b = box(node)
        if b:
            ask(f"hold c{n} {b[0]} {b[1]} {b[2]} {b[3]}")
            held[path] = f"c{n}"
    shows_focus = set()

    def looks_focused(path, seconds):
        # A ring drawn a frame or two after the focus moved: looked at until it shows.
        key = held.get(path)
        if key is None:
            return True
        deadline = time.monotonic() + seconds
        while True:
            if int(ask(f"differs {key}") or "0") > 0:
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)

    def press(key):
        subprocess.run(["xdotool", "key", key], check=False)

    def moved_from(path, seconds):
        deadline = time.monotonic() + seconds
        while True:
            node = focused_in(app, title)
            if node is not None and path_of(node) != path:
                return node
            if time.monotonic() > deadline:
                return None
            time.sleep(0.1)

    reached = []

    def meet(node, how):
        path = path_of(node)
        if path in reached:
            return
        reached.append(path)
        print(f"{how}\t{line_of(node)}", flush=True)
        if not (node.name or "").strip():
            faults.append(f"unnamed\t{line_of(node)}")
        if (path != start_path or not start_held_focused) and path in held:
            if looks_focused(path, 3):
                shows_focus.add(path)

    if start is None:
        press(tab_keys[0])
        start = moved_from(None, 10)
        if start is None:
            faults.append("stuck\tTab gave no control the keyboard")
    start_path = path_of(start) if start is not None else None
    if start is not None:
        meet(start, "round")
        node = start
        for _ in range(300):
            here = path_of(node)
            if in_group(node):
                # Along the group's rows, as far as they go (down a column, or right along a row);
                # Tab then leaves the group.
                for arrow in ("Down", "Right"):
                    for _ in range(100):
                        press(arrow)
                        row = moved_from(here, 1.5)
                        if row is None or path_of(row) in reached:
                            break
                        meet(row, "arrows")
                        node, here = row, path_of(row)
            press(tab_keys[0])
            following = moved_from(here, 10)
            if following is None:
                if len(controls) > 1:
                    faults.append(f"stuck\t{tab_keys[0]} went nowhere from {line_of(node)}")
                break
            node = following
            if path_of(node) == start_path:
                break
            if path_of(node) in reached:
                faults.append(f"stuck\t{tab_keys[0]} goes round a part of the window, back to {line_of(node)}")
                break
            meet(node, "round")
        # Shift+Tab from where the round ended goes back the same way; the start's own sign is
        # looked at once the keyboard left it (it had the keyboard in its first picture).
        back = focused_in(app, title)
        for _ in range(300):
            if back is None:
                break
            press(tab_keys[1])
            previous = moved_from(path_of(back), 10)
            if previous is None:
                if len(controls) > 1:
                    faults.append(f"stuck\t{tab_keys[1]} went nowhere from {line_of(back)}")
                break
            if start_path in held and start_path not in shows_focus and path_of(previous) != start_path:
                if looks_focused(start_path, 3):
                    shows_focus.add(start_path)
            if path_of(previous) not in reached:
                meet(previous, "back")
            back = previous
            if path_of(back) == start_path:
                break
    # A window of one control keeps the keyboard on it: there is no other state to compare with.
    if len(reached) == 1 and start_path in held:
        shows_focus.add(start_path)
    for path, node in controls.items():
        if path not in reached:
            # A control that left the tree during the round (a tile drawing its state afresh)
            # is no longer there for anyone to reach.
            if is_gone(node):
                continue
            faults.append(f"unreached\t{line_of(node)}")
        elif path in held and path not in shows_focus:
            faults.append(f"unseen\t{line_of(node)}")
    grab.stdin.close()
    grab.wait()
    for fault in faults:
        print(fault, flush=True)
    return 5 if faults else 0


def answers(pid):
    app = application(pid)
    try:
        return app is not None and app.getAttributes() is not None
    except Exception:  # not on the bus yet, or too busy to answer in time
        return False


def await_answer(pid, deadline=math.inf):
    # Asked again until the application answers, or until the deadline (time.monotonic()) passed.
    while not answers(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.2)
    return True


def shown(pid, seconds, ready):
    # The events arrive in order however slow this reader is. The item an event is about is taken
    # as the event says (on the screen then, though it may be gone again when the event is taken);
    # the items below it only when on the screen, as a hidden card's texts are no news.
    def heard(event):
        appeared = event.type.startswith("object:state-changed")
        if appeared and not event.detail1:
            return
        node = event.source
        try:
            if node.get_process_id() != pid or (not appeared and not showing(node)):
                return
            for item in [node, *(child for child in walk(node) if child != node)]:
                name = item.name
                if name:
                    print(f"{item.getRoleName()}\t{' '.join(name.split())}", flush=True)
        except Exception:
            return

    # The application sends these events only once it has heard from the registry that someone
    # listens. Before it is on the bus it may ask the registry for the listeners before it listens
    # for news of more, and one registered in between would never be heard of; once it is on the
    # bus it listens. The registry tells it before it answers the registering, and the application
    # takes what reaches it in order: once it has answered a call made after that, it sends them.
    await_answer(pid)
    for kind in ("object:state-changed:showing", "object:state-changed:visible",
                 "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(heard, kind)
    await_answer(pid)
    open(ready, "w").close()
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    return 0


def serve(path):
    # Opened for reading and writing, so the FIFO never reads as ended between two askers. No main
    # loop runs here, so the accessibility library caches nothing: each answer reads the screen as
    # it is now.
    requests = os.fdopen(os.open(path, os.O_RDWR), "r", encoding="utf-8")
    for line in requests:
        answer, pid, command, *args = line.rstrip("\n").split("\x1f")
        if command in ("choose", "shown", "keys"):
            text, status = "", 64
        else:
            text, status = answered(int(pid), command, args)
        reply(answer, text + f"\x1e{status}")


def answered(pid, command, args):
    # A walk that failed half way (the application left the bus, or was too busy to answer one item
    # in time) answers nothing: a partial list of what is on the screen would read as the whole, and
    # a wait for one text would take it while another it checks next is missing.
    out = io.StringIO()
    try:
        with contextlib.redirect_stdout(out):
            status = run(pid, command, args)
    except Exception as error:
        print(f"a11y.py: {command}: {error!r}", file=sys.stderr, flush=True)
        return "", 1
    return out.getvalue(), status


def reply(path, text):
    # The asker holds its FIFO open from before it asked; one that is gone (it gave up waiting)
    # is not waited for. The name goes once opened, and a NUL ends the answer: the asker holds the
    # FIFO for writing too, so it would never read an end.
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    except OSError:
        return
    finally:
        with contextlib.suppress(OSError):
            os.unlink(path)
    os.set_blocking(fd, True)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        try:
            f.write(text + "\0")
        except BrokenPipeError:
            pass


def main(argv):
    # Each call to the application waits this long for its answer: the library's own 0.8 s is a
    # quiet machine's, and a sanitized application on two loaded cores can be busy for seconds
    # (drawing, starting up). A reading whose call ran out fails as a whole and is asked again, so
    # a short limit only turns a busy application into a string of failed readings, and a press
    # that did act into one that reads as failed. 20 s stays below the walks' own 120 s for a
    # whole answer, so only an application that hangs reaches it.
    pyatspi.setTimeout(20000, 20000)
    if argv[1] == "serve":
        serve(argv[2])
        return 0
    pid, command = int(argv[1]), argv[2]
    args = argv[3:]
    if command == "choose":
        return choose(pid, args[0], float(args[1]) if len(args) > 1 else 30)
    if command == "shown":
        return shown(pid, float(args[0]), args[1])
    if command == "keys":
        return keys_walk(pid, args[0], args[1], args[2].split(",") if len(args) > 2 else ["Tab", "shift+Tab"])
    text, status = answered(pid, command, args)
    print(text, end="")
    return status


def run(pid, command, args):
    app = application(pid)
    if app is None:
        return 1
    if command == "texts":
        title = args[0] if args else None
        for node in items(app, title):
            name = node.name
            if name:
                print(f"{node.getRoleName()}\t{' '.join(name.split())}")
        return 0
    if command == "focused":
        node = focused_in(app, args[0] if args else None)
        if node is None:
            return 2
        line = f"{node.getRoleName()}\t{' '.join((node.name or '').split())}"
        if node.getState().contains(pyatspi.STATE_EDITABLE):
            with contextlib.suppress(NotImplementedError):
                line += "\t" + node.queryText().getText(0, -1)
        print(line)
        return 0
    if command == "focus-box":
        node = focused_in(app, args[0] if args else None)
        if node is None:
            return 2
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(f"{box.x} {box.y} {box.width} {box.height}\t{node.getRoleName()}\t{' '.join((node.name or '').split())}")
        return 0
    if command == "fields":
        for node in items(app, args[0] if args else None):
            line = field_line(node)
            if line:
                print(line)
        return 0
    if command == "set-value":
        # The first item so named that has a value (a tile can share its slider's name).
        for nth in range(1, 20):
            node = named(app, args[0], args[2] if len(args) > 2 else None, nth)
            if node is None:
                return 2
            try:
                value = node.queryValue()
            except NotImplementedError:
                continue
            value.currentValue = float(args[1])
            return 0
        return 2
    if command in ("dimmed", "press-dimmed"):
        # Listed first, then pressed: a press that did act could change the tree being walked.
        found = list(dimmed(app, args[0] if args else None))
        for node, action in found:
            print(f"{node.getRoleName()}\t{' '.join((node.name or '').split())}")
            if command == "press-dimmed":
                action.doAction(0)
        return 0
    title = args[1] if len(args) > 1 and args[1] else None
    node = named(app, args[0], title, int(args[2]) if len(args) > 2 else 1, command == "press-unseen")
    if node is None:
        return 2
    if command == "find":
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
        return 0
    if command == "checked":
        print("true" if node.getState().contains(pyatspi.STATE_CHECKED) else "false")
        return 0
    if command in ("press", "press-unseen"):
        try:
            action = node.queryAction()
        except NotImplementedError:
            return 3
        if action.nActions == 0:
            return 3
        action.doAction(0)
        return 0
    print(f"unknown command {command}", file=sys.stderr)
    return 64


if __name__ == "__main__":
    sys.exit(main(sys.argv))
