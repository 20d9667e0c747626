#!/usr/bin/python3
"""python-can's own serial interface on a pseudo-terminal, as a peer to
compare the kit's library with: a separate echo process on the far end
sends every frame back.

    python_can_peers.py [--quick]

Prints the same kinds of figures as can_library_figures: the round trip
(send, echo, recv) median and 99th percentile, and the CPU share of a
process that waits in recv(1.0) on a silent line."""
import os
import resource
import select
import signal
import sys
import time

try:
    import can
except ImportError:
    print("python-can peers: python-can is not installed; skipped")
    sys.exit(0)


def cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


def start_echo(master):
    """A child process that writes back whatever arrives on the pty."""
    pid = os.fork()
    if pid == 0:
        try:
            while True:
                select.select([master], [], [])
                data = os.read(master, 4096)
                if not data:
                    break
                os.write(master, data)
        finally:
            os._exit(0)
    return pid


def main():
    quick = "--quick" in sys.argv[1:]
    calls = 500 if quick else 5000
    idle_seconds = 2 if quick else 10
    master, slave = os.openpty()
    name = os.ttyname(slave)
    echo = start_echo(master)
    try:
        bus = can.Bus(interface="serial", channel=name, baudrate=115200)
        try:
            message = can.Message(arbitration_id=0x7FF, is_extended_id=False, data=bytes(range(0x19, 0x21)))
            times = []
            failed = 0
            for _ in range(calls):
                t0 = time.perf_counter()
                bus.send(message)
                if bus.recv(1.0) is None:
                    failed += 1
                times.append((time.perf_counter() - t0) * 1000.0)
            times.sort()
            print("python-can serial: round trip send -> echo -> recv %d calls, median %.3f ms, "
                  "99th percentile %.3f ms, failed %d"
                  % (calls, times[len(times) // 2], times[len(times) * 99 // 100], failed))

            os.kill(echo, signal.SIGSTOP)  # a silent line
            cpu0, wall0 = cpu_seconds(), time.monotonic()
            while time.monotonic() - wall0 < idle_seconds:
                bus.recv(1.0)
            share = (cpu_seconds() - cpu0) / (time.monotonic() - wall0) * 100.0
            print("python-can serial: idle %.3f %% of one core over %d s in recv(1.0) on a silent line"
                  % (share, idle_seconds))
        finally:
            bus.shutdown()
    finally:
        os.kill(echo, signal.SIGKILL)
        os.waitpid(echo, 0)
        os.close(master)
        os.close(slave)


if __name__ == "__main__":
    main()
