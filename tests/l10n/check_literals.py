#!/usr/bin/env python3
"""Finds texts for people that do not go through Qt's translation.

Scans the .cpp and .h files under ui/, app/ and cli/ (or the folders given)
and reports every string literal that looks meant for people but is not an
argument of tr(), QT_TR_NOOP(), QT_TR_N_NOOP(), QT_TRANSLATE_NOOP(),
QT_TRANSLATE_N_NOOP() or translate() (QCoreApplication::translate and
friends). Adjacent literals ("a" "b") count as one.

A literal is taken as not meant for people when
  * it is on a line that carries the marker comment `// no-tr`, best followed
    by what the text is: `// no-tr: settings key`. Mark texts that people
    never read: settings keys, MIME types and clipboard format names, file
    name patterns, object and style names, the program's own name where it
    is a name, command line option names;
  * it holds no letters once escapes (\\n), Qt's arguments (%1, %L1, %n) and
    printf's conversions (%s) are taken out ("+", "%1 (%2)", "&%1 %2", "\\n");
  * it has the shape of a key: one word that starts with a small letter, of
    letters, digits, '_' and '-' ("recentFiles", "blockAcross", "png",
    "edit-paste"), also after one or two '-' (command line options: "--name");
  * it has the shape of a MIME type ("image/png", "application/x-foo;value=...");
  * it has the shape of a file name pattern or path: no spaces, no capital
    letters, and a '.', '*' or '/' in it ("*.t16", ".lock", "slot-%1.lock");
  * it is an argument of a call that writes for developers (qDebug, qInfo,
    qWarning, qCritical, qFatal, Q_ASSERT_X, static_assert), or it is in a
    preprocessor line (#include) or an extern "C".
Everything else (a capital letter or a space in a literal with letters)
is a text for people, in a QStringLiteral, a QLatin1String, a plain char
array or a std::string alike.

Usage: check_literals.py [--root DIR] [FOLDER...]
Exits with 1 and lists the literals when there are any.
"""
import argparse
import re
import sys
from pathlib import Path

MARKER = "no-tr"
TRANSLATING = {
    "tr", "trUtf8", "translate", "QT_TR_NOOP", "QT_TR_N_NOOP", "QT_TRANSLATE_NOOP",
    "QT_TRANSLATE_NOOP3", "QT_TRANSLATE_N_NOOP", "QT_TRANSLATE_N_NOOP3", "qtTrId",
    "QT_TRID_NOOP",
}
FOR_DEVELOPERS = {"qDebug", "qInfo", "qWarning", "qCritical", "qFatal", "Q_ASSERT_X", "static_assert"}

# Qt's arguments (%1, %L1, %n) and printf's conversions (%s, %d, %%).
ARGUMENT = re.compile(r"%(\d{1,2}|n|Ln|L\d{1,2}|[-+ #0]*\d*(\.\d+)?[sdiufxXcp%])")
ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)", re.S)
KEY = re.compile(r"(-{1,2})?[a-z][A-Za-z0-9_\-]*")
MIME = re.compile(r"[a-z]+/[A-Za-z0-9.+\-]+(;.*)?", re.S)
PATH = re.compile(r"[a-z0-9_.*/%\-]*[.*/][a-z0-9_.*/%\-]*")


def for_people(text):
    text = ESCAPE.sub("", text)
    bare = ARGUMENT.sub("", text)
    if not re.search(r"[A-Za-z]", bare):
        return False
    return not (KEY.fullmatch(text) or MIME.fullmatch(text) or PATH.fullmatch(text))


def scan(text):
    """Yields (first line, last line, literal text, enclosing call names)."""
    i, n, line = 0, len(text), 1
    stack = []  # names of the open calls ('' for brackets without a name)
    last_word = ""
    pending = None  # adjacent literals being joined: [first line, last line, text, calls]
    extern = False
    at_line_start = True

    def flush():
        nonlocal pending
        if pending:
            result = pending
            pending = None
            return result
        return None

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            at_line_start = True
            i += 1
            continue
        if c in " \t\r":
            i += 1
            continue
        if at_line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        m = re.compile(r'(u8|u|U|L)?R"([^(\s]*)\(').match(text, i)
        if m:
            close = ")" + m.group(2) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end
            body = text[m.end():end]
            start_line = line
            line += body.count("\n")
            i = end + len(close)
            yield_item = add_literal(pending, start_line, line, body, stack, extern)
            pending = yield_item
            continue
        m = re.compile(r'(u8|u|U|L)?"').match(text, i)
        if m and not (m.group(1) is None and i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
            j = m.end()
            body = []
            while j < n and text[j] != '"':
                if text[j] == "\\" and j + 1 < n:
                    body.append(text[j:j + 2])
                    j += 2
                    continue
                if text[j] == "\n":
                    break
                body.append(text[j])
                j += 1
            pending = add_literal(pending, line, line, "".join(body), stack, extern)
            i = j + 1
            continue
        # Anything else ends a run of adjacent literals.
        done = flush()
        if done:
            yield done
        if c == "'":
            # A character literal, or a digit separator.
            if i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        m = re.compile(r"[A-Za-z_]\w*").match(text, i)
        if m:
            last_word = m.group(0)
            if last_word == "extern":
                extern = True
            i = m.end()
            continue
        if c == "(":
            stack.append(last_word)
        elif c in "[{":
            stack.append("")
            if c == "{":
                extern = False
        elif c in ")]}" and stack:
            stack.pop()
        elif c == ";":
            extern = False
        last_word = ""
        i += 1
    done = flush()
    if done:
        yield done


def add_literal(pending, first, last, body, stack, extern):
    if pending:
        pending[1] = last
        pending[2] += body
        return pending
    return [first, last, body, list(stack) + (["extern"] if extern else [])]


def check_file(path, shown):
    text = path.read_text(encoding="utf-8")
    lines = text.split("\n")
    problems = []
    for first, last, body, calls in scan(text):
        if any(name in TRANSLATING or name in FOR_DEVELOPERS or name == "extern" for name in calls):
            continue
        if any(re.search(r"//.*\b" + re.escape(MARKER) + r"\b", lines[k - 1]) for k in range(first, last + 1)):
            continue
        if for_people(body):
            problems.append(f'{shown}:{first}: "{body}"')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=".", help="the source tree (default: .)")
    parser.add_argument("folders", nargs="*", default=["ui", "app", "cli"])
    args = parser.parse_args()
    root = Path(args.root)
    problems = []
    files = 0
    for folder in args.folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                files += 1
                problems += check_file(path, path.relative_to(root))
    for problem in problems:
        print(problem)
    print(f"{files} files checked, {len(problems)} texts for people outside translation")
    return 1 if problems or files == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
