#!/usr/bin/env python3
"""The literal checker on small sources: what it must report and what it must
let pass."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_literals  # noqa: E402


def reported(source):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "sample.cpp"
        path.write_text(source, encoding="utf-8")
        return [problem.split(": ", 1)[1] for problem in check_literals.check_file(path, "sample.cpp")]


class CheckLiterals(unittest.TestCase):
    def test_texts_for_people_outside_translation_are_reported(self):
        cases = [
            ('auto s = QStringLiteral("Could not open %1.");', '"Could not open %1."'),
            ('QMessageBox::warning(this, "Error", text);', '"Error"'),
            ('label->setText(QLatin1String("Name:"));', '"Name:"'),
            ('std::string e = "no data folder";', '"no data folder"'),
            ('const char* k[] = {"White", "Black"};', '"White"'),
            # Adjacent literals are one text, reported once at its start.
            ('f(QStringLiteral("A long sentence "\n  "on two lines."));', '"A long sentence on two lines."'),
            # Translated elsewhere on the line is no excuse.
            ('f(tr("Open"), QStringLiteral("Save"));', '"Save"'),
            # A marker on another line does not count.
            ('// no-tr\nf("Hello");', '"Hello"'),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertIn(expected, reported(source))

    def test_translated_marked_and_key_like_literals_pass(self):
        cases = [
            'f(tr("Could not open %1: %2."));',
            'f(tr("%n tiles", nullptr, n));',
            'f(QCoreApplication::translate("Colour", "Light Gray"));',
            'const char* t[] = {QT_TR_NOOP("&Undo"), QT_TRANSLATE_NOOP("Ctx", "&Redo")};',
            'f(tr("A long sentence "\n   "on two lines."));',
            'settings.value(QLatin1String("recentFiles"));',
            'f(QStringLiteral("image/png"), QStringLiteral("application/x-qt-windows-mime;value=\\"%1\\""));',
            'f(QStringLiteral("*.t16"), QStringLiteral(".lock"), QStringLiteral("slot-%1.lock"));',
            'f(QStringLiteral("%1 (%2)"), QStringLiteral("+"), "--name");',
            'const char kTitle[] = "Kestrova";  // no-tr: the program\'s name',
            '#include "kestrova/main_form.h"',
            'qWarning("Something odd happened");',
            '// A comment with "Quoted Words" in it.\n/* and "More Words" */',
            "char c = '\"'; f(tr(\"Go\"));",
        ]
        for source in cases:
            with self.subTest(source=source):
                self.assertEqual(reported(source), [])


if __name__ == "__main__":
    unittest.main()
