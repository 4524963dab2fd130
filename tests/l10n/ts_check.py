#!/usr/bin/env python3
"""Checks that the translations are complete and up to date with the sources.

Each .ts file is copied, and lupdate brings the copy up to date with the
sources as `cmake --build BUILD --target update_translations` would, but
keeping what went away. The copy must then hold no text left to translate (a
new text, or one not translated yet), no text gone from the sources, no empty
translation or plural form, and every translation the same %1, %2... as its
English text.

  ts_check.py LUPDATE SOURCES_LIST TS_FILE... [--plural-only TS_FILE...]

SOURCES_LIST names the translated sources, one per line. The files after
--plural-only hold only the texts with a number (lupdate -pluralonly).
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PLACEHOLDER = re.compile(r"%L?(\d{1,2})")


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or "")))


def check(lupdate, sources, ts_file, plural_only, folder):
    copy = Path(folder) / Path(ts_file).name
    shutil.copyfile(ts_file, copy)
    command = [lupdate, "-silent", "-locations", "none", "@" + sources, "-ts", str(copy)]
    if plural_only:
        command.insert(1, "-pluralonly")
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        return [f"lupdate failed: {result.stdout}{result.stderr}"]

    problems = []
    for context in ET.parse(copy).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            where = f"[{name}] {source[:70]!r}"
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in ("obsolete", "vanished"):
                problems.append(f"{where}: no longer in the sources (run update_translations)")
                continue
            if kind == "unfinished":
                problems.append(f"{where}: not translated")
                continue
            if message.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.iter("numerusform")]
                if not forms or any(not form for form in forms):
                    problems.append(f"{where}: a plural form is missing")
                texts = forms
            else:
                if not translation.text:
                    problems.append(f"{where}: empty translation")
                texts = [translation.text or ""]
            wanted = [p for p in placeholders(source)]
            for text in texts:
                if placeholders(text) != wanted and text:
                    problems.append(f"{where}: the translation has {placeholders(text)} "
                                    f"instead of {wanted}")
                    break
    return problems


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, sources, files = argv[1], argv[2], argv[3:]
    failed = False
    plural_only = False
    with tempfile.TemporaryDirectory() as folder:
        for ts_file in files:
            if ts_file == "--plural-only":
                plural_only = True
                continue
            problems = check(lupdate, sources, ts_file, plural_only, folder)
            if problems:
                failed = True
                print(f"{ts_file}: {len(problems)} problem(s):")
                for problem in problems:
                    print("  " + problem)
            else:
                print(f"{ts_file}: complete")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
