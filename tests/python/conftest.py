import pytest

from emulator_process import EmulatorProcess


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
