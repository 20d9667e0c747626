"""tqr7300-can against the adapter emulator on a pseudo-terminal."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

import can
import pytest
from serial_system import LISTED, USB_SERIAL_NAME, make_serial_system

TOOL = os.environ.get("TQR7300_CAN_TOOL")
if not TOOL:
    pytest.skip("TQR7300_CAN_TOOL names no tqr7300-can program", allow_module_level=True)

TRACE = re.compile(r"Decoding|clearReceiveVector|ReceiveVector|CRC:|thread priority|COM port")


NOBODY = 65534


def other_user():
    """Runs the program as nobody when the tests run as root (root may open
    any device, write any file and ignores the exclusive flag)."""
    if os.geteuid() != 0:
        return None

    def become_nobody():
        os.setgroups([])
        os.setgid(NOBODY)
        os.setuid(NOBODY)
    return become_nobody


def run(*arguments, timeout=30):
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=timeout)


def start_dump(emulator, *arguments):
    """dump with the library's trace on standard error, once it has
    programmed its banks and cleared the adapter's FIFO: from then on every
    message counts."""
    dump = subprocess.Popen([TOOL, "dump", "--port", emulator.link, "--verbose", *arguments],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    purged = False
    for line in dump.stderr:
        purged = purged or "PURGE_RXCLEAR" in line
        if purged and "clearReceiveVector" in line:
            break
    return dump


def flood_log(emulator, tmp_path, count):
    """A candump log of `count` numbered messages from another node."""
    log = tmp_path / "flood.log"
    dump = start_dump(emulator, "--count", str(count), "--log", str(log))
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


def test_version_names_the_tool_and_needs_no_adapter():
    result = run("--version")
    assert (result.returncode, result.stdout, result.stderr) == (0, "tqr7300-can 1.8\n", "")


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


@pytest.mark.parametrize("chosen", ["file", "stdout"])
def test_the_tool_follows_the_library_trace_variable_but_never_onto_stdout(traffic, tmp_path, chosen):
    trace_file = tmp_path / "trace.log"
    environment = dict(os.environ, TQR7300_CAN_TRACE=str(trace_file) if chosen == "file" else "stdout")
    result = subprocess.run([TOOL, "dump", "--port", traffic.link, "--count", "3"], capture_output=True, text=True,
                            timeout=30, env=environment)
    assert result.returncode == 0, result.stderr
    assert len(result.stdout.splitlines()) == 3 and not TRACE.search(result.stdout + result.stderr)
    assert ("Decoding=>" in (trace_file.read_text() if trace_file.exists() else "")) == (chosen == "file")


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
                             "the serial port cannot be opened or is not open (-1): it does not exist\n")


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
    assert result.stdout == "replayed 20 of 20 frames: 20 done, 0 pending, 0 not sent; 20 received, 20 of 20 echoed\n"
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


# Hostile and careless use. Each row: what is given (the arguments; {port},
# {tmp} and {old} filled in), where standard output goes, and what must come
# of it: the exit status, a message naming the fault, and files left as they
# should be. {old} is a log that holds OLD_LOG before the run. The emulator
# runs with the row's options (() a bus with traffic, None: no emulator).

OLD_LOG = "(1.000000) tqr0 7FF#00\n"


class Row:
    """`inputs`: files made first ("{old}": a link to it; a name ending in
    "/": a folder); `modes`: permissions set on them (and on {old}), owned by
    the user who runs the program; `user`: "other" runs the program as an
    ordinary user when the tests run as root; `files`: a pattern each named
    file's whole text must match afterwards."""

    def __init__(self, arguments, status, message, stdout="pipe", emulator=("--loopback", "--no-traffic"),
                 inputs=None, unchanged=(), out=None, modes=None, user=None, files=None):
        self.arguments, self.status, self.message = arguments, status, message
        self.stdout, self.emulator, self.inputs = stdout, emulator, inputs or {}
        self.unchanged, self.out = unchanged, out
        self.modes, self.user, self.files = modes or {}, user, files or {}


HOSTILE = {
    # 4: a full disk, for the log and for standard output
    "log_on_a_full_device": Row(("dump", "--port", "{port}", "--log", "/dev/full"), 1,
                                "writing the log file /dev/full failed: No space left on device", emulator=()),
    "dump_output_on_a_full_device": Row(("dump", "--port", "{port}", "--count", "3"), 1,
                                        "writing standard output failed: No space left on device",
                                        stdout="/dev/full", emulator=()),
    "send_output_on_a_full_device": Row(("send", "--port", "{port}", "123#00"), 1,
                                        "writing standard output failed: No space left on device",
                                        stdout="/dev/full"),
    # 5: nothing opened for writing before the port works; input never the log
    "log_kept_when_the_port_fails": Row(("dump", "--port", "{tmp}/no-adapter", "--log", "{old}"), 1,
                                        "it does not exist", unchanged=("{old}",)),
    "replay_log_is_its_input": Row(("replay", "{old}", "--port", "{port}", "--log", "{old}"), 2,
                                   "the log file {old} is the file being replayed", unchanged=("{old}",)),
    "replay_log_is_a_link_to_its_input": Row(("replay", "{old}", "--port", "{port}", "--log", "{tmp}/link.log"), 2,
                                             "is the file being replayed", inputs={"link.log": "{old}"},
                                             unchanged=("{old}",)),
    # 8: time stamps beyond 64-bit microseconds
    "thirteen_digit_seconds": Row(("replay", "{tmp}/big.log", "--port", "{port}"), 2,
                                  "big.log line 2: time stamp has more than 12 digits of seconds",
                                  inputs={"big.log": "(1.000000) tqr0 123#01\n(9223372036855.000000) tqr0 124#02\n"}),
    # 9: started with standard output closed: the port never becomes it
    "standard_output_closed": Row(("send", "--port", "{port}", "123#00"), 1,
                                  "writing standard output failed: Bad file descriptor", stdout="closed"),
    # 11: the reason in words
    "missing_port": Row(("info", "--port", "{tmp}/ttyUSB9"), 1, "(-1): it does not exist", emulator=None),
    "port_not_a_terminal": Row(("info", "--port", "{old}"), 1, "(-1): it is not a terminal device", emulator=None),
    # 12: streamed, so an endless file ends with an error, not without bound
    "replay_dev_zero": Row(("replay", "/dev/zero", "--port", "{port}"), 2,
                           "/dev/zero line 1: longer than 4096 characters"),
    # the smaller ones
    "replay_a_folder": Row(("replay", "{tmp}", "--port", "{port}"), 2, "is a folder, not a log file"),
    "count_beyond_64_bits": Row(("dump", "--count", "99999999999999999999", "--port", "{port}"), 2,
                                '--count needs a number from 1 to 18446744073709551615, not "99999999999999999999"'),
    "dot_as_data": Row(("send", "123#.", "--port", "{port}"), 2, "a dot may only stand between two data bytes"),
    "log_in_a_missing_folder": Row(("dump", "--port", "{port}", "--log", "{tmp}/no/such.log"), 2,
                                   "the folder of the log file {tmp}/no/such.log does not exist"),
    "comments_and_error_frames_skipped": Row(
        ("replay", "{tmp}/commented.log", "--port", "{port}", "--no-wait"), 0, "",
        inputs={"commented.log": "# from candump -l\n(1.000000) can0 123#01\n"
                                 "(1.000100) can0 20000080#0000000000000000\n\n(1.000200) can0 124#02\n"},
        out="replayed 2 of 2 frames: 2 done, 0 pending, 0 not sent, 1 error frame skipped\n"),
    # faults issue 22
    # 7: a log the user may not write is refused as the shell refuses it, before connecting
    "log_read_only_for_the_user": Row(("dump", "--port", "{tmp}/no-adapter", "--log", "{old}"), 2,
                                      "cannot write the log file {old}: Permission denied", emulator=None,
                                      modes={"old.log": 0o444}, user="other", unchanged=("{old}",)),
    "append_to_a_log_read_only_for_the_user": Row(
        ("dump", "--port", "{tmp}/no-adapter", "--log", "{old}", "--append"), 2,
        "cannot write the log file {old}: Permission denied", emulator=None, modes={"old.log": 0o444},
        user="other", unchanged=("{old}",)),
    # a folder the user cannot write: FILE named, before connecting
    "log_in_a_folder_the_user_cannot_write": Row(
        ("dump", "--port", "{tmp}/no-adapter", "--log", "{tmp}/locked/new.log"), 2,
        "cannot write the log file {tmp}/locked/new.log: no permission to create files in its folder {tmp}/locked",
        emulator=None, inputs={"locked/": None}, modes={"locked": 0o555}, user="other"),
    # 8: --append onto a last line without its end: a line end first
    "append_after_an_unended_line": Row(
        ("dump", "--port", "{port}", "--count", "2", "--log", "{tmp}/unended.log", "--append"), 0, "",
        emulator=(), inputs={"unended.log": "(1.000000) tqr0 7FF#00"},
        files={"unended.log": r"\(1\.000000\) tqr0 7FF#00\n(\(\d+\.\d{6}\) tqr0 [0-9A-F]{3}#([0-9A-F]{2})*\n){2}"}),
    # 9: CR, LF and CR LF all end a line; text after a frame is refused with its line
    "replay_cr_line_ends": Row(("replay", "{tmp}/cr.log", "--port", "{port}", "--no-wait"), 0, "",
                               inputs={"cr.log": "(1.0) tqr0 123#01\r(1.1) tqr0 124#02\r\n(1.2) tqr0 125#03\r"},
                               out="replayed 3 of 3 frames: 3 done, 0 pending, 0 not sent\n"),
    "replay_trailing_text": Row(("replay", "{tmp}/junk.log", "--port", "{port}"), 2,
                                'junk.log line 2: trailing text "x" after the frame',
                                inputs={"junk.log": "(1.0) tqr0 123#01 R\n(1.1) tqr0 124#02 x\n"}),
    # control characters of a log line reach the terminal escaped
    "replay_control_characters": Row(("replay", "{tmp}/escape.log", "--port", "{port}"), 2,
                                     'escape.log line 1: frame "123#0\\x1B]0;owned\\x07"',
                                     inputs={"escape.log": "(1.0) tqr0 123#0\x1b]0;owned\x07\n"}),
    # 13: FILE.partial is never opened through a link planted there
    "partial_name_is_a_planted_link": Row(("dump", "--port", "{port}", "--count", "1", "--log", "{tmp}/new.log"), 1,
                                          "{tmp}/new.log.partial is a symbolic link; it is not followed",
                                          emulator=(), inputs={"new.log.partial": "{old}"}, unchanged=("{old}",)),
}


@pytest.fixture
def work_folder(tmp_path):
    """tmp_path, or for a row run as another user a folder that user can
    reach (pytest's own is its owner's alone)."""
    if os.geteuid() != 0:
        yield tmp_path
        return
    folder = Path(tempfile.mkdtemp(prefix="tqr7300-tool-"))
    os.chmod(folder, 0o777)
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.mark.parametrize("name", HOSTILE)
def test_hostile_input_gets_its_defined_outcome(emulator_factory, work_folder, name):
    row = HOSTILE[name]
    tmp_path = work_folder
    old = tmp_path / "old.log"
    old.write_text(OLD_LOG)
    port = emulator_factory(*row.emulator).link if row.emulator is not None else ""

    def fill(text):
        return text.format(port=port, tmp=tmp_path, old=old)

    for file_name, content in row.inputs.items():
        target = tmp_path / file_name
        if file_name.endswith("/"):
            target.mkdir()
        elif content == "{old}":
            target.symlink_to(old)
        else:
            target.write_text(content, newline="")
    as_user = other_user() if row.user == "other" else None
    for file_name, mode in row.modes.items():
        if as_user is not None:
            os.chown(tmp_path / file_name, NOBODY, NOBODY)
        os.chmod(tmp_path / file_name, mode)
    arguments = [fill(a) for a in row.arguments]
    if row.stdout == "pipe":
        result = subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=30, preexec_fn=as_user)
    elif row.stdout == "closed":
        result = subprocess.run([TOOL, *arguments], stdout=None, stderr=subprocess.PIPE, text=True, timeout=30,
                                preexec_fn=lambda: os.close(1))
    else:
        with open(row.stdout, "w") as stdout:
            result = subprocess.run([TOOL, *arguments], stdout=stdout, stderr=subprocess.PIPE, text=True, timeout=30)
    assert result.returncode == row.status, result.stderr
    assert fill(row.message) in result.stderr, result.stderr
    # Nothing of a log line's control characters reaches the terminal.
    assert not re.search(r"[\x00-\x09\x0b-\x1f\x7f]", result.stderr), result.stderr
    if row.out is not None:
        assert result.stdout == row.out
    for path in row.unchanged:
        assert open(fill(path)).read() == OLD_LOG
    for file_name, pattern in row.files.items():
        text = (tmp_path / file_name).read_text()
        assert re.fullmatch(pattern, text), text
    planted = {tmp_path / file_name for file_name in row.inputs}
    assert not [path for path in tmp_path.glob("*.partial") if path not in planted]


# 1: a stop signal while a replay waits for a frame's time


@pytest.mark.parametrize("stop, status", [(signal.SIGINT, 130), (signal.SIGTERM, 143)], ids=["ctrl_c", "sigterm"])
def test_a_stop_signal_in_a_replays_wait_sends_nothing_more(loopback, tmp_path, stop, status):
    log = tmp_path / "gap.log"
    log.write_text("(100.000000) can0 123#01\n(110.000000) can0 124#02\n")
    echo = tmp_path / "echo.log"
    replay = subprocess.Popen([TOOL, "replay", str(log), "--port", loopback.link, "--log", str(echo)],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    partial = tmp_path / "echo.log.partial"
    deadline = time.monotonic() + 10
    while "123#01" not in (partial.read_text() if partial.exists() else "") and time.monotonic() < deadline:
        time.sleep(0.05)
    replay.send_signal(stop)
    out, err = replay.communicate(timeout=10)
    assert replay.returncode == status, err
    assert out == "replayed 1 of 2 frames (interrupted): 1 done, 0 pending, 0 not sent; 1 received, 1 of 1 echoed\n"
    assert [line.split()[2] for line in echo.read_text().splitlines()] == ["123#01"]


# several adapters in one dump (issue 24)


def start_dump_of(emulators, *arguments):
    """dump of every emulator's port, once each has been set up (its FIFO cleared)."""
    ports = [a for emulator in emulators for a in ("--port", emulator.link)]
    dump = subprocess.Popen([TOOL, "dump", *ports, "--verbose", *arguments], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    cleared = 0
    for line in dump.stderr:
        cleared += "PURGE_RXCLEAR" in line
        if cleared == len(emulators) and "clearReceiveVector" in line:
            break
    return dump


@pytest.mark.parametrize("adapters", [2, 4])
def test_dump_of_several_adapters_names_each_frame_by_its_adapter(emulator_factory, tmp_path, adapters):
    emulators = [emulator_factory("--no-traffic") for _ in range(adapters)]
    sizes = [5 * (number + 1) for number in range(adapters)]  # 5, 10, 15, 20 frames
    log = tmp_path / "bench.log"
    dump = start_dump_of(emulators, "--count", str(sum(sizes)), "--log", str(log))
    for emulator, size in zip(emulators, sizes):
        emulator.command(f"flood {size}")
    out, err = dump.communicate(timeout=30)
    assert dump.returncode == 0, err
    lines = [line.split() for line in out.splitlines()]
    for number, size in enumerate(sizes):
        # Each adapter's frames under its own name, all of them, in their order.
        assert [frame for name, frame in lines if name == f"tqr{number}"] == [
            f"100#{flood_payload(n).hex().upper()}" for n in range(size)]
    assert {name for name, _ in lines} == {f"tqr{number}" for number in range(adapters)}
    counts = ", ".join(f"{size} on tqr{number} ({emulator.link})"
                       for number, (emulator, size) in enumerate(zip(emulators, sizes)))
    assert f"{sum(sizes)} messages received: {counts}\n" in err, err
    # The log names the adapters as the lines do, and python-can reads it.
    assert [(m.channel, bytes(m.data)) for m in can.CanutilsLogReader(str(log))] == [
        (name, bytes.fromhex(frame.split("#")[1])) for name, frame in lines]


def test_dump_count_is_for_all_adapters_together(emulator_factory):
    emulators = [emulator_factory("--no-traffic") for _ in range(2)]
    dump = start_dump_of(emulators, "--count", "7")
    for emulator in emulators:
        emulator.command("flood 6")
    out, err = dump.communicate(timeout=30)
    assert dump.returncode == 0, err
    assert len(out.splitlines()) == 7
    seen = [sum(line.startswith(f"tqr{n} ") for line in out.splitlines()) for n in range(2)]
    assert (f"7 messages received: {seen[0]} on tqr0 ({emulators[0].link}), "
            f"{seen[1]} on tqr1 ({emulators[1].link})\n") in err, err


def test_a_lost_adapter_is_named_while_the_others_go_on(emulator_factory):
    lost, kept = emulator_factory("--no-traffic"), emulator_factory("--no-traffic")
    dump = start_dump_of([lost, kept])
    lost.process.kill()
    lost.process.wait()
    time.sleep(3.5)  # the loss is known within about three seconds
    kept.command("flood 4")
    time.sleep(0.5)
    dump.send_signal(signal.SIGINT)
    out, err = dump.communicate(timeout=10)
    assert dump.returncode == 1, err
    assert f"tqr7300-can: lost the adapter on {lost.link} (tqr0): " in err
    assert [line.split()[0] for line in out.splitlines()] == ["tqr1"] * 4
    assert f"4 messages received: 0 on tqr0 ({lost.link}), 4 on tqr1 ({kept.link})\n" in err, err


def test_dump_ends_when_every_adapter_is_lost(emulator_factory):
    emulators = [emulator_factory("--no-traffic") for _ in range(2)]
    dump = start_dump_of(emulators)
    for emulator in emulators:
        emulator.process.kill()
        emulator.process.wait()
    out, err = dump.communicate(timeout=10)
    assert dump.returncode == 1, err
    assert all(f"lost the adapter on {e.link} (tqr{n})" in err for n, e in enumerate(emulators))


@pytest.mark.parametrize("subcommand", [("info",), ("send", "123#00")])
def test_only_dump_takes_several_ports(emulator_factory, subcommand):
    first, second = emulator_factory("--no-traffic"), emulator_factory("--no-traffic")
    result = run(*subcommand, "--port", first.link, "--port", second.link)
    assert result.returncode == 2 and result.stdout == ""
    assert f"--port given 2 times: {subcommand[0]} works with one adapter" in result.stderr


def test_the_same_adapter_twice_is_refused(loopback):
    result = run("dump", "--port", loopback.link, "--port", os.path.realpath(loopback.link), "--count", "1")
    assert result.returncode == 1
    assert f"connecting to the adapter on {os.path.realpath(loopback.link)} failed: " \
           "the port is already open in this program (-14)" in result.stderr


# list (issue 24): the serial ports, and with --probe which has an adapter


def run_on_system(root, *arguments):
    environment = dict(os.environ, TQR7300_CAN_SYSTEM_ROOT=str(root))
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=30, env=environment)


def test_list_shows_the_fitted_serial_ports_by_their_stable_names(tmp_path):
    root = make_serial_system(tmp_path / "system")
    result = run_on_system(root, "list")
    assert result.returncode == 0, result.stderr
    assert [line.split("\t") for line in result.stdout.splitlines()] == [list(entry) for entry in LISTED]


def test_list_probe_says_where_an_adapter_answers(emulator_factory, tmp_path):
    adapter = emulator_factory("--no-traffic")
    root = make_serial_system(tmp_path / "system", usb_serial=os.path.realpath(adapter.link))
    result = run_on_system(root, "list", "--probe")
    assert result.returncode == 0, result.stderr
    found = {line.split("\t")[0]: line.split("\t")[3] for line in result.stdout.splitlines()}
    assert found == {
        USB_SERIAL_NAME: "adapter answers (bus error code 1, no error)",
        "/dev/ttyACM0": "cannot open: it does not exist",
        "/dev/ttyS0": "cannot open: it does not exist",
    }
    # The port is given back: it opens again at once.
    assert run("info", "--port", adapter.link).returncode == 0


def test_list_probe_without_an_answer_exits_1(emulator_factory, tmp_path):
    silent = emulator_factory("--no-traffic", "--fault", "no-reply")
    root = make_serial_system(tmp_path / "system", usb_modem=os.path.realpath(silent.link))
    result = run_on_system(root, "list", "--probe")
    assert result.returncode == 1
    assert "/dev/ttyACM0\t/dev/ttyACM0\tCAN Adapter (cdc_acm)\tno answer" in result.stdout.splitlines()


def test_list_on_a_system_without_serial_ports_says_so(tmp_path):
    (tmp_path / "empty/sys/class/tty").mkdir(parents=True)
    result = run_on_system(tmp_path / "empty", "list")
    assert (result.returncode, result.stdout) == (0, "")
    assert result.stderr == "tqr7300-can: no serial ports found\n"


# faults issue 22, row 5: a stop signal while replay waits for a pipe whose writer stalls


@pytest.mark.parametrize("frames_first", [0, 1], ids=["before_the_first_frame", "after_a_frame"])
@pytest.mark.parametrize("stop, status", [(signal.SIGINT, 130), (signal.SIGTERM, 143)], ids=["ctrl_c", "sigterm"])
def test_a_stop_signal_ends_a_replay_whose_pipe_stalls(loopback, tmp_path, stop, status, frames_first):
    fifo = tmp_path / "live.log"
    os.mkfifo(fifo)
    writer = os.open(fifo, os.O_RDWR)  # a writer that never writes more and never closes
    try:
        os.write(writer, b"(1.000000) can0 123#01\n" * frames_first)
        echo = tmp_path / "echo.log"
        replay = subprocess.Popen([TOOL, "replay", str(fifo), "--port", loopback.link, "--log", str(echo)],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        partial = tmp_path / "echo.log.partial"
        deadline = time.monotonic() + 10
        while (frames_first and "123#01" not in (partial.read_text() if partial.exists() else "")
               and time.monotonic() < deadline):
            time.sleep(0.05)
        time.sleep(0.3)  # in its wait for the next line
        replay.send_signal(stop)
        out, err = replay.communicate(timeout=5)
    finally:
        os.close(writer)
    assert replay.returncode == status, err
    summary = f"replayed {frames_first} frames (interrupted): {frames_first} done, 0 pending, 0 not sent"
    if frames_first:
        summary += "; 1 received, 1 of 1 echoed"
    elif echo.exists():  # stopped before connecting: no log was begun
        pytest.fail("a log was written before the first frame")
    else:
        summary += "; 0 received, 0 of 0 echoed"
    assert out == summary + "\n"


# faults issue 22, row 6: two dumps writing one log


def test_a_second_dump_into_the_same_log_is_refused(emulator_factory, tmp_path):
    first_adapter = emulator_factory()
    second_adapter = emulator_factory()
    log = tmp_path / "same.log"
    first = start_dump(first_adapter, "--log", str(log))
    time.sleep(0.5)
    second = run("dump", "--port", second_adapter.link, "--count", "5", "--log", str(log))
    first.send_signal(signal.SIGINT)
    out, err = first.communicate(timeout=10)
    assert first.returncode == 0, err
    assert second.returncode == 1
    assert f"tqr7300-can: the log file {log} is in use: another program is writing it" in second.stderr
    assert second.stdout == ""
    # The first run's log whole and its own.
    assert [line.split()[1:] for line in log.read_text().splitlines()] == [line.split() for line in out.splitlines()]
    assert not (tmp_path / "same.log.partial").exists()


# faults issue 22, row 10: one lost or garbled reply to the question is no lost adapter


@pytest.mark.parametrize("fault", ["no-reply", "bad-checksum"])
def test_one_lost_reply_to_the_adapter_question_is_asked_again(emulator_factory, fault):
    emulator = emulator_factory("--no-traffic")
    dump = start_dump(emulator)
    emulator.command(f"fault {fault} 1")
    time.sleep(3.5)  # asked (and asked again) meanwhile
    dump.send_signal(signal.SIGINT)
    out, err = dump.communicate(timeout=10)
    assert dump.returncode == 0, err
    assert "lost the adapter" not in err and out == ""


# 3: the adapter dies or hangs up under dump


@pytest.mark.parametrize("loss", ["killed", "hangup"])
def test_dump_reports_a_lost_adapter_and_exits_1(emulator_factory, tmp_path, loss):
    emulator = emulator_factory("--no-traffic")
    log = tmp_path / "capture.log"
    dump = start_dump(emulator, "--log", str(log))
    emulator.command("flood 5")
    if loss == "killed":
        emulator.process.kill()
        emulator.process.wait()
    else:
        emulator.command("hangup 0")
    # The loss is found a second after the line fell silent; 6 s only
    # guards against a hang.
    out, err = dump.communicate(timeout=6)
    assert dump.returncode == 1, err
    assert f"tqr7300-can: lost the adapter on {emulator.link}: " in err
    # What came before the loss is kept, every line whole.
    kept = list(can.CanutilsLogReader(str(log)))
    assert len(kept) == len(out.splitlines()) <= 5


def test_replay_reports_a_lost_adapter_while_it_waits(loopback, tmp_path):
    log = tmp_path / "gap.log"
    log.write_text("(100.000000) can0 123#01\n(110.000000) can0 124#02\n")
    replay = subprocess.Popen([TOOL, "replay", str(log), "--port", loopback.link], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    time.sleep(1.0)  # the first frame is out, the wait for the second has begun
    loopback.process.kill()
    loopback.process.wait()
    out, err = replay.communicate(timeout=6)
    assert replay.returncode == 1, err
    assert f"tqr7300-can: lost the adapter on {loopback.link}: " in err
    assert out == "replayed 1 of 2 frames (adapter lost): 1 done, 0 pending, 0 not sent\n"


def test_a_silent_adapter_is_not_taken_for_lost(emulator_factory):
    emulator = emulator_factory("--no-traffic")
    dump = subprocess.Popen([TOOL, "dump", "--port", emulator.link], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)
    time.sleep(3.5)  # asked three times meanwhile
    dump.send_signal(signal.SIGINT)
    out, err = dump.communicate(timeout=10)
    assert dump.returncode == 0
    assert (out, err) == ("", "0 messages received\n")


# 5: a new log replaces the old one only once it is complete; or appends


def test_a_running_dump_leaves_the_old_log_until_it_ends(traffic, tmp_path):
    log = tmp_path / "traffic.log"
    log.write_text(OLD_LOG)
    dump = start_dump(traffic, "--log", str(log))
    time.sleep(1.0)
    assert log.read_text() == OLD_LOG
    dump.send_signal(signal.SIGINT)
    out, err = dump.communicate(timeout=10)
    assert dump.returncode == 0, err
    assert OLD_LOG not in log.read_text()
    assert len(log.read_text().splitlines()) == len(out.splitlines()) > 0
    assert not (tmp_path / "traffic.log.partial").exists()


def test_a_reader_that_goes_away_ends_dump_with_its_log_complete(traffic, tmp_path):
    log = tmp_path / "traffic.log"
    dump = subprocess.Popen([TOOL, "dump", "--port", traffic.link, "--log", str(log)], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    first = [dump.stdout.readline() for _ in range(2)]  # as `dump | head -n 2` does
    dump.stdout.close()
    assert dump.wait(10) == 1
    assert "writing standard output failed: Broken pipe" in dump.stderr.read()
    assert [line.split()[1:] for line in log.read_text().splitlines()][:2] == [line.split() for line in first]
    assert not (tmp_path / "traffic.log.partial").exists()


def test_dump_appends_to_a_log_when_asked(traffic, tmp_path):
    log = tmp_path / "traffic.log"
    log.write_text(OLD_LOG)
    for _ in range(2):
        assert run("dump", "--port", traffic.link, "--count", "2", "--log", str(log), "--append").returncode == 0
    lines = log.read_text().splitlines()
    assert lines[0] == OLD_LOG.strip() and len(lines) == 5
    assert [m.arbitration_id for m in can.CanutilsLogReader(str(log))][1:] != []


# 6: replay --log waits for every echo


def test_replay_log_records_every_echo_of_a_long_replay(loopback, tmp_path):
    frames = [f"{0x100 + n % 0x600:03X}#{n:016X}" for n in range(1000)]
    log = tmp_path / "many.log"
    log.write_text("".join(f"(1.{n:06d}) can0 {frame}\n" for n, frame in enumerate(frames)))
    echo = tmp_path / "echo.log"
    result = run("replay", str(log), "--port", loopback.link, "--no-wait", "--log", str(echo), timeout=120)
    assert result.returncode == 0, result.stderr
    assert result.stdout == ("replayed 1000 of 1000 frames: 1000 done, 0 pending, 0 not sent; "
                             "1000 received, 1000 of 1000 echoed\n")
    assert [line.split()[2] for line in echo.read_text().splitlines()] == frames


# 10: the program's own terminal is never taken for the adapter


@pytest.mark.parametrize("port", ["/dev/tty", "own_name"])
def test_the_programs_own_terminal_is_refused(port):
    import pty
    pid, terminal = pty.fork()
    if pid == 0:
        name = "/dev/tty" if port == "/dev/tty" else os.ttyname(0)
        os.execvp("sh", ["sh", "-c", f'"$0" info --port {name}; echo "status $?"; stty -a', TOOL])
    screen = b""
    while True:
        try:
            chunk = os.read(terminal, 65536)
        except OSError:  # the other end is closed
            break
        if not chunk:
            break
        screen += chunk
    os.waitpid(pid, 0)
    text = screen.decode(errors="replace")
    assert "is this program's own terminal" in text and "status 2" in text, text
    assert "\xf1" not in screen.decode("latin-1")  # no request frame reached it
    settings = text.split("status 2", 1)[1].split()
    assert "echo" in settings and "icanon" in settings and "-echo" not in settings, text


# 11: why a port cannot be opened: permission, busy




def test_a_port_without_permission_names_the_group(loopback):
    import grp
    import stat
    device = os.path.realpath(loopback.link)
    if os.geteuid() == 0:
        os.chown(device, 0, grp.getgrnam("dialout").gr_gid)
        os.chmod(device, 0o660)
    else:
        os.chmod(device, 0o060)  # the owner is refused, the group is not
    group = grp.getgrgid(os.stat(device).st_gid).gr_name
    result = subprocess.run([TOOL, "info", "--port", device], capture_output=True, text=True, timeout=30,
                            preexec_fn=other_user())
    assert result.returncode == 1
    assert (f'(-1): no permission to open it: it is for the group "{group}"' in result.stderr and
            f"usermod -aG {group} USER" in result.stderr), result.stderr
    assert stat.S_IMODE(os.stat(device).st_mode) in (0o660, 0o060)


def test_a_port_in_use_says_so(loopback):
    import fcntl
    import termios
    device = os.path.realpath(loopback.link)
    os.chmod(device, 0o666)
    holder = os.open(device, os.O_RDWR | os.O_NOCTTY)
    try:
        fcntl.ioctl(holder, termios.TIOCEXCL)
        result = subprocess.run([TOOL, "info", "--port", device], capture_output=True, text=True, timeout=30,
                                preexec_fn=other_user())
    finally:
        os.close(holder)
    assert result.returncode == 1
    assert "(-1): it is in use by another program" in result.stderr, result.stderr


# 12: a replay holds one line of its log at a time


def peak_memory_kib(arguments):
    """The largest resident size of one run of the program, and its status."""
    process = subprocess.Popen([TOOL, *arguments], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss, process.returncode


def test_replay_memory_does_not_grow_with_the_log(tmp_path):
    line = "(1700000000.000000) can0 18FEEE00#0102030405060708\n"
    small, large = tmp_path / "small.log", tmp_path / "large.log"
    # A bad last line: each run reads its whole log, then refuses it before
    # the port is tried.
    small.write_text(line * 1000 + "(1.0) can0 XYZ#00\n")
    with open(large, "w") as out:
        for _ in range(30):
            out.write(line * 20000)  # 30 MB in all
        out.write("(1.0) can0 XYZ#00\n")
    small_peak, small_status = peak_memory_kib(["replay", str(small), "--port", "/nonexistent"])
    large_peak, large_status = peak_memory_kib(["replay", str(large), "--port", "/nonexistent"])
    assert small_status == large_status == 2
    assert large_peak - small_peak < 4096, (small_peak, large_peak)
