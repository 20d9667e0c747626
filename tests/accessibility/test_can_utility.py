"""TQR7300_CAN_Utility through the accessibility bus."""

import time

from atspi_program import FOCUSABLE_KINDS, Atspi, base_name, cell_extents, click, table_rows, wait_for

MAIN_WINDOW = 102


def expected_names(layouts):
    return {name for _, kind, name in layouts[MAIN_WINDOW] if kind in FOCUSABLE_KINDS}


def test_every_control_has_its_own_name_from_the_layout(can_utility, can_layouts):
    names = [base_name(c.get_name()) for c in can_utility.controls()]
    assert all(names), f"unnamed controls among {names}"
    duplicates = sorted({n for n in names if names.count(n) > 1})
    assert not duplicates, "names used twice: " + ", ".join(duplicates)
    assert set(names) == expected_names(can_layouts)
    # The ones the audit found wrong or missing.
    for name in ("Status", "Received messages", "Send period in ms", "Filter: Set", "Data byte 3", "DLC"):
        assert name in names


def test_tab_key_reaches_every_control_in_turn(can_utility, can_layouts):
    first = can_utility.focused()
    assert first is not None and first.get_parent().get_name() == "CAN Speed", "the first control has the focus"
    can_utility.screenshot("atspi_can_utility_focus_on_first_control")
    expected = expected_names(can_layouts)
    reached = set()
    for _ in range(2 * len(expected)):
        focus = can_utility.focused()
        assert focus is not None, "the focus went where the accessibility bus does not show it"
        parent = focus.get_parent()
        reached.add(parent.get_name() if parent.get_role_name() == "combo box" else focus.get_name())
        if expected <= reached:
            break
        can_utility.press("Tab")
    assert expected <= reached


def test_auto_send_button_is_named_as_it_reads(can_utility):
    button = can_utility.one("push button", "Start Send")
    click(button)
    wait_for(lambda: button.get_name() == "Stop Send", 5, "the name Stop Send")
    assert can_utility.objects("push button", "Start Send") == []
    click(button)
    wait_for(lambda: button.get_name() == "Start Send", 5, "the name Start Send again")


# Each send in loopback adds two lines (the outcome and the frame itself):
# after eight sends the log keeps its fifteen newest lines, each shown whole.
def test_log_rows_are_readable_and_all_fifteen_shown_whole(can_utility):
    log = can_utility.one("table", "Received messages")
    assert table_rows(log)[0][0].startswith("DLL ver")
    send = can_utility.one("push button", "Send")
    for _ in range(8):
        click(send)
        time.sleep(0.1)
    wait_for(lambda: len(table_rows(log)) == 15 and "ID:0x7FF" in table_rows(log)[-1][0], 10, "fifteen lines")
    rows = table_rows(log)
    assert sum("Transmit Success." in row[0] for row in rows) >= 7
    view = Atspi.Component.get_extents(log, Atspi.CoordType.SCREEN)
    for row in range(15):
        cell = cell_extents(log, row, 0)
        assert view.y <= cell.y and cell.y + cell.height <= view.y + view.height, f"line {row + 1} is cut"

