#!/usr/bin/python3
"""The slcan bridge with python-can's own slcan interface as its client,
against the adapter emulator playing the 115200-baud line:

    slcan_bridge_figures.py TOOL EMULATOR [--quick]

Prints python-can's receive rate through the bridge during a flood at the
line's full rate (and whether anything was lost), the bridge process's own
CPU share at that rate and on a silent line (all its threads, the library's
receiver included, from /proc/PID/task/*/schedstat in nanoseconds)."""
import glob
import os
import resource
import subprocess
import sys
import tempfile
import time

try:
    import can
except ImportError:
    print("slcan bridge figures: python-can is not installed; skipped")
    sys.exit(0)

FLOOD_ID = 0x100


def thread_cpu_seconds(pid):
    """CPU time of each thread of `pid` so far, by thread: the bridge's own
    are named slcan-*; the library's receiver keeps the program's name."""
    seconds = {}
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(task + "/schedstat") as stat, open(task + "/comm") as comm:
                name = comm.read().strip()
                if name.startswith("slcan-"):
                    kind = "bridge"
                elif os.path.basename(task) == str(pid):
                    kind = "bridge"  # the main thread, in ppoll
                else:
                    kind = "library"
                seconds[kind] = seconds.get(kind, 0) + int(stat.read().split()[0]) / 1e9
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that just ended
    return seconds


def cpu_seconds(pid):
    """CPU time of every thread of `pid` so far."""
    return sum(thread_cpu_seconds(pid).values())


def shares(before, after, wall):
    """The CPU share of the bridge's own threads and of the library's receiver."""
    return {kind: (after.get(kind, 0) - before.get(kind, 0)) / wall * 100 for kind in ("bridge", "library")}


def own_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


def wait_for(path, process, what):
    deadline = time.monotonic() + 10
    while not os.path.exists(path):
        if process.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError(what + " did not start")
        time.sleep(0.02)


def main():
    tool, emulator_program = sys.argv[1:3]
    quick = "--quick" in sys.argv[3:]
    flood = 2000 if quick else 10000
    idle_seconds = 3 if quick else 10
    folder = tempfile.mkdtemp(prefix="slcan-figures-")
    link, control = os.path.join(folder, "adapter"), os.path.join(folder, "control")
    emulator = subprocess.Popen([emulator_program, "--link", link, "--control", control, "--no-traffic"],
                                stdout=subprocess.DEVNULL)
    bridge = None
    try:
        wait_for(control, emulator, "the emulator")
        bridge = subprocess.Popen([tool, "slcan", "--port", link], stdout=subprocess.PIPE, text=True)
        path = bridge.stdout.readline().strip()
        with can.Bus(interface="slcan", channel=path, bitrate=500000, sleep_after_open=0) as bus:
            bus.get_version(2)  # the channel is open once the answer is back

            cpu0, own0, wall0 = thread_cpu_seconds(bridge.pid), own_cpu_seconds(), time.monotonic()
            with open(control, "w") as fifo:
                fifo.write(f"flood {flood}\n")
            numbers = []
            while len(numbers) < flood:
                message = bus.recv(2.0)
                if message is None:
                    break
                if message.arbitration_id == FLOOD_ID:
                    numbers.append(int.from_bytes(message.data[:4], "little"))
            wall = time.monotonic() - wall0
            split = shares(cpu0, thread_cpu_seconds(bridge.pid), wall)
            own = (own_cpu_seconds() - own0) / wall * 100
            in_order = numbers == list(range(len(numbers)))
            print("slcan bridge: python-can slcan receives a %d-frame flood at the line's rate: %.0f frames/s, "
                  "%d lost%s" % (flood, len(numbers) / wall, flood - len(numbers), "" if in_order else ", OUT OF ORDER"))
            print("slcan bridge: CPU of the bridge at that rate %.3f %% of one core: its own threads %.3f %%, "
                  "the library's receiver %.3f %% (python-can itself %.1f %%)"
                  % (split["bridge"] + split["library"], split["bridge"], split["library"], own))

            time.sleep(1)  # the flood's last reports are through
            cpu0, wall0 = cpu_seconds(bridge.pid), time.monotonic()
            time.sleep(idle_seconds)
            share = (cpu_seconds(bridge.pid) - cpu0) / (time.monotonic() - wall0) * 100
            print("slcan bridge: CPU of the bridge on a silent line, channel open, %.3f %% of one core over %d s"
                  % (share, idle_seconds))
    finally:
        if bridge is not None:
            bridge.terminate()
            bridge.wait(10)
        emulator.terminate()
        emulator.wait(10)


if __name__ == "__main__":
    main()
