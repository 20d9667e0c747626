"""Debian's python3 with python3-can uses the interface from an unpacked
package: python-can finds "tqr7300" through the package's entry point, the
package loads the unpacked library by its SONAME, and two frames go round
the emulator's loopback.
    python3 python_loopback.py STAGE DEVICE"""

import importlib.metadata
import os
import sys

import can

stage, device = (os.path.realpath(path) for path in sys.argv[1:3])
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def inside_stage(path):
    return os.path.realpath(path).startswith(stage + os.sep)


entry_points = [ep for ep in importlib.metadata.entry_points(group="can.interface") if ep.name == "tqr7300"]
check(len(entry_points) == 1, f"one can.interface entry point tqr7300 expected, found {entry_points}")
for ep in entry_points:
    check(ep.value == "can_tqr7300.bus:TQR7300Bus", f"the entry point names {ep.value}")
    check(inside_stage(str(ep.dist.locate_file(""))), f"the entry point comes from {ep.dist.locate_file('')}")

sent = [
    can.Message(arbitration_id=0x123, data=bytes.fromhex("1122334455667788"), is_extended_id=False),
    can.Message(arbitration_id=0x1F334455, data=b"\x00", is_extended_id=True),
]
with can.Bus(interface="tqr7300", channel=device, bitrate=500000) as bus:
    import can_tqr7300

    check(inside_stage(can_tqr7300.__file__), f"can_tqr7300 imported from {can_tqr7300.__file__}")
    with open("/proc/self/maps") as maps:
        libraries = {line.split()[-1] for line in maps if "libTQR7300_CAN" in line}
    check(len(libraries) == 1 and all(inside_stage(path) for path in libraries),
          f"the library loaded from {sorted(libraries)}, not from the unpacked package")
    for message in sent:
        bus.send(message, timeout=2)
        received = bus.recv(timeout=2)
        check(received is not None, f"{message} did not come back")
        if received is not None:
            fields = ("arbitration_id", "is_extended_id", "is_remote_frame", "dlc", "data")
            check(all(getattr(message, f) == getattr(received, f) for f in fields),
                  f"sent {message}, received {received}")
            print(f"python_loopback: {received}")

for failure in failures:
    print(f"python_loopback: {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
