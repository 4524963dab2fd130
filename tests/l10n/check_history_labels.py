#!/usr/bin/env python3
"""Every label the program gives a step of the edit history has Undo and Redo
texts of its own in ui/history_texts.cpp, and those say in English what the
Edit menu always said ("&Undo " and the label).

The labels are read from the sources: the first argument of every call that
records a step (EditHistory's SetTile, SetTiles, InsertTiles, RemoveTiles,
MoveTile, RecordSetTile on a history, and the window's InsertOrRefuse), the values given to
a `label` variable, the step labels of the Tile menu's command table, and the
labels the history sets itself (`step.label = "..."`). A call whose label is
neither a string literal nor one of the variables named in KNOWN_VARIABLES
fails: its label could not be checked.

Usage: check_history_labels.py SOURCE_ROOT
"""
import re
import sys
from pathlib import Path

RECORDERS = r"(?:SetTile|SetTiles|InsertTiles|RemoveTiles|MoveTile|RecordSetTile|InsertOrRefuse)"
# Variables that hold a label whose values are checked where they are set.
KNOWN_VARIABLES = {"label", "command.label"}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def labels_in(path, text, problems):
    labels = set()
    calls = r"(?:\bhistory\w*(?:\.|->)" + RECORDERS + r"|\b(?:InsertOrRefuse|RecordSetTile))"
    for match in re.finditer(calls + r"\(\s*([^,()]+?)\s*,", text):
        argument = match.group(1)
        literal = re.fullmatch(r'"([^"\\]*)"', argument)
        if literal:
            labels.add(literal.group(1))
        elif argument not in KNOWN_VARIABLES and not re.match(r"(const\s+)?(char|std::)", argument):
            line = text.count("\n", 0, match.start()) + 1
            problems.append(f"{path}:{line}: a step label that cannot be read here: {argument}")
    for match in re.finditer(r'\blabel\s*=\s*"([^"\\]+)"', text):
        labels.add(match.group(1))
    # The Tile menu's commands: {&TMainForm::Action, menu text, key, "label", ...}.
    menu_text = r'(?:"[^"]*"|QT_TRANSLATE_NOOP\(\s*"[^"]*",\s*"[^"]*"\s*\))'
    for match in re.finditer(r'\{\s*&TMainForm::\w+,\s*' + menu_text + r',[^"{}]*?,\s*"([^"\\]*)"', text):
        labels.add(match.group(1))
    return labels


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    problems = []
    used = {}
    for folder in ("core", "ui"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name.startswith("history_texts"):
                continue
            for label in labels_in(path.relative_to(root), strip_comments(path.read_text()), problems):
                used.setdefault(label, path.relative_to(root))

    table = strip_comments((root / "ui" / "history_texts.cpp").read_text())
    entries = {}
    for match in re.finditer(
        r'\{\s*"([^"]*)",\s*QT_TRANSLATE_NOOP\(\s*"(\w+)",\s*"([^"]*)"\s*\),'
        r'\s*QT_TRANSLATE_NOOP\(\s*"(\w+)",\s*"([^"]*)"\s*\)\s*\}',
        table,
    ):
        label, undo_context, undo, redo_context, redo = match.groups()
        entries[label] = (undo, redo)
        if undo != "&Undo " + label or redo != "&Redo " + label:
            problems.append(f"ui/history_texts.cpp: the texts of {label!r} are {undo!r} and {redo!r}")
        if undo_context != "EditHistory" or redo_context != "EditHistory":
            problems.append(f"ui/history_texts.cpp: the texts of {label!r} are not in EditHistory")

    if len(used) < 10:
        problems.append(f"only {len(used)} step labels were found in the sources: the patterns no longer match")
    for label, path in sorted(used.items()):
        if label not in entries:
            problems.append(f"{path}: the step label {label!r} has no Undo and Redo texts")
    for problem in problems:
        print(problem)
    print(f"{len(used)} step labels checked against {len(entries)} entries")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
