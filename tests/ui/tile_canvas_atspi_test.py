#!/usr/bin/python3
"""The editing grid as a screen reader reads it, through AT-SPI.

    tile_canvas_atspi_test.py EDITOR

Starts EDITOR on the X server in DISPLAY with a file of three tiles, inside a
D-Bus session of its own with the accessibility bus, and reads the editing
grid as Orca would: its role, its name (the tile it shows), its description
(the cursor's column, row and colour), its focus, and what the editor tells
when the cursor moves, a cell is painted and another tile is shown; then the
tools beside it, a group of radio buttons that Tab and the arrows reach. Fails,
never skips, when anything it needs is missing.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from tile_list_atspi_test import SESSION, Reader, check, check_equal, fail, find, states
from tile_list_atspi_test import write_tile_file

TILES = 3


def start_session(editor):
    """Runs this script again inside a private D-Bus session, without DISPLAY
    (see tile_list_atspi_test.py)."""
    display = os.environ.get("DISPLAY")
    if not display:
        fail("no X server: DISPLAY is not set (the test command runs the tests under xvfb-run)")
    if not shutil.which("dbus-run-session"):
        fail("dbus-run-session is not installed (Debian package dbus)")
    env = dict(os.environ)
    del env["DISPLAY"]
    env.pop("AT_SPI_BUS_ADDRESS", None)
    env[SESSION] = display
    return subprocess.run(
        ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), editor], env=env
    ).returncode


class GridReader(Reader):
    """Also hears of new names and descriptions, with the text then given."""

    def __init__(self, pyatspi, glib):
        super().__init__(pyatspi, glib)
        pyatspi.Registry.registerEventListener(
            self.changed,
            "object:property-change:accessible-name",
            "object:property-change:accessible-description",
        )

    def changed(self, event):
        try:
            source = event.source
            text = source.description if event.type.endswith("description") else source.name
        except Exception:
            text = None
        self.events.append((event.type, text, 0))


def run(editor):
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
    except (ImportError, ValueError) as error:
        fail(f"cannot use AT-SPI from Python ({error}): install python3-pyatspi")

    pyatspi.Registry.getDesktop(0)
    reader = GridReader(pyatspi, GLib)

    work = tempfile.mkdtemp(prefix="kestrova-atspi-")
    editor_process = None
    try:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        tile_file = os.path.join(work, "three.t16")
        write_tile_file(tile_file, TILES)
        env = dict(os.environ)
        env.update(
            DISPLAY=os.environ[SESSION],
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            HOME=work,
            XDG_CONFIG_HOME=os.path.join(work, "config"),
            XDG_DATA_HOME=os.path.join(work, "data"),
            XDG_CACHE_HOME=os.path.join(work, "cache"),
            XDG_RUNTIME_DIR=runtime,
        )
        editor_process = subprocess.Popen([editor, tile_file], env=env)
        read_the_grid(pyatspi, reader, editor_process, env)
    finally:
        if editor_process and editor_process.poll() is None:
            editor_process.send_signal(signal.SIGKILL)
            editor_process.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("The editing grid reads as it should through AT-SPI.")
    return 0


def read_the_grid(pyatspi, reader, editor_process, env):
    def application():
        check(editor_process.poll() is None, "the editor ended early")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == editor_process.pid:
                return app
        return None

    app = reader.wait_for("the editor on the accessibility bus", application)
    skip = {pyatspi.ROLE_LIST, pyatspi.ROLE_MENU_BAR}
    grid = reader.wait_for(
        "the editing grid", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_CANVAS, skip)
    )

    def expect_heard(what, expected):
        """Waits until every event of `expected` has been heard, in order."""
        heard = []

        def all_heard():
            heard.extend(reader.take_events())
            rest = iter(heard)
            return all(any(event == wanted for event in rest) for wanted in expected)

        reader.wait_for(lambda: f"{what}: {expected}; heard {heard}", all_heard)

    # Tile k of the file has every byte k - 1: tile 1 is white, tile 2 white
    # but for black in columns 8 and 16.
    check_equal(grid.getRoleName(), "canvas", "the role of the editing grid")
    check_equal(grid.name, "Editing grid, tile 1 of 3", "the name of the editing grid")
    check_equal(grid.description, "Column 1, row 1: White", "the description of the editing grid")
    check("focusable" in states(pyatspi, grid), "the editing grid cannot take the focus")

    window = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(editor_process.pid)],
        env=env, capture_output=True, text=True, check=True,
    ).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    # The grid comes first in the window: it may have the focus already.
    check(grid.queryComponent().grabFocus(), "the editing grid did not take the keyboard focus")
    expect_heard("the focus on the grid", [("focus:", "Editing grid, tile 1 of 3", 0)])
    check("focused" in states(pyatspi, grid), "the editing grid has not the focus")

    def keys(*names):
        subprocess.run(["xdotool", "key", "--window", window, *names], env=env, check=True)

    # The cursor moves; a cell is painted black under it. One key at a time:
    # the reader reads the description when it hears of the change.
    def told(key, event, text):
        keys(key)
        expect_heard(f"{key} on the grid", [("object:property-change:" + event, text, 0)])

    told("Right", "accessible-description", "Column 2, row 1: White")
    told("Down", "accessible-description", "Column 2, row 2: White")
    keys("4")
    told("space", "accessible-description", "Column 2, row 2: Black")
    check_equal(grid.description, "Column 2, row 2: Black", "the description after painting")

    # Another tile is shown: its number and its colour under the cursor.
    told("Next", "accessible-name", "Editing grid, tile 2 of 3")
    check_equal(grid.description, "Column 2, row 2: White", "the description on the next tile")
    check("focused" in states(pyatspi, grid), "the editing grid lost the focus")

    # The tools beside the grid: radio buttons in a group named for what they
    # choose, the pencil chosen. Tab goes from the grid to the chosen tool,
    # and the arrow keys choose the next one and take the focus there.
    group = find(app, lambda a: a.name == "Drawing tool", skip)
    check(group is not None, "no group named 'Drawing tool'")
    check_equal(group.getRoleName(), "panel", "the role of the tools' group")
    tools = [group.getChildAtIndex(k) for k in range(group.childCount)]
    check_equal(
        [t.name for t in tools],
        ["Pencil", "Line", "Rectangle", "Filled Rectangle", "Ellipse", "Filled Ellipse", "Fill",
         "Pick Colour", "Select"],
        "the tools",
    )
    for tool in tools:
        check_equal(tool.getRoleName(), "radio button", f"the role of {tool.name}")
        check_equal(tool.parent.name, group.name, f"the parent of {tool.name}")

    def checked():
        for tool in tools:
            tool.clear_cache()
        return [t.name for t in tools if "checked" in states(pyatspi, t)]

    check_equal(checked(), ["Pencil"], "the checked tools at start")
    keys("Tab")
    expect_heard("Tab from the grid", [("focus:", "Pencil", 0)])
    keys("Right")
    expect_heard("Right on the pencil", [("focus:", "Line", 0)])
    check_equal(checked(), ["Line"], "the checked tools after Right")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    if SESSION not in os.environ:
        sys.exit(start_session(sys.argv[1]))
    sys.exit(run(sys.argv[1]))
