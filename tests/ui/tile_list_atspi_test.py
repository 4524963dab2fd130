#!/usr/bin/python3
"""The tile list and the controls around it as a screen reader reads them,
through AT-SPI.

    tile_list_atspi_test.py EDITOR

Starts EDITOR on the X server in DISPLAY with a file of 40 tiles, inside a
D-Bus session of its own with the accessibility bus (at-spi2-core), and reads
the window as Orca would, through pyatspi (python3-pyatspi): the list, its
entries by name, which one is selected and shown (also through the list's
Selection interface, which selects a tile too), and what the editor tells
when an entry is selected, focused, added, moved or removed; the colour
swatches as a group of radio buttons and what the editor tells when another
is chosen by a tool, by a key or by picking from the grid; the buttons' names
and the name box's label. Fails, never skips, when anything it needs is
missing.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SESSION = "KESTROVA_ATSPI_TEST_DISPLAY"
TILES = 40


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def check_equal(actual, expected, what):
    if actual != expected:
        fail(f"{what}: expected {expected!r}, got {actual!r}")


def start_session(editor):
    """Runs this script again inside a private D-Bus session.

    The session bus starts the accessibility bus when it is first asked for.
    It gets no DISPLAY, so that the bus launcher does not leave the bus's
    address on the root window of the X server the other tests share.
    """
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


def write_tile_file(path, count):
    # Name (8 bytes), tile count (2 bytes, little-endian), 64 bytes per tile.
    with open(path, "wb") as out:
        out.write(b"listtest" + struct.pack("<H", count))
        for k in range(count):
            out.write(bytes([k]) * 64)


class Reader:
    """A screen reader's view of one editor process."""

    def __init__(self, pyatspi, glib):
        self.pyatspi = pyatspi
        self.context = glib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(
            self.heard,
            "focus:",
            "object:state-changed:focused",
            "object:state-changed:selected",
            "object:state-changed:checked",
        )

    def heard(self, event):
        try:
            name = event.source.name
        except Exception:  # the entry is gone already
            name = None
        self.events.append((event.type, name, event.detail1))

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait_for(self, what, found, timeout=20):
        """Waits until found() gives something; `what` may be a function
        that describes what was awaited."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            result = found()
            if result:
                return result
            if time.monotonic() > deadline:
                fail("timed out waiting for " + (what() if callable(what) else what))
            time.sleep(0.05)

    def take_events(self):
        self.pump()
        events, self.events = self.events, []
        return events


def find(accessible, matches, skip_roles):
    if matches(accessible):
        return accessible
    if accessible.getRole() in skip_roles:
        return None
    for child in accessible:
        if child is not None:
            found = find(child, matches, skip_roles)
            if found:
                return found
    return None


def states(pyatspi, accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def run(editor):
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
    except (ImportError, ValueError) as error:
        fail(f"cannot use AT-SPI from Python ({error}): install python3-pyatspi")

    # Asking for the desktop starts the accessibility bus and its registry
    # before the editor looks for them.
    pyatspi.Registry.getDesktop(0)
    reader = Reader(pyatspi, GLib)

    work = tempfile.mkdtemp(prefix="kestrova-atspi-")
    editor_process = None
    try:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        tile_file = os.path.join(work, "forty.t16")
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
        read_the_list(pyatspi, reader, editor_process, env)
    finally:
        if editor_process and editor_process.poll() is None:
            editor_process.send_signal(signal.SIGKILL)
            editor_process.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("The tile list and the controls read as they should through AT-SPI.")
    return 0


def read_the_list(pyatspi, reader, editor_process, env):
    def application():
        check(editor_process.poll() is None, "the editor ended early")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == editor_process.pid:
                return app
        return None

    app = reader.wait_for("the editor on the accessibility bus", application)
    skip = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_BAR}

    def tile_list():
        found = find(app, lambda a: a.getRole() == pyatspi.ROLE_LIST, skip)
        if found:
            found.clear_cache()
        return found if found and found.childCount == TILES else None

    tiles = reader.wait_for("a list of the 40 tiles", tile_list)

    def button(name):
        found = find(
            app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == name, skip
        )
        check(found is not None, f"no button named {name!r}")
        return found

    def entries():
        tiles.clear_cache()
        return [tiles.getChildAtIndex(i) for i in range(tiles.childCount)]

    def names():
        return [entry.name for entry in entries()]

    def selected():
        return [i for i, entry in enumerate(entries()) if "selected" in states(pyatspi, entry)]

    def expect_events(what, expected, ordered=True):
        """Waits until every event of `expected` has been heard, in that
        order if `ordered`."""

        heard = []

        def all_heard():
            heard.extend(reader.take_events())
            if not ordered:
                return all(wanted in heard for wanted in expected)
            rest = iter(heard)
            return all(any(event == wanted for event in rest) for wanted in expected)

        reader.wait_for(lambda: f"{what}: {expected}; heard {heard}", all_heard)

    # The list and its entries, in order, by name; the first is selected.
    check_equal(tiles.getRoleName(), "list", "the role of the tile list")
    check_equal(tiles.name, "Tiles", "the name of the tile list")
    table = tiles.queryTable()
    check_equal(table.nRows, TILES, "the rows of the tile list")
    check_equal(names(), [f"Tile {n}" for n in range(1, TILES + 1)], "the entries")
    first, last = entries()[0], entries()[-1]
    check_equal(first.getRoleName(), "list item", "the role of an entry")
    check_equal(last.getIndexInParent(), TILES - 1, "the place of the last entry")
    check_equal(selected(), [0], "the selected entries")
    check("showing" in states(pyatspi, first), "the first entry is not shown")
    check("showing" not in states(pyatspi, last), "the last entry is shown, scrolled away")

    # Selecting an entry as a tool does makes it the current tile.
    reader.take_events()
    check(table.addRowSelection(5), "the list refused to select the sixth entry")
    expect_events(
        "selecting the sixth entry",
        [("object:state-changed:selected", "Tile 1", 0), ("object:state-changed:selected", "Tile 6", 1)],
    )
    check_equal(selected(), [5], "the selected entries after selecting the sixth")

    # The selection as a screen reader asks a list for it: the one selected
    # entry; selecting another child through it selects that tile.
    tiles.clear_cache()
    check("Selection" in tiles.get_interfaces(), "the tile list offers no Selection interface")
    selection = tiles.querySelection()

    def selected_children():
        tiles.clear_cache()
        return [selection.getSelectedChild(k).name for k in range(selection.nSelectedChildren)]

    check_equal(selected_children(), ["Tile 6"], "the list's selected children")
    check(selection.isChildSelected(5), "the sixth entry is not a selected child")
    check(not selection.isChildSelected(0), "the first entry is still a selected child")
    reader.take_events()
    check(selection.selectChild(7), "the list refused to select its eighth child")
    expect_events(
        "selecting the eighth child",
        [("object:state-changed:selected", "Tile 6", 0), ("object:state-changed:selected", "Tile 8", 1)],
    )
    check_equal(selected(), [7], "the selected entries after selecting the eighth child")
    check_equal(selected_children(), ["Tile 8"], "the selected children after selecting the eighth")
    # The one selected tile stays selected: it cannot be deselected or
    # joined by others.
    check(not selection.deselectSelectedChild(0), "the list deselected its only selected child")
    check(not selection.selectAll(), "the list selected all its children")
    check_equal(selected_children(), ["Tile 8"], "the selected children after refusals")
    check(selection.selectChild(5), "the list refused to select its sixth child")
    reader.wait_for("the sixth child selected again", lambda: selected() == [5])

    # Into the list with the keyboard focus: the list, then its current
    # entry; End goes to the last entry and shows it.
    window = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(editor_process.pid)],
        env=env, capture_output=True, text=True, check=True,
    ).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    check(tiles.queryComponent().grabFocus(), "the list did not take the keyboard focus")
    expect_events("the focus entering the list", [("focus:", "Tiles", 0), ("focus:", "Tile 6", 0)])
    subprocess.run(["xdotool", "key", "--window", window, "End"], env=env, check=True)
    expect_events(
        "End in the list",
        [("focus:", "Tile 40", 0), ("object:state-changed:selected", "Tile 40", 1)],
        ordered=False,
    )
    check_equal(selected(), [TILES - 1], "the selected entries after End")
    check("showing" in states(pyatspi, entries()[-1]), "the last entry is not shown after End")
    check("focused" in states(pyatspi, entries()[-1]), "the last entry has not the focus")
    check("showing" not in states(pyatspi, entries()[0]), "the first entry is still shown")

    # Adding, moving and removing a tile with the buttons, the keyboard still
    # in the list: the entries are named by their place, the selection
    # follows the tile, and the reader hears of the tile's new place.
    button("Add Tile").queryAction().doAction(0)
    expect_events(
        "adding a tile",
        [("focus:", "Tile 41", 0), ("object:state-changed:selected", "Tile 41", 1)],
        ordered=False,
    )
    check_equal(names(), [f"Tile {n}" for n in range(1, TILES + 2)], "the entries after adding")
    check_equal(selected(), [TILES], "the selected entries after adding")

    button("Move Tile Up").queryAction().doAction(0)
    expect_events("moving the tile up", [("focus:", f"Tile {TILES}", 0)])
    check_equal(names(), [f"Tile {n}" for n in range(1, TILES + 2)], "the entries after the move")
    check_equal(selected(), [TILES - 1], "the selected entries after moving up")

    removed = entries()[TILES - 1]
    button("Remove Tile").queryAction().doAction(0)
    reader.wait_for("the list to lose an entry", lambda: len(entries()) == TILES)
    check_equal(names(), [f"Tile {n}" for n in range(1, TILES + 1)], "the entries after removing")
    check_equal(len(selected()), 1, "the number of selected entries after removing")
    # The entry of the removed tile is not handed out as if it still were.
    removed.clear_cache()
    check("defunct" in states(pyatspi, removed), "the entry of the removed tile lives on")

    read_the_controls(pyatspi, app, skip, window, env, expect_events)


def read_the_controls(pyatspi, app, skip, window, env, expect_events):
    def named(role, name):
        found = find(app, lambda a: a.getRole() == role and a.name == name, skip)
        check(found is not None, f"no {role} named {name!r}")
        return found

    # The buttons, named for what they do; their tooltips say it again.
    for name in ("Add Tile", "Remove Tile", "Move Tile Up", "Move Tile Down"):
        named(pyatspi.ROLE_PUSH_BUTTON, name)

    # The name box, named by its label, which says it labels the box.
    label_text = "Variable Name (8 chars maximum) :"
    box = named(pyatspi.ROLE_TEXT, label_text)
    label = named(pyatspi.ROLE_LABEL, label_text)
    labelled_by = [
        relation.getTarget(k)
        for relation in box.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
        for k in range(relation.getNTargets())
    ]
    check(label in labelled_by, "the name box is not labelled by its label")

    # The swatches: four radio buttons in a group named for what they choose;
    # White is chosen at start.
    group = find(app, lambda a: a.name == "Drawing colour", skip)
    check(group is not None, "no group named 'Drawing colour'")
    # Qt's bridge gives a grouping the role of a panel.
    check_equal(group.getRoleName(), "panel", "the role of the swatches' group")
    colours = ["White", "Light Gray", "Dark Gray", "Black"]
    swatches = [group.getChildAtIndex(k) for k in range(group.childCount)]
    check_equal([s.name for s in swatches], colours, "the swatches")
    for swatch in swatches:
        check_equal(swatch.getRoleName(), "radio button", f"the role of {swatch.name}")
        check_equal(swatch.parent.name, group.name, f"the parent of {swatch.name}")

    def checked():
        for swatch in swatches:
            swatch.clear_cache()
        return [s.name for s in swatches if "checked" in states(pyatspi, s)]

    check_equal(checked(), ["White"], "the checked swatches at start")

    def heard_choice(what, before, after):
        expect_events(
            what,
            [("object:state-changed:checked", after, 1), ("object:state-changed:checked", before, 0)],
            ordered=False,
        )
        check_equal(checked(), [after], f"the checked swatches after {what}")

    # Chosen by a tool, as a click does.
    swatches[2].queryAction().doAction(0)
    heard_choice("choosing Dark Gray", "White", "Dark Gray")

    # Chosen by its key.
    subprocess.run(["xdotool", "key", "--window", window, "4"], env=env, check=True)
    heard_choice("the key 4", "Dark Gray", "Black")

    # Picked from the grid: a cell painted black, White chosen, then the
    # right button on that cell. The grid's top left corner is 1 pixel in
    # and 191 above the first swatch's.
    x, y, _, _ = swatches[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    cell_x, cell_y = x + 1 + 2 * 8 + 4, y - 191 + 2 * 8 + 4

    def click(button):
        # Pressed and released one at a time: xdotool's click of the right
        # button waits long on the X server the tests use.
        for step in ("mousedown", "mouseup"):
            subprocess.run(["xdotool", step, str(button)], env=env, check=True)

    subprocess.run(
        ["xdotool", "mousemove", "--sync", str(cell_x), str(cell_y)], env=env, check=True
    )
    click(1)
    subprocess.run(["xdotool", "key", "--window", window, "1"], env=env, check=True)
    heard_choice("the key 1", "Black", "White")
    click(3)
    heard_choice("picking from the grid", "White", "Black")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    if SESSION not in os.environ:
        sys.exit(start_session(sys.argv[1]))
    sys.exit(run(sys.argv[1]))
