#!/usr/bin/env python3
# usage: paste-guard.py <folder of QML files>
# Qt's text fields ask the clipboard whether they could paste on every change of it, and paste by
# reading it, on the main thread: an owner that never answers freezes the application each time.
# Only a field that carries `PasteGuard.enabled: true` where it is declared is cut off from the
# clipboard as it is made. This fails, naming file:line, on every TextInput, TextEdit, TextField,
# TextArea or PlainTextEditor (ours, which pastes only through the guard) declared in a QML file
# below the folder without it (one declared `readOnly: true` asks nothing), and on an editable
# ComboBox or SpinBox, whose field inside is Qt's and cannot carry it.
import pathlib
import re
import sys

FIELD = re.compile(r"(?<![\w.])(?:\w+\.)?(TextInput|TextEdit|TextField|TextArea|PlainTextEditor|ComboBox|SpinBox)\s*\{")
GUARDED = re.compile(r"(?<![\w.])PasteGuard\.enabled\s*:\s*true\b")
READ_ONLY = re.compile(r"(?<![\w.])readOnly\s*:\s*true\b")
EDITABLE = re.compile(r"(?<![\w.])editable\s*:\s*true\b")


def blank_out(source):
    """The source with comments and string literals turned into spaces, line breaks kept, so
    braces and names inside them count for nothing and offsets still give the line. QML's literals,
    where own-timers.py blanks C++'s (character literals, digit separators, raw strings)."""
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
        elif c in "\"'`":
            end = i + 1
            while end < n and source[end] != c:
                end += 2 if source[end] == "\\" else 1
            end = min(end + 1, n)
        else:
            out.append(c)
            i += 1
            continue
        out.append(re.sub(r"[^\n]", " ", source[i:end]))
        i = end
    return "".join(out)


def own_body(text, open_brace):
    """What the object declared at `open_brace` says itself: its body without nested blocks
    (child objects, grouped properties, functions)."""
    depth, i, own = 0, open_brace, []
    while i < len(text):
        c = text[i]
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                break
        elif depth == 1:
            own.append(c)
        i += 1
    return "".join(own)


def problems(path):
    text = blank_out(path.read_text(encoding="utf-8"))
    for match in FIELD.finditer(text):
        kind = match.group(1)
        body = own_body(text, match.end() - 1)
        line = text.count("\n", 0, match.start()) + 1
        if kind in ("ComboBox", "SpinBox"):
            if EDITABLE.search(body):
                yield f"{path}:{line}: an editable {kind}'s own field asks the clipboard; use a guarded field"
        elif not READ_ONLY.search(body) and not GUARDED.search(body):
            yield f"{path}:{line}: {kind} without PasteGuard.enabled: true"


def main():
    root = pathlib.Path(sys.argv[1])
    files = sorted(root.rglob("*.qml"))
    if not files:
        print(f"FAIL: no QML files under {root}", file=sys.stderr)
        return 1
    found = [problem for path in files for problem in problems(path)]
    if found:
        print("FAIL: text fields that would ask the clipboard on the main thread:", file=sys.stderr)
        print("\n".join(found), file=sys.stderr)
        return 1
    print(f"PASS: {len(files)} QML files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
