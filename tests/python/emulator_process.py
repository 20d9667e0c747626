"""The adapter emulator program on a pseudo-terminal for one test, reached
through a symbolic link as TQR7300_CAN_PORT or a --port/channel argument."""

import os
import subprocess
import time
from pathlib import Path

import pytest


class EmulatorProcess:
    _started = 0

    def __init__(self, directory, *options):
        # Names of its own, so a second emulator in a test is not mistaken
        # for the first.
        EmulatorProcess._started += 1
        self.link = str(Path(directory) / f"ttyCAN{EmulatorProcess._started}")
        self.control = str(Path(directory) / f"control{EmulatorProcess._started}")
        program = os.environ.get("TQR7300_EMULATOR")
        if not program:
            pytest.skip("TQR7300_EMULATOR names no adapter emulator program")
        self.process = subprocess.Popen(
            [program, "--link", self.link, "--control", self.control, *options],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 5
        while not (os.path.islink(self.link) and os.path.exists(self.control)):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the adapter emulator did not start: " + self.process.stderr.read().decode())
            time.sleep(0.02)

    def command(self, line):
        """A control command (fault, transmit-status, loopback, traffic ...)."""
        with open(self.control, "w") as fifo:
            fifo.write(line + "\n")
        time.sleep(0.1)  # the emulator reads its FIFO between line events

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


@pytest.fixture
def emulator_factory(tmp_path):
    """Starts the emulator with the given options; stopped after the test."""
    started = []

    def start(*options):
        emulator = EmulatorProcess(tmp_path, *options)
        started.append(emulator)
        return emulator

    yield start
    for emulator in started:
        emulator.stop()


@pytest.fixture
def loopback(emulator_factory):
    """An adapter that reports the host's own frames back and nothing else."""
    return emulator_factory("--loopback", "--no-traffic")


@pytest.fixture
def traffic(emulator_factory):
    """An adapter on a bus with the simulated control units."""
    return emulator_factory()
