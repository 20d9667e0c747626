"""TQR7300_Utility through the accessibility bus, worked by keyboard alone."""

import os

from atspi_program import (FOCUSABLE_KINDS, S, base_name, children, has, table_headings, table_rows, wait_for)

MAIN_WINDOW = 102
PAGES = {"Config 1": 129, "Config 2": 130, "G-Sensor": 131, "iButton": 132, "RFID": 133, "Tracker": 134, "GPIO": 135}
TABS = list(PAGES)
# The list of each page that has one, and what its first selection fills it with.
LIST_PAGES = ("G-Sensor", "iButton", "RFID")

# Every way of switching tabs from the keyboard, from "Config 1" through all
# pages and round again: arrows on the tab list, Ctrl+Page Down/Up and
# Ctrl+(Shift+)Tab anywhere.
KEY_TOUR = [
    ("Right", "Config 2"),
    ("ctrl+Next", "G-Sensor"),
    ("ctrl+Tab", "iButton"),
    ("Right", "RFID"),
    ("ctrl+Next", "Tracker"),
    ("ctrl+Tab", "GPIO"),
    ("ctrl+Next", "Config 1"),
    ("ctrl+Prior", "GPIO"),
    ("ctrl+shift+Tab", "Tracker"),
    ("Left", "RFID"),
]


def selected_tabs(program):
    tabs = program.one("page tab list", "Pages")
    return [tab.get_name() for tab in children(tabs) if has(tab, S.SELECTED)]


def select_by_keyboard(program, key, tab):
    program.press(key)
    wait_for(lambda: selected_tabs(program) == [tab], 5, tab + " selected by " + key)


def layout_names_of(layouts, template):
    return {name for _, kind, name in layouts[template] if kind in FOCUSABLE_KINDS}


def test_page_tabs_are_a_tab_list_with_captions_and_selection(device_utility):
    tabs = device_utility.one("page tab list", "Pages")
    assert has(tabs, S.FOCUSABLE)
    assert [(t.get_role_name(), t.get_name()) for t in children(tabs)] == [("page tab", name) for name in TABS]
    assert selected_tabs(device_utility) == ["Config 1"]


def test_every_page_is_reached_by_keyboard_alone(device_utility):
    program = device_utility
    program.tab_until(lambda focus: focus.get_role_name() == "page tab list")
    program.screenshot("atspi_device_utility_focus_on_tab_list")
    visited = {"Config 1"}
    for key, tab in KEY_TOUR:
        select_by_keyboard(program, key, tab)
        assert program.focused().get_role_name() == "page tab list"
        visited.add(tab)
    assert visited == set(TABS)
    # From a control on a page, Ctrl+Page Down still switches, and the focus
    # goes from the hidden page to the tabs.
    program.press("Tab")
    assert program.focused().get_role_name() != "page tab list"
    select_by_keyboard(program, "ctrl+Next", "Tracker")
    assert program.focused().get_role_name() == "page tab list"


# Selected by keyboard, each list page runs its first-time action (which
# fills its list); the rows and headings are read off the bus.
def test_rows_of_each_list_are_readable(device_utility):
    program = device_utility
    program.tab_until(lambda focus: focus.get_role_name() == "page tab list")
    for key, tab in (("ctrl+Next", "Config 2"), ("ctrl+Next", "G-Sensor"), ("ctrl+Next", "iButton"),
                     ("ctrl+Next", "RFID")):
        select_by_keyboard(program, key, tab)
        if tab not in LIST_PAGES:
            continue
        tables = [t for t in program.objects() if t.get_role_name() in ("table", "tree table") and has(t, S.SHOWING)]
        assert len(tables) == 1, tab
        table = tables[0]
        assert table.get_name(), tab + " list has a name"
        rows = wait_for(lambda: table_rows(table), 10, tab + " rows")
        headings = table_headings(table)
        assert headings and all(headings), tab + " headings"
        assert all(len(row) == len(headings) for row in rows)
        if tab == "G-Sensor":
            assert rows[0][:2] == ["0", "DEVID"]
            assert len(rows) >= 31


def test_controls_of_every_page_are_named_once_as_the_layout_says(device_utility, device_layouts):
    program = device_utility
    program.tab_until(lambda focus: focus.get_role_name() == "page tab list")
    lines = []
    for tab in TABS:
        if tab != "Config 1":
            select_by_keyboard(program, "ctrl+Next", tab)
        controls = program.controls()
        names = [c.get_name() for c in controls]
        assert all(names), f"{tab}: unnamed controls among {names}"
        duplicates = sorted({n for n in names if names.count(n) > 1})
        assert not duplicates, f"{tab}: names used twice: " + ", ".join(duplicates)
        expected = layout_names_of(device_layouts, MAIN_WINDOW) | layout_names_of(device_layouts, PAGES[tab])
        assert {base_name(n) for n in names} <= expected, tab
        if tab == "Tracker":
            for c in controls:
                read_only = "" if has(c, S.EDITABLE) or c.get_role_name() != "text" else ", read only"
                lines.append(f"{c.get_name()} ({c.get_role_name()}{read_only})")
    folder = os.environ.get("TQR7300_ARTIFACTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "atspi_tracker_page_names.txt"), "w") as out:
            out.write("\n".join(lines) + "\n")
