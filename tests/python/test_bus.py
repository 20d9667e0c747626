"""The tqr7300 python-can interface against the adapter emulator."""

import os
import signal
import subprocess
import sys
import time

import can
import pytest

from can_tqr7300 import BITRATES


def open_bus(emulator, **kwargs):
    return can.Bus(interface="tqr7300", channel=emulator.link, **kwargs)


def receive_all(bus, timeout=0.3):
    """Everything that arrives until the bus has been quiet for `timeout`."""
    messages = []
    while (message := bus.recv(timeout)) is not None:
        messages.append(message)
    return messages


FRAMES = {
    "standard_data": can.Message(arbitration_id=0x123, data=[0xDE, 0xAD, 0xBE, 0xEF], is_extended_id=False),
    "standard_eight_bytes": can.Message(arbitration_id=0x7FF, data=range(1, 9), is_extended_id=False),
    "standard_empty": can.Message(arbitration_id=0x001, data=[], is_extended_id=False),
    "extended_data": can.Message(arbitration_id=0x1F334455, data=[0x00], is_extended_id=True),
    "standard_remote": can.Message(arbitration_id=0x456, is_remote_frame=True, dlc=4, is_extended_id=False),
    "extended_remote": can.Message(arbitration_id=0x18FEEE00, is_remote_frame=True, dlc=0, is_extended_id=True),
}


@pytest.mark.parametrize("name", FRAMES)
def test_a_sent_frame_comes_back_in_loopback_as_sent(loopback, name):
    sent = FRAMES[name]
    with open_bus(loopback, bitrate=500000) as bus:
        bus.send(sent, timeout=1)
        received = bus.recv(2)
    assert received is not None
    assert received.arbitration_id == sent.arbitration_id
    assert received.is_extended_id == sent.is_extended_id
    assert received.is_remote_frame == sent.is_remote_frame
    assert received.dlc == sent.dlc
    assert bytes(received.data) == (b"" if sent.is_remote_frame else bytes(sent.data))
    assert received.is_rx and received.channel == loopback.link


def test_many_frames_arrive_in_order(loopback):
    with open_bus(loopback) as bus:
        for number in range(40):
            bus.send(can.Message(arbitration_id=0x200 + number, data=[number], is_extended_id=False), timeout=1)
        received = receive_all(bus)
    assert [(m.arbitration_id, bytes(m.data)) for m in received] == [(0x200 + n, bytes([n])) for n in range(40)]


def test_recv_without_traffic_returns_none_after_its_timeout(loopback):
    with open_bus(loopback) as bus:
        assert bus.recv(0.05) is None


def ids_after_sending(bus, frames):
    for arbitration_id, extended in frames:
        bus.send(can.Message(arbitration_id=arbitration_id, is_extended_id=extended, data=[1]), timeout=1)
    return [(m.arbitration_id, m.is_extended_id) for m in receive_all(bus)]


MIXED = [(0x123, False), (0x124, False), (0x123, True), (0x18FEEE00, True), (0x18FEEE01, True), (0x7FF, False)]

FILTER_CASES = {
    "standard_exact": ([{"can_id": 0x123, "can_mask": 0x7FF, "extended": False}], [(0x123, False)]),
    "extended_exact": ([{"can_id": 0x18FEEE00, "can_mask": 0x1FFFFFFF, "extended": True}],
                       [(0x18FEEE00, True)]),
    "extended_masked": ([{"can_id": 0x18FEEE00, "can_mask": 0x1FFFFF00, "extended": True}],
                        [(0x18FEEE00, True), (0x18FEEE01, True)]),
    "either_kind": ([{"can_id": 0x123, "can_mask": 0x7FF}], [(0x123, False), (0x123, True)]),
    "two_filters": ([{"can_id": 0x124, "can_mask": 0x7FF, "extended": False},
                     {"can_id": 0x7FF, "can_mask": 0x7FF, "extended": False}], [(0x124, False), (0x7FF, False)]),
}


@pytest.mark.parametrize("name", FILTER_CASES)
def test_filters_that_fit_the_banks_filter_in_the_adapter(loopback, name):
    filters, expected = FILTER_CASES[name]
    with open_bus(loopback, can_filters=filters) as bus:
        assert bus.filtering == "hardware"
        # Below python-can's own filtering: what the adapter let through.
        assert ids_after_sending(bus, MIXED) == expected
        for arbitration_id, extended in MIXED:
            bus.send(can.Message(arbitration_id=arbitration_id, is_extended_id=extended, data=[2]), timeout=1)
        raw = []
        while (result := bus._recv_internal(0.3))[0] is not None:
            raw.append(((result[0].arbitration_id, result[0].is_extended_id), result[1]))
    assert raw == [(frame, True) for frame in expected]


def test_filters_beyond_the_banks_are_applied_in_software(loopback):
    filters = [{"can_id": 0x300 + n, "can_mask": 0x7FF, "extended": False} for n in range(14)]
    filters.append({"can_id": 0x123, "can_mask": 0x7FF, "extended": False})
    with open_bus(loopback, can_filters=filters) as bus:
        assert bus.filtering == "software"
        assert ids_after_sending(bus, MIXED) == [(0x123, False)]


def test_a_filter_no_identifier_can_pass_lets_nothing_through(loopback):
    with open_bus(loopback, can_filters=[{"can_id": 0x800, "can_mask": 0xFFF, "extended": False}]) as bus:
        assert bus.filtering == "software"
        assert ids_after_sending(bus, MIXED) == []


def test_set_filters_none_passes_everything_again(loopback):
    with open_bus(loopback, can_filters=[{"can_id": 0x123, "can_mask": 0x7FF, "extended": False}]) as bus:
        bus.set_filters(None)
        assert bus.filtering == "none"
        assert ids_after_sending(bus, MIXED) == MIXED


def test_filters_apply_to_bus_traffic_too(traffic):
    with open_bus(traffic, can_filters=[{"can_id": 0x2A0, "can_mask": 0x7FF, "extended": False}]) as bus:
        received = [bus.recv(2) for _ in range(3)]
    assert [m.arbitration_id for m in received if m] == [0x2A0] * 3


@pytest.mark.parametrize("bitrate", sorted(BITRATES))
def test_every_rate_of_the_adapter_is_accepted(loopback, bitrate):
    with open_bus(loopback, bitrate=bitrate) as bus:
        bus.send(can.Message(arbitration_id=0x100, data=[bitrate & 0xFF], is_extended_id=False), timeout=1)
        assert bus.recv(2).data[0] == bitrate & 0xFF


@pytest.mark.parametrize("bitrate", [300000, 0, 500001, 2000000])
def test_a_rate_without_a_speed_code_is_refused(loopback, bitrate):
    with pytest.raises(can.CanInitializationError, match=f"no bit rate {bitrate}"):
        open_bus(loopback, bitrate=bitrate)
    with open_bus(loopback) as bus:  # the refused bus left nothing open
        assert bus.bus_error_code() == 1


def test_a_second_bus_in_the_process_is_refused(loopback):
    with open_bus(loopback):
        with pytest.raises(can.CanInitializationError, match="already open in this process"):
            open_bus(loopback)
    with open_bus(loopback) as again:
        assert again.bus_error_code() == 1


def test_a_missing_device_is_named(tmp_path):
    missing = str(tmp_path / "no-such-device")
    with pytest.raises(can.CanInitializationError, match=f"{missing}.*cannot be opened.*: it does not exist"):
        can.Bus(interface="tqr7300", channel=missing)


def test_can_fd_is_refused(loopback):
    with pytest.raises(can.CanInitializationError, match="CAN FD"):
        open_bus(loopback, fd=True)
    with open_bus(loopback) as bus:
        with pytest.raises(can.CanOperationError, match="CAN FD"):
            bus.send(can.Message(arbitration_id=0x1, data=[1], is_fd=True, is_extended_id=False))


def test_error_frames_are_refused(loopback):
    with open_bus(loopback) as bus:
        with pytest.raises(can.CanOperationError, match="error frames"):
            bus.send(can.Message(arbitration_id=0x1, is_error_frame=True, is_extended_id=False))


@pytest.mark.parametrize("status, words", [("0", "answered negatively"), ("3", "buffer full")])
def test_a_frame_the_adapter_does_not_take_raises(loopback, status, words):
    loopback.command(f"transmit-status {status}")
    with open_bus(loopback) as bus:
        with pytest.raises(can.CanOperationError, match=words):
            bus.send(can.Message(arbitration_id=0x1, data=[1], is_extended_id=False), timeout=0.05)


def test_a_pending_frame_is_sent_once(loopback):
    loopback.command("transmit-status 2")
    with open_bus(loopback) as bus:
        bus.send(can.Message(arbitration_id=0x321, data=[7], is_extended_id=False), timeout=0.5)
        assert [m.arbitration_id for m in receive_all(bus)] == [0x321]


def test_a_silent_adapter_is_a_time_out(loopback):
    with open_bus(loopback) as bus:
        loopback.command("fault no-reply 1")
        with pytest.raises(can.CanOperationError, match=r"within 1000 ms \(-4\)") as raised:
            bus.send(can.Message(arbitration_id=0x1, data=[1], is_extended_id=False))
    assert raised.value.error_code == -4


def test_a_shut_down_bus_refuses_work_and_shuts_down_twice(loopback):
    bus = open_bus(loopback)
    bus.shutdown()
    bus.shutdown()
    with pytest.raises(can.CanOperationError, match="shut down"):
        bus.send(can.Message(arbitration_id=0x1, is_extended_id=False))


def recv_errors_until_shutdown(bus, seconds):
    """What a recv() without a time-out in another thread raised when the
    bus was shut down `seconds` after it began; it must end at once."""
    import threading
    errors = []

    def wait_forever():
        try:
            bus.recv()
        except can.CanOperationError as error:
            errors.append(str(error))

    waiter = threading.Thread(target=wait_forever)
    waiter.start()
    time.sleep(seconds)
    bus.shutdown()
    waiter.join(5)
    assert not waiter.is_alive()
    return errors


def test_shutdown_ends_a_blocking_recv_with_an_error(loopback):
    assert recv_errors_until_shutdown(open_bus(loopback), 0.2) == ["the TQR7300 bus is shut down"]


def python_tool(module, *arguments, **kwargs):
    return subprocess.Popen([sys.executable, "-m", module, *arguments], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, **kwargs)


def test_can_logger_writes_an_asc_file_python_can_reads_back(emulator_factory, tmp_path):
    emulator = emulator_factory("--no-traffic")
    asc = tmp_path / "traffic.asc"
    logger = python_tool("can.logger", "-i", "tqr7300", "-c", emulator.link, "-b", "500000", "-f", str(asc))
    started = [logger.stdout.readline() for _ in range(2)]
    assert started[1].startswith("Can Logger"), started
    # Numbered messages from another node, once the logger listens.
    emulator.command("flood 30")
    deadline = time.monotonic() + 10
    while (not asc.exists() or asc.read_text().count(" Rx ") < 30) and time.monotonic() < deadline:
        time.sleep(0.1)
    logger.send_signal(signal.SIGINT)
    out, err = logger.communicate(timeout=10)
    messages = list(can.ASCReader(str(asc)))
    assert len(messages) == 30, err
    for number, message in enumerate(messages):
        sequence = number.to_bytes(4, "little")
        assert message.arbitration_id == 0x100 and not message.is_extended_id
        assert bytes(message.data) == sequence + bytes(b ^ 0xFF for b in sequence)
    # The library's trace lines stay off the logger's output.
    assert started[0].startswith("Connected to TQR7300Bus")
    assert "Decoding" not in out + "".join(started) and "clearReceiveVector" not in out


@pytest.mark.parametrize("status, succeeds", [("1", True), ("0", False)])
def test_can_player_sends_a_log_through_the_adapter(loopback, tmp_path, status, succeeds):
    log = tmp_path / "sent.log"
    log.write_text("".join(f"(1700000000.{n:06d}) tqr0 {0x140 + n:03X}#{n:02X}\n" for n in range(5)))
    loopback.command(f"transmit-status {status}")
    player = python_tool("can.player", "-i", "tqr7300", "-c", loopback.link, str(log))
    out, err = player.communicate(timeout=20)
    assert (player.returncode == 0) == succeeds, err
    if not succeeds:
        assert "answered negatively (0)" in err


def test_can_viewer_draws_bus_traffic_on_its_terminal(traffic):
    import pty
    import select
    pid, terminal = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm", LINES="20", COLUMNS="100")
        os.execv(sys.executable, [sys.executable, "-m", "can.viewer", "-i", "tqr7300", "-c", traffic.link])
    expected = (b"Count", b"0x0C0", b"0x1A0", b"0x2A0")
    screen = b""
    deadline = time.monotonic() + 10
    # The three nodes' messages arrive in no fixed order: read until the
    # viewer has drawn a row for each of them.
    while not all(text in screen for text in expected) and time.monotonic() < deadline:
        if select.select([terminal], [], [], 0.1)[0]:
            try:
                screen += os.read(terminal, 65536)
            except OSError:  # the viewer has ended
                break
    os.write(terminal, b"q")
    while select.select([terminal], [], [], 2)[0]:
        try:
            if not os.read(terminal, 65536):
                break
        except OSError:
            break
    _, status = os.waitpid(pid, 0)
    assert os.waitstatus_to_exitcode(status) == 0, screen[-2000:]
    for text in expected:
        assert text in screen, screen[-2000:]
    assert b"Decoding" not in screen and b"clearReceiveVector" not in screen


# Hostile and careless use: each row does one thing a user should not, and
# says what it must raise. Afterwards a new bus opens in the same process,
# so nothing of the failed one is left open.


def _send(arbitration_id, extended):
    def scenario(emulator):
        with open_bus(emulator) as bus:
            try:
                bus.send(can.Message(arbitration_id=arbitration_id, is_extended_id=extended, data=[1]))
            finally:
                assert receive_all(bus) == []  # no other frame went out instead
    return scenario


def _filter_without_mask(emulator):
    open_bus(emulator, can_filters=[{"can_id": 0x123}])


def _set_filters_after_shutdown(emulator):
    bus = open_bus(emulator)
    bus.shutdown()
    bus.set_filters([{"can_id": 0x123, "can_mask": 0x7FF}])


def _lose_adapter(how):
    def scenario(emulator):
        with open_bus(emulator) as bus:
            assert bus.recv(0.2) is None
            if how == "killed":
                emulator.process.kill()
                emulator.process.wait()
            else:
                emulator.command("hangup 0")
            bus.recv(10)  # a lost adapter ends it long before
    return scenario


def _send_message(message):
    def scenario(emulator):
        with open_bus(emulator) as bus:
            try:
                bus.send(message)
            finally:
                assert receive_all(bus) == []  # nothing padded or cut went out
    return scenario


def _missing_device(emulator):
    can.Bus(interface="tqr7300", channel=emulator.link + "-missing")


HOSTILE = {
    "standard_id_0x800": (_send(0x800, False), can.CanOperationError, r"identifier 0x800 is outside the standard"),
    "standard_id_0x1234": (_send(0x1234, False), can.CanOperationError, r"identifier 0x1234 is outside"),
    "standard_id_negative": (_send(-1, False), can.CanOperationError, r"identifier -0x1 is outside"),
    "extended_id_negative": (_send(-1, True), can.CanOperationError, r"identifier -0x1 is outside the extended"),
    "extended_id_0x1ffffffff": (_send(0x1FFFFFFFF, True), can.CanOperationError, r"identifier 0x1ffffffff is out"),
    "adapter_killed": (_lose_adapter("killed"), can.CanOperationError, r"lost the adapter on .*ttyCAN"),
    "adapter_hung_up": (_lose_adapter("hangup"), can.CanOperationError, r"lost the adapter on .*ttyCAN"),
    "filter_without_mask": (_filter_without_mask, ValueError, "needs can_id and can_mask"),
    "missing_device": (_missing_device, can.CanInitializationError, r"-missing: .*\(-1\): it does not exist"),
    "set_filters_after_shutdown": (_set_filters_after_shutdown, can.CanOperationError, "shut down"),
    # faults issue 22: dlc and data that disagree are not padded or cut
    "dlc_above_its_data": (_send_message(can.Message(arbitration_id=0x1, dlc=8, data=[1, 2, 3], is_extended_id=False)),
                           can.CanOperationError, "dlc 8 disagrees with its 3 data bytes"),
    "dlc_below_its_data": (_send_message(can.Message(arbitration_id=0x1, dlc=2, data=[1, 2, 3], is_extended_id=False)),
                           can.CanOperationError, "dlc 2 disagrees with its 3 data bytes"),
}


@pytest.mark.parametrize("name", HOSTILE)
def test_hostile_use_raises_and_leaves_nothing_open(emulator_factory, name):
    scenario, error, message = HOSTILE[name]
    with pytest.raises(error, match=message):
        scenario(emulator_factory("--loopback", "--no-traffic"))
    with open_bus(emulator_factory("--loopback", "--no-traffic")) as bus:
        assert bus.bus_error_code() == 1


def test_a_silent_adapter_is_not_taken_for_lost(loopback):
    with open_bus(loopback) as bus:
        assert bus.recv(2.5) is None  # asked twice meanwhile, answered both times


class CountingLibrary:
    """The library with a record of every call's name and arguments."""

    def __init__(self, library):
        self._library = library
        self.calls = []

    def __getattr__(self, name):
        function = getattr(self._library, name)

        def call(*arguments):
            self.calls.append((name, arguments))
            return function(*arguments)
        return call


def test_recv_without_timeout_waits_in_the_library_until_shutdown(loopback):
    bus = open_bus(loopback)
    library = bus._lib = CountingLibrary(bus._lib)
    assert recv_errors_until_shutdown(bus, 2.5) == ["the TQR7300 bus is shut down"]
    waits = [arguments[1] for name, arguments in library.calls if name == "TQR7300_CAN_Receive_Wait"]
    asks = [name for name, _ in library.calls if name == "TQR7300_CAN_GetCANErrorCode"]
    # Woken only to ask whether the adapter is there, once a silent second.
    assert 2 <= len(waits) <= 4, waits
    assert all(wait > 500 for wait in waits[1:]), waits
    assert len(asks) == len(waits) - 1


def test_recv_with_a_timeout_waits_once_for_the_time_asked(loopback):
    with open_bus(loopback) as bus:
        library = bus._lib = CountingLibrary(bus._lib)
        assert bus.recv(0.4) is None
    waits = [arguments[1] for name, arguments in library.calls if name == "TQR7300_CAN_Receive_Wait"]
    # One wait for what is left of the 400 ms (the library's clock may cut a
    # millisecond, so one more is asked), not slices of it.
    assert len(waits) == 1 and 100 <= waits[0] <= 401, waits


@pytest.mark.parametrize("chosen", ["off", "stderr", "file", "environment_file", "environment_stdout"])
def test_the_library_trace_goes_where_chosen_and_never_to_stdout(traffic, tmp_path, capfd, monkeypatch, chosen):
    trace_file = tmp_path / "trace.log"
    library_trace = {"off": "off", "stderr": "stderr", "file": str(trace_file)}.get(chosen)
    if chosen.startswith("environment"):
        monkeypatch.setenv("TQR7300_CAN_TRACE", str(trace_file) if chosen == "environment_file" else "stdout")
    with open_bus(traffic, library_trace=library_trace) as bus:
        assert all(bus.recv(2) is not None for _ in range(3))
    out, err = capfd.readouterr()
    assert "Decoding" not in out
    assert ("Decoding" in err) == (chosen == "stderr")
    assert ("Decoding" in (trace_file.read_text() if trace_file.exists() else "")) == chosen.endswith("file")
    # Set for the library's Connect only: afterwards as it was.
    expected = {"environment_file": str(trace_file), "environment_stdout": "stdout"}.get(chosen)
    assert os.environ.get("TQR7300_CAN_TRACE") == expected


# faults issue 22


@pytest.mark.parametrize("before", [None, "/dev/ttyPRESET"], ids=["unset", "set"])
def test_a_bus_leaves_the_port_variable_as_it_was(loopback, monkeypatch, before):
    if before is None:
        monkeypatch.delenv("TQR7300_CAN_PORT", raising=False)
    else:
        monkeypatch.setenv("TQR7300_CAN_PORT", before)
    bus = open_bus(loopback)
    assert os.environ.get("TQR7300_CAN_PORT") == before  # not even while it is open
    bus.shutdown()
    assert os.environ.get("TQR7300_CAN_PORT") == before


@pytest.mark.parametrize("fault", ["no-reply", "bad-checksum", "garbage"])
def test_one_lost_reply_to_the_adapter_question_is_asked_again(loopback, fault):
    with open_bus(loopback) as bus:
        loopback.command(f"fault {fault} 1")
        assert bus.recv(2.5) is None  # the first question lost, the second answered


def test_shutting_a_bus_down_under_a_notifier_leaves_no_traceback(traffic, monkeypatch):
    import threading
    failures = []
    monkeypatch.setattr(threading, "excepthook", lambda arguments: failures.append(arguments.exc_value))
    bus = open_bus(traffic)
    reader = can.BufferedReader()
    notifier = can.Notifier(bus, [reader], timeout=0.5)
    assert reader.get_message(3) is not None  # it runs
    bus.shutdown()
    time.sleep(0.3)  # the notifier's thread calls recv again on the shut-down bus
    notifier.stop()
    assert failures == [] and notifier.exception is None
    with pytest.raises(can.CanOperationError, match="shut down"):
        bus.recv(0)  # anyone else is still told


# several adapters in one process (issue 24)


@pytest.mark.parametrize("count", [2, 4])
def test_buses_on_different_channels_each_see_only_their_own_frames(emulator_factory, count):
    emulators = [emulator_factory("--loopback", "--no-traffic") for _ in range(count)]
    buses = [open_bus(emulator) for emulator in emulators]
    try:
        for number, bus in enumerate(buses):
            for sequence in range(5):
                bus.send(can.Message(arbitration_id=0x100 + number, data=[number, sequence], is_extended_id=False),
                         timeout=1)
        for number, (bus, emulator) in enumerate(zip(buses, emulators)):
            received = receive_all(bus)
            assert [(m.arbitration_id, bytes(m.data)) for m in received] == [
                (0x100 + number, bytes([number, sequence])) for sequence in range(5)]
            assert all(m.channel == emulator.link for m in received)
    finally:
        for bus in buses:
            bus.shutdown()


def test_buses_in_threads_receive_their_own_traffic(emulator_factory):
    import threading
    emulators = [emulator_factory("--no-traffic") for _ in range(2)]
    buses = [open_bus(emulator) for emulator in emulators]
    received = [[], []]

    def listen(number):
        while len(received[number]) < 20 * (number + 1) and (message := buses[number].recv(3)) is not None:
            received[number].append(bytes(message.data))

    listeners = [threading.Thread(target=listen, args=(n,)) for n in range(2)]
    for listener in listeners:
        listener.start()
    for number, emulator in enumerate(emulators):
        emulator.command(f"flood {20 * (number + 1)}")
    for listener in listeners:
        listener.join(15)
    for bus in buses:
        bus.shutdown()
    for number in range(2):
        assert [int.from_bytes(data[:4], "little") for data in received[number]] == list(range(20 * (number + 1)))


@pytest.mark.parametrize("other_name", ["same", "device"], ids=["same_name", "another_name"])
def test_the_same_channel_twice_is_refused(loopback, other_name):
    channel = loopback.link if other_name == "same" else os.path.realpath(loopback.link)
    with open_bus(loopback) as bus:
        with pytest.raises(can.CanInitializationError, match="already open in this process") as raised:
            can.Bus(interface="tqr7300", channel=channel)
        assert raised.value.error_code == -14
        assert bus.bus_error_code() == 1  # the first bus is untouched


def test_detect_available_configs_lists_the_serial_ports_without_opening_them(tmp_path, monkeypatch):
    from serial_system import LISTED, make_serial_system
    root = make_serial_system(tmp_path / "system", usb_serial=str(tmp_path / "nothing"))
    monkeypatch.setenv("TQR7300_CAN_SYSTEM_ROOT", str(root))
    configs = can.detect_available_configs(interfaces=["tqr7300"])
    assert configs == [{"interface": "tqr7300", "channel": name} for name, _, _ in LISTED]


def test_the_default_port_is_named_by_the_library(loopback, monkeypatch):
    monkeypatch.setenv("TQR7300_CAN_PORT", loopback.link)
    with can.Bus(interface="tqr7300") as bus:
        assert bus.bus_error_code() == 1
        assert bus._port_name == loopback.link
