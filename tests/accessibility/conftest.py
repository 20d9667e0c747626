"""Fixtures: each program started for one test (the CAN utility with the
adapter emulator in loopback, the device utility on a simulated device with
a state folder of its own) and the names its layout descriptions give."""

import os
import subprocess
import time

import pytest

from atspi_program import Program, layout_names


def program_path(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.skip(variable + " names no program")
    return path


@pytest.fixture
def can_utility(tmp_path):
    link = str(tmp_path / "ttyCAN")
    emulator = subprocess.Popen([program_path("TQR7300_EMULATOR"), "--link", link, "--loopback", "--no-traffic"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 5
    while not os.path.islink(link) and time.monotonic() < deadline:
        time.sleep(0.02)
    program = Program([program_path("TQR7300_CAN_UTILITY")], {"TQR7300_CAN_PORT": link}, "TQR7300_CAN_Utility")
    yield program
    program.stop()
    emulator.terminate()
    emulator.wait(5)


@pytest.fixture
def device_utility(tmp_path):
    program = Program([program_path("TQR7300_UTILITY")], {"TQR7300_STATE_DIR": str(tmp_path)}, "TQR73XX_Utility")
    yield program
    program.stop()


@pytest.fixture(scope="session")
def can_layouts():
    return layout_names(program_path("TQR7300_CAN_LAYOUT_NAMES"))


@pytest.fixture(scope="session")
def device_layouts():
    return layout_names(program_path("TQR7300_DEVICE_LAYOUT_NAMES"))
