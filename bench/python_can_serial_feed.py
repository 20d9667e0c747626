#!/usr/bin/python3
"""The far end of python-can's own serial interface for the CPU bench: a
pseudo-terminal whose other side writes CAN frames in python-can's serial
framing, paced like the adapter emulator's flood.

    python_can_serial_feed.py --link PATH [--rate N]

Makes PATH a symbolic link to the pseudo-terminal's device and waits. On
SIGUSR1 it starts writing frames (identifier 0x100, eight data bytes that
count up as the emulator's flood does) at N a second (default 540, what the
adapter's 115,200-baud line carries); on SIGTERM or SIGINT it ends, printing
how many frames it wrote and at what rate."""
import argparse
import os
import signal
import struct
import sys
import time

FLOOD_ID = 0x100


def frame(sequence, millis):
    """One frame as python-can's serial interface reads it: 0xAA, time stamp,
    length, identifier, data, 0xBB."""
    counter = struct.pack("<I", sequence & 0xFFFFFFFF)
    data = counter + bytes(~b & 0xFF for b in counter)
    return b"\xaa" + struct.pack("<I", millis & 0xFFFFFFFF) + bytes([len(data)]) + struct.pack("<I", FLOOD_ID) + data + b"\xbb"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--link", required=True)
    parser.add_argument("--rate", type=float, default=540.0)
    options = parser.parse_args()
    if options.rate <= 0:
        print(f"python_can_serial_feed.py: --rate must be above 0, not {options.rate}", file=sys.stderr)
        return 2

    master, slave = os.openpty()
    name = os.ttyname(slave)
    try:
        os.unlink(options.link)
    except FileNotFoundError:
        pass
    os.symlink(name, options.link)

    state = {"flooding": False, "running": True}
    signal.signal(signal.SIGUSR1, lambda *_: state.update(flooding=True))
    signal.signal(signal.SIGTERM, lambda *_: state.update(running=False))
    signal.signal(signal.SIGINT, lambda *_: state.update(running=False))

    sent = 0
    started = None
    # The reader's side is never read here: the slave stays open so that the
    # line does not hang up between the viewer's opening and closing it.
    try:
        while state["running"]:
            if not state["flooding"]:
                signal.pause() if hasattr(signal, "pause") else time.sleep(0.1)
                continue
            now = time.monotonic()
            if started is None:
                started = now
            due = int((now - started) * options.rate) - sent
            chunk = b"".join(frame(sent + i, int(now * 1000)) for i in range(max(0, due)))
            if chunk:
                os.write(master, chunk)
                sent += due
            time.sleep(0.001)
    finally:
        os.unlink(options.link)
    if started is not None:
        elapsed = time.monotonic() - started
        print(f"python-can serial feed: {sent} frames in {elapsed:.1f} s ({sent / max(elapsed, 1e-9):.0f} /s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
