# The emulator fixtures live beside the helper that starts the program.
from emulator_process import emulator_factory, loopback, traffic  # noqa: F401
