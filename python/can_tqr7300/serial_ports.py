"""The serial ports a user would pick the adapter's from, found as
``tqr7300-can list`` finds them: on Linux the serial devices the kernel
knows (USB serial adapters under their stable /dev/serial/by-id names;
placeholders of ports that are not fitted left out), on Windows the COM
ports. Nothing is opened."""

import os
import re
from pathlib import Path

# The folder that stands for / (tests build a system's /dev and /sys there).
ROOT_VARIABLE = "TQR7300_CAN_SYSTEM_ROOT"


def _first_line(path):
    try:
        lines = path.read_text().splitlines()
    except OSError:
        return ""
    return lines[0] if lines else ""


def _link(path):
    try:
        return os.readlink(path)
    except OSError:
        return ""


def _fitted(tty):
    """The kernel knows a device behind it, and it is not a placeholder
    (platform serial8250, or a port of type 0, unknown)."""
    if not (tty / "device").exists():
        return False
    if Path(_link(tty / "device" / "subsystem")).name == "platform":
        return False
    return not (tty / "type").exists() or _first_line(tty / "type") != "0"


def _description(tty):
    """The USB product name and the driver at the device or above it."""
    product, driver = "", ""
    try:
        place = (tty / "device").resolve(strict=True)
    except OSError:
        return "serial"
    for _ in range(3):
        if not product and (place / "product").exists():
            product = _first_line(place / "product")
        named = _link(place / "driver")
        if not driver and named and "/serial-base/" not in named:
            driver = Path(named).name
        place = place.parent
    if not product:
        return driver or "serial"
    return f"{product} ({driver})" if driver else product


def _linux_ports():
    root = os.environ.get(ROOT_VARIABLE, "")
    stable = {}
    by_id = Path(root + "/dev/serial/by-id")
    if by_id.is_dir():
        for entry in by_id.iterdir():
            target = _link(entry)
            if not target:
                continue
            device = "/dev/" + Path(target).name
            name = "/dev/serial/by-id/" + entry.name
            if device not in stable or name < stable[device]:
                stable[device] = name
    ports = []
    ttys = Path(root + "/sys/class/tty")
    if ttys.is_dir():
        for tty in ttys.iterdir():
            if _fitted(tty):
                device = "/dev/" + tty.name
                ports.append((stable.get(device, device), device, _description(tty)))
    return sorted(ports)


def _windows_ports():
    import winreg
    ports = []
    try:
        with winreg.OpenKey(winreg.HKEY_LOCAL_MACHINE, r"HARDWARE\DEVICEMAP\SERIALCOMM") as key:
            index = 0
            while True:
                try:
                    device, name, _ = winreg.EnumValue(key, index)
                except OSError:
                    break
                index += 1
                if re.fullmatch(r"COM\d+", str(name).upper()):
                    ports.append((str(name).upper(), device, "serial port"))
    except OSError:
        pass
    return sorted(set(ports), key=lambda port: int(port[0][3:]))


def list_ports():
    """[(name to open, device, description)], sorted."""
    return _windows_ports() if os.name == "nt" else _linux_ports()
