"""tqr7300-can against the adapter emulator on a pseudo-terminal."""

import os
import re
import signal
import subprocess
import time

import can
import pytest

TOOL = os.environ.get("TQR7300_CAN_TOOL")
if not TOOL:
    pytest.skip("TQR7300_CAN_TOOL names no tqr7300-can program", allow_module_level=True)

TRACE = re.compile(r"Decoding|clearReceiveVector|ReceiveVector|CRC:|thread priority|COM port")


def run(*arguments, timeout=30):
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=timeout)


def flood_log(emulator, tmp_path, count):
    """A candump log of `count` numbered messages from another node."""
    log = tmp_path / "flood.log"
    dump = subprocess.Popen(
        [TOOL, "dump", "--port", emulator.link, "--count", str(count), "--log", str(log), "--verbose"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # The library's trace shows when dump has programmed its banks and
    # cleared the adapter's FIFO: from then on every message counts.
    purged = False
    for line in dump.stderr:
        purged = purged or "PURGE_RXCLEAR" in line
        if purged and "clearReceiveVector" in line:
            break
    emulator.command(f"flood {count}")
    out, err = dump.communicate(timeout=30)
    assert dump.returncode == 0, err
    # The trace's last line has no line end; the count follows it.
    return log, out, re.findall(r"\d+ messages received", err)


def flood_payload(number):
    sequence = number.to_bytes(4, "little")
    return sequence + bytes(b ^ 0xFF for b in sequence)


# info


def test_info_prints_version_and_bus_error_code(emulator_factory):
    emulator = emulator_factory("--no-traffic")
    result = run("info", "--port", emulator.link)
    assert result.returncode == 0, result.stderr
    assert result.stdout == "library version 1.8\nbus error code 1 (no error)\n"


def test_info_translates_the_adapters_error_byte(emulator_factory):
    emulator = emulator_factory("--no-traffic", "--error-byte", "0x30")
    assert run("info", "--port", emulator.link).stdout.endswith("bus error code 4 (acknowledgement error)\n")


def test_the_library_trace_is_on_stderr_only_with_verbose(traffic):
    quiet = run("dump", "--port", traffic.link, "--count", "3")
    verbose = run("dump", "--port", traffic.link, "--count", "3", "--verbose")
    assert quiet.returncode == verbose.returncode == 0
    assert not TRACE.search(quiet.stdout + quiet.stderr)
    assert not TRACE.search(verbose.stdout)
    assert "Decoding=>" in verbose.stderr and "clearReceiveVector" in verbose.stderr
    assert len(verbose.stdout.splitlines()) == 3


# send


@pytest.mark.parametrize("status, words, exit_code", [
    ("1", "done", 0), ("0", "failed", 1), ("2", "pending", 0), ("3", "buffer full", 1)])
def test_send_reports_each_transmission_status(loopback, status, words, exit_code):
    loopback.command(f"transmit-status {status}")
    result = run("send", "--port", loopback.link, "123#DEADBEEF", "1F334455#00", "123#R")
    assert result.returncode == exit_code, result.stderr
    assert result.stdout == f"123#DEADBEEF: {words}\n1F334455#00: {words}\n123#R: {words}\n"
    if exit_code:
        assert f"sending 123#DEADBEEF failed: {words}" in result.stderr


def test_send_stops_reporting_nothing_when_the_adapter_is_silent(loopback):
    loopback.command("fault no-reply 1")
    result = run("send", "--port", loopback.link, "123#01", "124#02")
    assert result.returncode == 1
    assert result.stdout.splitlines() == [
        "123#01: error: no reply from the adapter within 1000 ms (-4)", "124#02: done"]


# usage and input errors: exit 2 before the adapter is touched


@pytest.mark.parametrize("arguments, message", [
    ((), "no subcommand"),
    (("listen",), 'unknown subcommand "listen"'),
    (("send", "123#DEADBEE"), '"123#DEADBEE": data must be pairs'),
    (("send", "800#00"), '"800#00": standard identifier "800" is above 7FF'),
    (("send",), "at least one frame"),
    (("dump", "--speed", "300k"), 'unknown speed "300k"'),
    (("dump", "--filter", "123-7FF"), 'filter "123-7FF": expected ID:MASK'),
    (("dump", "--count", "x"), "--count needs a number"),
    (("replay",), "exactly one log file"),
    (("info", "--bogus"), 'unknown option "--bogus"'),
], ids=["nothing", "subcommand", "frame_data", "frame_id", "no_frames", "speed", "filter", "count",
        "replay_file", "option"])
def test_bad_usage_exits_2_with_one_line_naming_the_input(arguments, message):
    result = run(*arguments, "--port", "/nonexistent/never-opened") if arguments else run()
    assert result.returncode == 2
    assert result.stdout == ""
    assert result.stderr.count("\n") == 1 and message in result.stderr, result.stderr


@pytest.mark.parametrize("content, message", [
    (None, "cannot read the log file"),
    ("", "holds no frames"),
    ("(1.000000) tqr0 123#11\n(2.000000) tqr0 123#1\n", "line 2: frame \"123#1\""),
    ("tqr0 123#11\n", "line 1: does not start with a (time stamp)"),
], ids=["missing", "empty", "bad_frame", "no_time_stamp"])
def test_an_unusable_log_file_exits_2_naming_it(tmp_path, content, message):
    log = tmp_path / "input.log"
    if content is not None:
        log.write_text(content)
    result = run("replay", str(log), "--port", "/nonexistent/never-opened")
    assert result.returncode == 2
    assert str(log) in result.stderr and message in result.stderr, result.stderr


@pytest.mark.parametrize("subcommand", [("info",), ("dump",), ("send", "123#00"), ("replay", "LOG")])
def test_a_missing_adapter_exits_1_naming_the_port(tmp_path, subcommand):
    log = tmp_path / "one.log"
    log.write_text("(1.000000) tqr0 123#00\n")
    missing = str(tmp_path / "no-adapter")
    arguments = [str(log) if a == "LOG" else a for a in subcommand]
    result = run(*arguments, "--port", missing)
    assert result.returncode == 1
    assert result.stderr == (f"tqr7300-can: connecting to the adapter on {missing} failed: "
                             "the serial port cannot be opened or is not open (-1)\n")


def test_an_adapter_that_never_answers_exits_1(loopback):
    loopback.command("fault no-reply")
    result = run("info", "--port", loopback.link)
    assert result.returncode == 1
    assert "reading the bus error code failed: no reply from the adapter within 1000 ms (-4)" in result.stderr


# dump


def test_dump_prints_frames_in_compact_form_and_counts_them(emulator_factory, tmp_path):
    emulator = emulator_factory("--no-traffic")
    log, out, err = flood_log(emulator, tmp_path, 20)
    assert out.splitlines() == [f"tqr0 100#{flood_payload(n).hex().upper()}" for n in range(20)]
    assert err == ["20 messages received"]


def test_dump_log_is_read_back_by_python_can(emulator_factory, tmp_path):
    log, _, _ = flood_log(emulator_factory("--no-traffic"), tmp_path, 20)
    messages = list(can.CanutilsLogReader(str(log)))
    assert [(m.arbitration_id, m.is_extended_id, bytes(m.data)) for m in messages] == [
        (0x100, False, flood_payload(n)) for n in range(20)]
    assert all(m.channel == "tqr0" for m in messages)
    assert all(a.timestamp <= b.timestamp for a, b in zip(messages, messages[1:]))


def test_dump_log_is_converted_by_log2asc(emulator_factory, tmp_path):
    log, _, _ = flood_log(emulator_factory("--no-traffic"), tmp_path, 20)
    converted = subprocess.run(["log2asc", "-I", str(log), "tqr0"], capture_output=True, text=True, check=True)
    rows = [line.split() for line in converted.stdout.splitlines() if " Rx " in line]
    assert [(row[2], row[5], " ".join(row[6:])) for row in rows] == [
        ("100", "8", " ".join(f"{b:02X}" for b in flood_payload(n))) for n in range(20)]


def test_dump_with_timestamps_prints_candump_log_lines(traffic):
    result = run("dump", "--port", traffic.link, "--count", "3", "--timestamp")
    assert result.returncode == 0
    for line in result.stdout.splitlines():
        assert re.fullmatch(r"\(\d+\.\d{6}\) tqr0 [0-9A-F]{3}#([0-9A-F]{2}){0,8}", line), line


@pytest.mark.parametrize("filters, expected_ids", [
    (["2A0:7FF"], {"2A0"}),
    (["0C0:7FF", "1A0:7FF"], {"0C0", "1A0"}),
    (["080:780"], {"0C0"}),
    (["18FEEE00:1FFFFFFF"], {"18FEEE00"}),
], ids=["one_standard", "two_banks", "masked", "extended"])
def test_dump_filters_pass_only_matching_frames(traffic, filters, expected_ids):
    arguments = [a for f in filters for a in ("--filter", f)]
    result = run("dump", "--port", traffic.link, "--count", "2", *arguments)
    assert result.returncode == 0, result.stderr
    ids = {line.split()[1].split("#")[0] for line in result.stdout.splitlines()}
    assert ids and ids <= expected_ids


def test_a_standard_filter_does_not_pass_an_extended_frame_with_the_same_upper_bits(traffic):
    # 18FEEE00 (every second on the simulated bus) has 63F in its upper 11 bits.
    dump = subprocess.Popen([TOOL, "dump", "--port", traffic.link, "--filter", "63F:7FF", "--filter", "2A0:7FF"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    time.sleep(2.5)
    dump.send_signal(signal.SIGINT)
    out, err = dump.communicate(timeout=10)
    assert dump.returncode == 0, err
    ids = [line.split()[1].split("#")[0] for line in out.splitlines()]
    assert ids and set(ids) == {"2A0"}


def test_dump_ends_on_ctrl_c_and_says_how_many_it_saw(traffic):
    dump = subprocess.Popen([TOOL, "dump", "--port", traffic.link], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    time.sleep(1.0)
    dump.send_signal(signal.SIGINT)
    out, err = dump.communicate(timeout=10)
    assert dump.returncode == 0
    assert err == f"{len(out.splitlines())} messages received\n"
    assert len(out.splitlines()) > 0


# replay


@pytest.mark.parametrize("spacing", [(), ("--no-wait",)], ids=["recorded_spacing", "no_wait"])
def test_replay_of_a_dump_arrives_in_order_with_its_data(emulator_factory, tmp_path, spacing):
    recorded, _, _ = flood_log(emulator_factory("--no-traffic"), tmp_path, 20)
    echo = tmp_path / "echo.log"
    loopback = emulator_factory("--loopback", "--no-traffic")
    result = run("replay", str(recorded), "--port", loopback.link, "--log", str(echo), *spacing)
    assert result.returncode == 0, result.stderr
    assert result.stdout == "replayed 20 of 20 frames: 20 done, 0 pending, 0 not sent; 20 received\n"
    sent = [(m.arbitration_id, bytes(m.data)) for m in can.CanutilsLogReader(str(recorded))]
    back = [(m.arbitration_id, bytes(m.data)) for m in can.CanutilsLogReader(str(echo))]
    assert back == sent


def test_replay_sends_extended_and_remote_frames_as_recorded(loopback, tmp_path):
    log = tmp_path / "mixed.log"
    log.write_text("(10.000000) can0 18FEEE00#0102\n(10.001000) can0 123#R\n(10.002000) can0 1F334455#R2\n")
    echo = tmp_path / "echo.log"
    result = run("replay", str(log), "--port", loopback.link, "--log", str(echo), "--no-wait")
    assert result.returncode == 0, result.stderr
    assert [line.split()[2] for line in echo.read_text().splitlines()] == ["18FEEE00#0102", "123#R", "1F334455#R2"]


def test_replay_counts_frames_the_adapter_refuses_and_exits_1(loopback, tmp_path):
    log = tmp_path / "two.log"
    log.write_text("(1.000000) tqr0 123#01\n(1.000100) tqr0 124#02\n")
    loopback.command("transmit-status 0")
    result = run("replay", str(log), "--port", loopback.link, "--no-wait")
    assert result.returncode == 1
    assert result.stdout == "replayed 2 of 2 frames: 0 done, 0 pending, 2 not sent\n"
    assert "frame 1 (123#01) not sent: failed" in result.stderr
