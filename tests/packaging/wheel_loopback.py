"""In the virtual environment the wheel was installed into: python-can finds
the interface through the wheel's entry point, the package and the library
it loads both come from the environment, the package's version is the
kit's, and a frame goes round the emulator's loopback.
    python wheel_loopback.py VENV DEVICE VERSION"""

import importlib.metadata
import os
import sys

import can

venv, device, version = os.path.realpath(sys.argv[1]), sys.argv[2], sys.argv[3]


def inside_venv(path):
    return os.path.realpath(path).startswith(venv + os.sep)


import can_tqr7300  # noqa: E402

assert inside_venv(can_tqr7300.__file__), can_tqr7300.__file__
assert importlib.metadata.version("can-tqr7300") == version, importlib.metadata.version("can-tqr7300")
assert can_tqr7300.__version__ == version, can_tqr7300.__version__
with can.Bus(interface="tqr7300", channel=device, bitrate=500000) as bus:
    with open("/proc/self/maps") as maps:
        libraries = {line.split()[-1] for line in maps if "libTQR7300_CAN" in line}
    assert len(libraries) == 1 and all(inside_venv(path) for path in libraries), libraries
    bus.send(can.Message(arbitration_id=0x1F334455, data=[1, 2, 3, 4, 5, 6, 7, 8], is_extended_id=True))
    got = bus.recv(2.0)
    assert got is not None and got.arbitration_id == 0x1F334455 and got.is_extended_id, got
    assert bytes(got.data) == bytes(range(1, 9)), got
print(f"can_tqr7300 {version} from the wheel, library {libraries.pop()}: loopback passed")
