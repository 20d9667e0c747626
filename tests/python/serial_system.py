"""A folder that stands for a Linux system's / when its serial ports are
listed (TQR7300_CAN_SYSTEM_ROOT): /sys/class/tty entries as the kernel makes
them for a USB serial adapter, a USB modem-class adapter, a fitted on-board
port and placeholders, and udev's /dev/serial/by-id links."""

import os
from pathlib import Path

USB_SERIAL_NAME = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K4B5X-if00-port0"


def _link(path, target):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.symlink_to(target)


def _device(root, tty, device, subsystem, driver=None, product=None, kind=None):
    """sys/class/tty/<tty> -> the device folder `device` (below sys/devices)."""
    folder = root / "sys/devices" / device
    folder.mkdir(parents=True, exist_ok=True)
    _link(folder / "subsystem", os.path.relpath(root / "sys/bus" / subsystem, folder))
    if driver:
        _link(folder / "driver", os.path.relpath(root / "sys/bus" / subsystem / "drivers" / driver, folder))
    if product:
        (folder.parent.parent / "product").write_text(product + "\n")
    entry = root / "sys/class/tty" / tty
    entry.mkdir(parents=True)
    _link(entry / "device", os.path.relpath(folder, entry))
    if kind is not None:
        (entry / "type").write_text(f"{kind}\n")


def make_serial_system(root, usb_serial=None, usb_modem=None):
    """The ports below `root`; `usb_serial`/`usb_modem`: what /dev/ttyUSB0 and
    /dev/ttyACM0 lead to (an emulator's pty), None for nothing behind it."""
    root = Path(root)
    _device(root, "ttyUSB0", "pci0/usb1/1-1/1-1:1.0/ttyUSB0", "usb-serial", "ftdi_sio", "FT232R USB UART")
    _device(root, "ttyACM0", "pci0/usb1/1-2/1-2:1.0", "usb", "cdc_acm")
    (root / "sys/devices/pci0/usb1/1-2/product").write_text("CAN Adapter\n")
    _device(root, "ttyS0", "pnp0/00:01/00:01:0/00:01:0.0", "serial-base", kind=4)
    _device(root, "ttyS1", "platform/serial8250/tty/ttyS1", "platform", "serial8250")  # a placeholder
    _device(root, "ttyS2", "pnp0/00:02/00:02:0/00:02:0.0", "serial-base", kind=0)     # not fitted
    (root / "sys/class/tty/tty0").mkdir(parents=True)                                   # a console, no device
    _link(root / USB_SERIAL_NAME.lstrip("/"), "../../ttyUSB0")
    (root / "dev").mkdir(exist_ok=True)
    for name, target in (("ttyUSB0", usb_serial), ("ttyACM0", usb_modem)):
        if target is not None:
            (root / "dev" / name).symlink_to(target)
    return root


# What listing the ports above shows: name, device, description.
LISTED = [
    (USB_SERIAL_NAME, "/dev/ttyUSB0", "FT232R USB UART (ftdi_sio)"),
    ("/dev/ttyACM0", "/dev/ttyACM0", "CAN Adapter (cdc_acm)"),
    ("/dev/ttyS0", "/dev/ttyS0", "serial"),
]
