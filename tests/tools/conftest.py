# The emulator fixtures are shared with the python-can interface's tests.
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "python"))

from emulator_process import emulator_factory, loopback, traffic  # noqa: E402,F401
