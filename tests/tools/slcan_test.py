"""tqr7300-can slcan: the bridge against the adapter emulator, driven by
python-can's own slcan interface and by raw bytes on its pseudo-terminal
(slcand's attach sequence, the kernel's line rules, bad input)."""

import os
import re
import select
import signal
import subprocess
import threading
import time

import can
import pytest

TOOL = os.environ.get("TQR7300_CAN_TOOL")
if not TOOL:
    pytest.skip("TQR7300_CAN_TOOL names no tqr7300-can program", allow_module_level=True)

FLOOD_ID = 0x100
# Frames the bridge holds for a client that does not read (besides what the
# pty itself holds).
kSlcanOutboxFrames = 1024


class Bridge:
    """The bridge on an emulator, until stop()."""

    def __init__(self, emulator, tmp_path, *options):
        self.link = str(tmp_path / "slcan")
        self.process = subprocess.Popen([TOOL, "slcan", "--port", emulator.link, "--link", self.link, *options],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.path = self.process.stdout.readline().strip()
        if not self.path:
            raise RuntimeError("the bridge did not start: " + self.process.stderr.read())

    def stop(self, how=signal.SIGTERM):
        """Ends it as a user would; its exit status and standard error."""
        if self.process.poll() is None:
            self.process.send_signal(how)
        _, err = self.process.communicate(timeout=10)
        return self.process.returncode, err


@pytest.fixture
def start_bridge(tmp_path):
    started = []

    def start(emulator, *options):
        bridge = Bridge(emulator, tmp_path, *options)
        started.append(bridge)
        return bridge

    yield start
    # A bridge the test left running must still be serving, and end cleanly:
    # exit 0 and nothing on standard error (a sanitizer's report included).
    for bridge in started:
        if bridge.process.returncode is None:
            assert bridge.process.poll() is None, "the bridge ended during the test"
            assert bridge.stop() == (0, "")


class RawClient:
    """The pty as slcand and the kernel use it: bytes written, bytes read."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)

    def write(self, data):
        os.write(self.fd, data)

    def read_until(self, done, timeout=5.0):
        """What arrives until done(bytes so far) holds (or the time-out)."""
        data = b""
        deadline = time.monotonic() + timeout
        while not done(data) and time.monotonic() < deadline:
            if select.select([self.fd], [], [], 0.05)[0]:
                data += os.read(self.fd, 65536)
        return data

    def read_quiet(self, quiet=0.3):
        """Everything until nothing has come for `quiet` seconds."""
        data = b""
        while select.select([self.fd], [], [], quiet)[0]:
            data += os.read(self.fd, 65536)
        return data

    def ask(self, data, answers=1):
        """Writes, then reads until `answers` lines (CR or BEL) have come."""
        self.write(data)
        return self.read_until(lambda got: got.count(b"\r") + got.count(b"\a") >= answers)

    def close(self):
        os.close(self.fd)


def in_any_order(data):
    """The answers in `data` (each ending in CR or BEL), sorted: a frame's
    `z` and its loopback echo come from two threads, in either order."""
    return sorted(re.findall(rb"[^\r\a]*[\r\a]", data))


@pytest.fixture
def raw_session(start_bridge):
    """A bridge on an emulator and a raw client on its pty (client.bridge),
    with the channel open unless told otherwise."""
    opened = []

    def start(emulator, open_channel=True):
        bridge = start_bridge(emulator)
        client = RawClient(bridge.path)
        client.bridge = bridge
        opened.append(client)
        if open_channel:
            assert client.ask(b"O\r") == b"\r"
        return client

    yield start
    for client in opened:
        client.close()


def kernel_frames(data):
    """The kernel's slcan rules on what the bridge wrote: a line ends at CR
    or BEL; lines of 4 characters or fewer are ignored, lines over 33 are
    dropped; t/T/r/R give frames (anything after the data is ignored), any
    other line is dropped. Also checks what the kernel would not: no LF."""
    assert b"\n" not in data
    frames = []
    for line in re.split(rb"[\r\a]", data):
        if len(line) <= 4 or len(line) > 33:
            continue
        kind = chr(line[0])
        if kind not in "tTrR":
            continue
        id_digits = 8 if kind in "TR" else 3
        arbitration_id = int(line[1:1 + id_digits], 16)
        dlc = int(line[1 + id_digits:2 + id_digits])
        payload = b"" if kind in "rR" else bytes.fromhex(line[2 + id_digits:2 + id_digits + 2 * dlc].decode())
        frames.append((kind, arbitration_id, dlc, payload))
    return frames


def flood_payload(number):
    sequence = number.to_bytes(4, "little")
    return sequence + bytes(b ^ 0xFF for b in sequence)


def flood_numbers(frames):
    numbers = []
    for kind, arbitration_id, dlc, payload in frames:
        assert (kind, arbitration_id, dlc) == ("t", FLOOD_ID, 8)
        number = int.from_bytes(payload[:4], "little")
        assert payload == flood_payload(number)
        numbers.append(number)
    return numbers


def slcan_bus(bridge, **kwargs):
    return can.Bus(interface="slcan", channel=bridge.path, bitrate=500000, sleep_after_open=0, **kwargs)


def every_kind_and_length():
    frames = []
    for length in range(9):
        data = bytes(range(0x11, 0x11 + length))
        frames.append(can.Message(arbitration_id=0x100 + length, data=data, is_extended_id=False))
        frames.append(can.Message(arbitration_id=0x1ABCDE00 + length, data=data, is_extended_id=True))
        frames.append(can.Message(arbitration_id=0x200 + length, dlc=length, is_remote_frame=True,
                                  is_extended_id=False))
        frames.append(can.Message(arbitration_id=0x18FEEE00 + length, dlc=length, is_remote_frame=True,
                                  is_extended_id=True))
    return frames


def shape(message):
    return (message.arbitration_id, message.is_extended_id, message.is_remote_frame, message.dlc,
            bytes(message.data))


def receive(bus, count, timeout=10.0):
    received = []
    deadline = time.monotonic() + timeout
    while len(received) < count and time.monotonic() < deadline:
        message = bus.recv(0.5)
        if message is not None:
            received.append(message)
    return received


# start, stop and the link


@pytest.mark.parametrize("how", [signal.SIGTERM, signal.SIGINT], ids=["sigterm", "sigint"])
def test_the_pty_path_comes_first_the_link_points_to_it_and_a_stop_signal_exits_0(
        loopback, start_bridge, how):
    bridge = start_bridge(loopback)
    assert re.fullmatch(r"/dev/pts/\d+", bridge.path)
    assert os.readlink(bridge.link) == bridge.path
    status, err = bridge.stop(how)
    assert (status, err) == (0, "")
    assert not os.path.lexists(bridge.link)


def test_a_missing_adapter_exits_1_naming_the_port(tmp_path):
    missing = str(tmp_path / "no-adapter")
    result = subprocess.run([TOOL, "slcan", "--port", missing, "--link", str(tmp_path / "slcan")],
                            capture_output=True, text=True, timeout=30)
    assert (result.returncode, result.stdout) == (1, "")
    assert result.stderr == (f"tqr7300-can: connecting to the adapter on {missing} failed: "
                             "the serial port cannot be opened or is not open (-1): it does not exist\n")
    assert not os.path.lexists(tmp_path / "slcan")


@pytest.mark.parametrize("loss", ["killed", "hangup"])
def test_a_lost_adapter_exits_1_naming_the_port(emulator_factory, raw_session, loss):
    emulator = emulator_factory("--no-traffic")
    client = raw_session(emulator)
    if loss == "killed":
        emulator.process.kill()
        emulator.process.wait()
    else:
        emulator.command("hangup 0")
    # Found about two seconds after the line fell silent; the time-out only
    # guards against a hang.
    _, err = client.bridge.process.communicate(timeout=10)
    assert client.bridge.process.returncode == 1
    assert f"tqr7300-can: lost the adapter on {emulator.link}: " in err
    assert not os.path.lexists(client.bridge.link)


def test_a_link_over_a_file_that_is_no_link_is_refused_and_the_file_kept(loopback, tmp_path):
    kept = tmp_path / "slcan"
    kept.write_text("mine\n")
    result = subprocess.run([TOOL, "slcan", "--port", loopback.link, "--link", str(kept)], capture_output=True,
                            text=True, timeout=30)
    assert (result.returncode, result.stdout) == (1, "")
    assert f"cannot place the link {kept}: a file that is not a symbolic link is there" in result.stderr
    assert kept.read_text() == "mine\n"


@pytest.mark.parametrize("arguments, message", [
    (("slcan", "extra"), 'unexpected argument "extra" for slcan'),
    (("slcan", "--link"), "--link"),
    (("slcan", "--speed", "500k"), 'unknown option "--speed"'),
], ids=["operand", "link_without_path", "speed"])
def test_bad_usage_exits_2(arguments, message):
    result = subprocess.run([TOOL, arguments[0], "--port", "/nonexistent/never-opened", *arguments[1:]],
                            capture_output=True, text=True, timeout=30)
    assert (result.returncode, result.stdout) == (2, "")
    assert message in result.stderr


# python-can's slcan interface through the bridge


def test_python_can_opens_at_500k_and_every_kind_and_length_comes_back_as_sent(emulator_factory, start_bridge):
    # The adapter starts at 100 kbit/s: python-can's S6 must reach it as code 14.
    emulator = emulator_factory("--loopback", "--no-traffic", "--speed", "9", "--verbose")
    bridge = start_bridge(emulator)
    sent = every_kind_and_length()
    with slcan_bus(bridge) as bus:
        assert bus.get_version(2) == (1, 8)
        assert bus.get_serial_number(2) == "TQR0"
        for message in sent:
            bus.send(message)
        received = receive(bus, len(sent))
    assert [shape(m) for m in received] == [shape(m) for m in sent]
    emulator.stop()
    host_bytes = " ".join(line.split(":", 1)[1].strip() for line in emulator.process.stderr.read().decode().splitlines()
                          if line.startswith("host:"))
    assert "F1 06 03 01 0E" in host_bytes  # the speed request for code 14


def test_python_can_sends_and_receives_1000_frames_each_way_at_the_lines_rate(loopback, start_bridge):
    """Sent back to back while the echoes are read in a second thread:
    every frame reaches the bus and comes back, in order."""
    sent = [can.Message(arbitration_id=n % 0x800, data=n.to_bytes(4, "little") + bytes(4), is_extended_id=False)
            for n in range(1000)]
    bridge = start_bridge(loopback)
    with slcan_bus(bridge) as bus:
        received = []
        reader = threading.Thread(target=lambda: received.extend(receive(bus, len(sent), timeout=60)))
        reader.start()
        for message in sent:
            bus.send(message)
        reader.join()
    assert [shape(m) for m in received] == [shape(m) for m in sent]
    assert bridge.stop() == (0, "")


def test_python_can_receives_a_1000_frame_flood_at_the_lines_rate_nothing_lost(emulator_factory, start_bridge):
    emulator = emulator_factory("--no-traffic")
    bridge = start_bridge(emulator)
    with slcan_bus(bridge) as bus:
        # Answers come in order: once the version is back, the channel is
        # open (python-can reads no other reply).
        assert bus.get_version(2) == (1, 8)
        emulator.command("flood 1000")
        received = receive(bus, 1000, timeout=60)
    assert [m.arbitration_id for m in received] == [FLOOD_ID] * 1000
    assert [bytes(m.data) for m in received] == [flood_payload(n) for n in range(1000)]
    assert bridge.stop() == (0, "")


def test_python_can_closes_and_a_second_client_reopens(loopback, start_bridge):
    bridge = start_bridge(loopback)
    for client in range(2):
        with slcan_bus(bridge) as bus:
            bus.send(can.Message(arbitration_id=0x300 + client, data=[client], is_extended_id=False))
            received = receive(bus, 1)
        assert [shape(m) for m in received] == [(0x300 + client, False, False, 1, bytes([client]))]
    assert bridge.stop() == (0, "")


# the raw bytes of slcand and other clients


def test_slcands_attach_and_detach_bytes_played_raw(emulator_factory, raw_session):
    emulator = emulator_factory("--no-traffic")
    client = raw_session(emulator, open_channel=False)
    # slcand -o -f -s6: C and S6 in one write, F, O; it reads nothing.
    client.write(b"C\rS6\r")
    client.write(b"F\r")
    client.write(b"O\r")
    time.sleep(0.3)
    emulator.command("flood 10")
    data = client.read_until(lambda got: got.count(b"\r") >= 4 + 10)
    assert data.startswith(b"\r\rF00\r\r")  # what the kernel ignores (4 characters or fewer)
    assert flood_numbers(kernel_frames(data)) == list(range(10))
    # Detach: C; no frame follows its reply.
    client.write(b"C\r")
    time.sleep(0.3)
    emulator.command("flood 5")
    assert client.read_quiet(0.5) == b"\r"


def test_no_frame_that_arrived_while_closed_is_forwarded(emulator_factory, raw_session):
    emulator = emulator_factory("--no-traffic")
    client = raw_session(emulator)
    assert client.ask(b"C\r") == b"\r"
    emulator.command("flood 20")
    time.sleep(0.3)
    assert client.ask(b"O\r") == b"\r"
    assert client.read_quiet(0.3) == b""
    emulator.command("flood 3")  # its numbers go on from the first flood's
    assert flood_numbers(kernel_frames(client.read_until(lambda got: got.count(b"\r") >= 3))) == [20, 21, 22]


MALFORMED = [b"t8000", b"T200000000", b"t1239" + b"00" * 9, b"t123", b"t1232AAB", b"t1231AABB", b"t1231GG",
             b"r1231AA", b"S7", b"S0", b"L", b"s031C", b"X0", b"K", b"Z2", b"O1", b"m00000000",
             b"t1231" + b"A" * 70]


def test_every_malformed_or_refused_line_gets_one_bell_and_nothing_reaches_the_bus(loopback, raw_session):
    client = raw_session(loopback)
    for line in MALFORMED:
        assert client.ask(line + b"\r") == b"\a", line
    # All in one write: one BEL each, and no echo (nothing was sent).
    client.write(b"".join(line + b"\r" for line in MALFORMED))
    assert client.read_quiet(0.5) == b"\a" * len(MALFORMED)
    # A line over 64 characters without its CR yet: one BEL at once.
    assert client.ask(b"t" * 65) == b"\a"
    client.write(b"t" * 100 + b"\r")  # its rest, dropped up to the CR
    assert client.read_quiet(0.3) == b""
    # The bridge goes on.
    assert in_any_order(client.ask(b"t1231AB\r", answers=2)) == in_any_order(b"z\rt1231AB\r")


def test_a_frame_while_closed_is_a_bell_and_is_not_sent(loopback, raw_session):
    client = raw_session(loopback, open_channel=False)
    assert client.ask(b"t1231AB\r") == b"\a"
    assert client.ask(b"O\r") == b"\r"
    assert client.read_quiet(0.3) == b""


def test_lines_in_pieces_and_several_in_one_write(loopback, raw_session):
    client = raw_session(loopback)
    for piece in (b"t12", b"32A", b"ABB\rT1F33", b"445510F\rr45", b"64\r"):
        client.write(piece)
        time.sleep(0.05)
    data = client.read_until(lambda got: got.count(b"\r") >= 6)
    replies = [line for line in data.split(b"\r")[:-1] if len(line) <= 1]
    assert replies == [b"z", b"Z", b"z"]
    assert kernel_frames(data) == [("t", 0x123, 2, b"\xaa\xbb"), ("T", 0x1F334455, 1, b"\x0f"), ("r", 0x456, 4, b"")]
    # Several requests in one write, CR LF too: answers in order.
    assert client.ask(b"V\r\nN\rF\r", answers=3) == b"V0108\rNTQR0\rF00\r"


@pytest.mark.parametrize("status, reply", [("0", b"\a"), ("3", b"\a"), ("2", b"z\r")],
                         ids=["failed", "buffer_full", "pending"])
def test_the_adapters_transmit_status_decides_the_reply(loopback, raw_session, status, reply):
    client = raw_session(loopback)
    loopback.command(f"transmit-status {status}")
    assert client.ask(b"t1230\r") == reply
    if status == "3":
        assert client.ask(b"F\r") == b"F02\r"


def test_a_frame_the_adapter_does_not_answer_is_a_bell_and_the_bridge_goes_on(loopback, raw_session):
    client = raw_session(loopback)
    # A frame first, so the line has just been heard from and the bridge's
    # check on a silent adapter cannot be the request the fault meets.
    assert in_any_order(client.ask(b"t7770\r", answers=2)) == in_any_order(b"z\rt7770\r")
    loopback.command("fault no-reply 1")
    # The adapter sends the frame (its echo comes back) but its reply never
    # comes: a BEL once the library has waited its 1000 ms.
    assert client.ask(b"t1230\r", answers=2) == b"t1230\r\a"
    assert in_any_order(client.ask(b"t4560\r", answers=2)) == in_any_order(b"z\rt4560\r")


def test_time_stamps_count_milliseconds_within_the_kernels_line_limit(emulator_factory, raw_session):
    emulator = emulator_factory("--no-traffic")
    client = raw_session(emulator, open_channel=False)
    assert client.ask(b"Z1\r") == b"\r"
    assert client.ask(b"O\r") == b"\r"
    emulator.command("flood 20")
    data = client.read_until(lambda got: got.count(b"\r") >= 20)
    lines = data.split(b"\r")[:-1]
    assert [len(line) for line in lines] == [1 + 3 + 1 + 16 + 4] * 20
    stamps = [int(line[-4:], 16) for line in lines]
    assert all(0 <= stamp <= 0xEA5F for stamp in stamps)
    # The flood's reports come about 2 ms apart on the line.
    assert all(0 <= (b - a) % 60000 < 1000 for a, b in zip(stamps, stamps[1:]))
    assert flood_numbers(kernel_frames(data)) == list(range(20))
    assert client.ask(b"Z0\r") == b"\r"


def test_a_client_that_reads_too_slowly_loses_the_newest_frames_counted_and_flagged(
        emulator_factory, raw_session):
    emulator = emulator_factory("--no-traffic")
    client = raw_session(emulator)
    emulator.command("flood 3000 unpaced")
    time.sleep(3)  # the client reads nothing meanwhile
    data = client.read_quiet(0.5)
    numbers = flood_numbers(kernel_frames(data))
    assert 0 < len(numbers) < 3000
    # The first to arrive are kept, then the newest are dropped while the
    # queue is full; what is kept stays in order.
    assert numbers[:kSlcanOutboxFrames] == list(range(kSlcanOutboxFrames))
    assert numbers == sorted(set(numbers))
    assert client.ask(b"F\r") == b"F08\r"  # overrun, once
    assert client.ask(b"F\r") == b"F00\r"
    status, err = client.bridge.stop()
    assert status == 0
    assert err == (f"tqr7300-can: {3000 - len(numbers)} received frames dropped: "
                   "the client did not read them in time\n")
