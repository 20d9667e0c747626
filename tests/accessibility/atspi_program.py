"""A program of the kit run for one test, seen through the desktop's
accessibility bus (AT-SPI) as a screen reader sees it, and worked with the
keyboard alone (xdotool) as a user without a mouse works it.

Runs inside a D-Bus session (dbus-run-session) on an X server of its own;
the accessibility bus is started on demand by the first program asking
for it."""

import os
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

S = Atspi.StateType

# Kinds of control as the layout description numbers them.
KIND_BUTTON, KIND_EDIT, KIND_COMBO, KIND_LIST_BOX, KIND_LIST_VIEW, KIND_TAB, KIND_IP = 3, 4, 5, 6, 7, 8, 9
FOCUSABLE_KINDS = {KIND_BUTTON, KIND_EDIT, KIND_COMBO, KIND_LIST_BOX, KIND_LIST_VIEW, KIND_TAB, KIND_IP}
# Parts of a control that the bus shows as objects of their own but that
# name no control (the items of a drop-down, the rows of a list).
INNER_ROLES = {"menu", "menu item", "table", "tree table", "table cell", "table column header", "scroll bar"}


def layout_names(tool):
    """{template ID: [(control ID, kind, name), ...]} from the layout dump."""
    names = {}
    output = subprocess.run([tool], check=True, capture_output=True, text=True).stdout
    for line in output.splitlines():
        template, control, kind, name = line.split("\t", 3)
        names.setdefault(int(template), []).append((int(control), int(kind), name))
    return names


def has(obj, state):
    return obj.get_state_set().contains(state)


def children(obj):
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            yield child


def walk(obj, skip_roles=()):
    """Every object below `obj` (itself first), not entering `skip_roles`."""
    obj.clear_cache()
    yield obj
    if obj.get_role_name() in skip_roles:
        return
    for child in children(obj):
        yield from walk(child, skip_roles)


def wait_for(condition, seconds=10.0, what="condition"):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


class Program:
    def __init__(self, argv, env, caption):
        self.caption = caption
        self.process = subprocess.Popen(argv, env={**os.environ, **env},
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.app = wait_for(self._find_app, 20, "the program on the accessibility bus")
        self.window = wait_for(self._find_window, 20, "the window " + caption)
        self.x_window = wait_for(self._find_x_window, 10, "the X window " + caption)
        # Give the window the keyboard (there is no window manager to do it).
        subprocess.run(["xdotool", "windowfocus", "--sync", self.x_window], check=True)
        time.sleep(0.3)

    def _find_app(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended: " + self.process.stderr.read().decode())
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app.get_process_id() == self.process.pid:
                return app
        return None

    def _find_window(self):
        for window in children(self.app):
            if window.get_name() == self.caption and has(window, S.SHOWING):
                return window
        return None

    def _find_x_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + self.caption + "$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    # ---- what a screen reader finds ----

    def objects(self, role=None, name=None):
        return [o for o in walk(self.window, ("menu", "table", "tree table"))
                if (role is None or o.get_role_name() == role) and (name is None or o.get_name() == name)]

    def one(self, role, name=None):
        found = [o for o in self.objects(role, name) if has(o, S.SHOWING)]
        assert len(found) == 1, f"{len(found)} showing {role} objects named {name!r}"
        return found[0]

    def controls(self):
        """The controls the keyboard reaches now: focusable showing objects,
        the field of a combo box counted as the combo box, a scrolled list
        as its list."""
        found = []
        for obj in walk(self.window, ("menu", "table", "tree table")):
            if not (has(obj, S.FOCUSABLE) and has(obj, S.SHOWING) and has(obj, S.SENSITIVE)):
                continue
            if obj.get_role_name() in ("menu", "menu item", "table cell"):
                continue
            parent = obj.get_parent()
            if parent is not None and parent.get_role_name() == "combo box":
                obj = parent
            if obj.get_role_name() == "scroll pane" and any(
                    has(c, S.FOCUSABLE) and c.get_name() == obj.get_name() for c in children(obj)):
                continue
            found.append(obj)
        return found

    def focused(self):
        for obj in walk(self.window, ("menu", "table", "tree table")):
            if has(obj, S.FOCUSED):
                return obj
        return None

    # ---- the keyboard ----

    def press(self, *keys):
        # Through the X server's test extension to the window with the
        # keyboard focus, as typed keys arrive.
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)
        time.sleep(0.25)

    def tab_until(self, condition, limit=120):
        """Presses Tab until `condition(focused object)` holds; the object."""
        for _ in range(limit):
            focus = self.focused()
            if focus is not None and condition(focus):
                return focus
            self.press("Tab")
        raise AssertionError("Tab never reached the control")

    # ---- pictures ----

    def screenshot(self, name):
        folder = os.environ.get("TQR7300_ARTIFACTS")
        if not folder:
            return None
        os.makedirs(folder, exist_ok=True)
        extents = self.window.get_extents(Atspi.CoordType.SCREEN)
        path = os.path.join(folder, name + ".png")
        time.sleep(0.3)
        subprocess.run(["import", "-window", "root", "-crop",
                        f"{extents.width}x{extents.height}+{extents.x}+{extents.y}", path], check=True)
        return path


def table_rows(table):
    """The texts of every row of a list, as the bus reads them."""
    rows = Atspi.Table.get_n_rows(table)
    columns = Atspi.Table.get_n_columns(table)
    return [[Atspi.Table.get_accessible_at(table, r, c).get_name() for c in range(columns)] for r in range(rows)]


def table_headings(table):
    headings = []
    for c in range(Atspi.Table.get_n_columns(table)):
        header = Atspi.Table.get_column_header(table, c)
        headings.append(header.get_name() if header is not None else "")
    return headings


def cell_extents(table, row, column):
    return Atspi.Component.get_extents(Atspi.Table.get_accessible_at(table, row, column), Atspi.CoordType.SCREEN)


def click(obj):
    """The object's first action (a button's click), as a screen reader runs it."""
    Atspi.Action.do_action(obj, 0)


def base_name(name):
    """A control's name without the part number of one of its fields."""
    head, sep, tail = name.rpartition(" part ")
    return head if sep and tail.isdigit() else name
