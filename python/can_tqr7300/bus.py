"""The python-can bus class of the TQR7300 adapter."""

import contextlib
import logging
import math
import os
import threading
import time

import can

from . import filters as bank_filters
from . import library as lib
from . import serial_ports
from .port_check import open_failure_in_words
from .speeds import speed_code

# After this long without a message, recv() asks the adapter whether it is
# still there (the rule is written down in can_library.h): one request a
# second on a silent line, and a lost adapter known within about two seconds.
_SILENCE_BEFORE_ASKING = 1.0
# Results of that question that mean the adapter is gone: the port is no
# longer open (-1), the request cannot be written (-2), no answer (-4).
_ADAPTER_LOST = (-1, -2, -4)
_QUESTIONS_BEFORE_LOST = 2
# How long a notifier's reader of a shut-down bus waits between two calls.
_NOTIFIER_PAUSE = 0.1
_PORT_VARIABLE = "TQR7300_CAN_PORT"
# Read by the library's Connect: "stdout", "stderr", "off" or a file path.
_TRACE_VARIABLE = "TQR7300_CAN_TRACE"
_log = logging.getLogger("can.tqr7300")

# Opens one at a time: the trace target is read from the environment,
# which is the process's.
_open_lock = threading.Lock()
_library = None


def _trace_target(library_trace):
    """What TQR7300_CAN_TRACE is set to for Connect."""
    if library_trace is not None:
        if not isinstance(library_trace, (str, os.PathLike)) or not str(library_trace):
            raise ValueError(f'library_trace must be "off", "stderr", "stdout" or a file path, not {library_trace!r}')
        return "off" if library_trace == "null" else str(library_trace)
    chosen = os.environ.get(_TRACE_VARIABLE, "")
    return "off" if chosen in ("", "stdout") else chosen


class _ShutDownError(can.CanOperationError):
    """Work asked of a bus that is shut down."""


def _reading_for_a_notifier(bus):
    """Whether the calling thread is a can.Notifier's reader of `bus` (its
    thread runs the notifier's reading loop with the bus as argument)."""
    thread = threading.current_thread()
    owner = getattr(getattr(thread, "_target", None), "__self__", None)
    return isinstance(owner, can.Notifier) and any(argument is bus for argument in getattr(thread, "_args", ()))


@contextlib.contextmanager
def _environment_for_connect(chosen):
    """The variables the library's Open reads, set for the Open only:
    afterwards the environment is as it was, so a later bus and the programs
    this one starts do not inherit them."""
    previous = {name: os.environ.get(name) for name in chosen}
    os.environ.update(chosen)
    try:
        yield
    finally:
        for name, value in previous.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


def _load_library():
    global _library
    if _library is None:
        _library = lib.load()
    return _library


class TQR7300Bus(can.BusABC):
    _closing = threading.Lock()  # one shutdown at a time; the flag it sets
    """The TQR7300 CAN adapter on a serial port.

    :param channel: serial device of the adapter (e.g. ``/dev/ttyUSB0`` or the
        emulator's pseudo-terminal); None: the library's default port (port 3,
        or ``$TQR7300_CAN_PORT``). On Windows the library opens COM3 only.
    :param bitrate: one of :data:`can_tqr7300.BITRATES`; None keeps the
        adapter's rate.
    :param can_filters: python-can filters; they become the adapter's filter
        banks where the banks express them exactly, else python-can filters
        in software. :attr:`filtering` tells which.
    :param library_trace: where the library's trace lines go while the bus
        is open: ``"off"``, ``"stderr"``, ``"stdout"`` or a file path (lines
        appended). None (default): where ``$TQR7300_CAN_TRACE`` sends them if
        that is not standard output, else nowhere, so that standard output
        stays the program's own (can.logger, can.viewer).
    """

    def __init__(self, channel=None, bitrate=None, can_filters=None, library_trace=None, fd=False,
                 **kwargs):
        if fd:
            raise can.CanInitializationError("the TQR7300 adapter does not support CAN FD")
        code = speed_code(bitrate) if bitrate is not None else None
        trace = _trace_target(library_trace)
        self.filtering = "none"
        self.channel_info = f"TQR7300 on {channel or 'the default port'}"
        self._open = False
        self._adapter = None
        self._port_name = str(channel) if channel is not None else (
            os.environ.get(_PORT_VARIABLE) or ("COM3" if os.name == "nt" else "/dev/ttyS2"))
        try:
            library = _load_library()
        except OSError as error:
            raise can.CanInitializationError(str(error)) from error
        self._library = library
        self._open_adapter(channel, trace)
        self._lib = lib.AdapterFunctions(library, self._adapter)
        self._open = True
        self.channel = channel
        try:
            if code is not None:
                self._check(self._lib.TQR7300_CAN_SetCANSpeed(code), f"setting bit rate code {code}",
                            can.CanInitializationError)
            super().__init__(channel=channel, can_filters=can_filters, **kwargs)
        except BaseException:
            # A failed constructor leaves nothing open.
            self.shutdown()
            raise
        # The adapter has just answered the requests above.
        self._last_heard = time.monotonic()

    def _open_adapter(self, channel, trace):
        """Opens the adapter on `channel`, whose name goes to the library as
        it is (on Windows "COM7" as on Linux "/dev/ttyUSB0"); the trace
        target, one for the process, is set for the Open only."""
        with _open_lock, _environment_for_connect({_TRACE_VARIABLE: trace}):
            result, handle = lib.open_adapter(self._library, None if channel is None else str(channel))
        if result == lib.ERR_IN_USE:
            raise can.CanInitializationError(
                f"the TQR7300 adapter on {self._port_name} is already open in this process (by another bus); "
                "shut that bus down first, or open another channel", error_code=result)
        if result != lib.OK:
            reason = open_failure_in_words(self._port_name) if result == lib.ERR_PORT else ""
            raise can.CanInitializationError(
                f"cannot connect to the TQR7300 adapter on {self._port_name}: {lib.result_in_words(result)}"
                + (f": {reason}" if reason else ""), error_code=result)
        self._adapter = handle
        if channel is None:
            self._port_name = lib.port_name(self._library, handle) or self._port_name

    @staticmethod
    def _detect_available_configs():
        """A configuration for each serial port a user would pick the
        adapter's from (as ``tqr7300-can list`` shows them); nothing is
        opened or asked."""
        return [{"interface": "tqr7300", "channel": name} for name, _, _ in serial_ports.list_ports()]

    def _check(self, result, what, error=can.CanOperationError):
        if result != lib.OK:
            raise error(f"{what} failed: {lib.result_in_words(result)}", error_code=result)

    def _program(self, banks):
        for bank in banks:
            self._check(self._lib.TQR7300_CAN_SetCANFilter(bank), f"programming filter bank {bank.Number}")
        # Reports of messages the old banks let through are still queued.
        self._check(self._lib.TQR7300_CAN_SetCANClearReceiveFIFO(), "clearing the receive FIFO")

    def _apply_filters(self, filters):
        self._require_open()
        for entry in filters or ():
            if "can_id" not in entry or "can_mask" not in entry:
                raise ValueError(f"a filter needs can_id and can_mask: {entry!r}")
        if not filters:
            self._program(bank_filters.pass_all_banks())
            self.filtering = "none"
            return
        banks = bank_filters.hardware_banks(filters)
        if banks is None:
            self._program(bank_filters.pass_all_banks())
            self.filtering = "software"
        else:
            self._program(banks)
            self.filtering = "hardware"
        _log.info("%d filter(s) applied in %s", len(filters), self.filtering)

    def _recv_internal(self, timeout):
        """Waits in the library for the time asked; after a second without a
        message the adapter is asked whether it is still there.
        shutdown() from another thread ends the wait at once (Disconnect
        releases a waiting TQR7300_CAN_Receive_Wait) with an error; a
        can.Notifier's thread reading this bus gets nothing instead, as from
        a silent bus, until the notifier is stopped."""
        try:
            return self._receive(timeout)
        except _ShutDownError:
            if not _reading_for_a_notifier(self):
                raise
            # An error would end the notifier's thread with a traceback on
            # standard error; its stop() ends it in good order.
            time.sleep(_NOTIFIER_PAUSE if timeout is None else min(timeout, _NOTIFIER_PAUSE))
            return None, False

    def _receive(self, timeout):
        self._require_open()
        record = lib.CANMessage()
        deadline = None if timeout is None else time.monotonic() + max(0.0, timeout)
        while True:
            now = time.monotonic()
            if now >= self._last_heard + _SILENCE_BEFORE_ASKING:
                self._ask_whether_adapter_is_there()
                now = time.monotonic()
            ask_at = self._last_heard + _SILENCE_BEFORE_ASKING
            until = ask_at if deadline is None else min(deadline, ask_at)
            # The library counts whole milliseconds, so its wait may end up to
            # one millisecond before the time by this clock: one more is asked.
            wait_ms = math.ceil((until - now) * 1000) + 1 if until > now else 0
            if self._lib.TQR7300_CAN_Receive_Wait(record, wait_ms) == lib.OK:
                self._last_heard = time.monotonic()
                return self._to_message(record), self.filtering != "software"
            self._require_open()
            if deadline is not None and time.monotonic() >= deadline:
                return None, False

    def _ask_whether_adapter_is_there(self):
        # One lost or garbled reply is no lost adapter: it is asked once more
        # (a loss is then known within about three seconds).
        for _ in range(_QUESTIONS_BEFORE_LOST):
            value = lib.ctypes.c_int32(0)
            result = self._lib.TQR7300_CAN_GetCANErrorCode(lib.ctypes.byref(value))
            self._require_open()  # a shutdown meanwhile is no lost adapter
            if result not in _ADAPTER_LOST:
                break
        if result in _ADAPTER_LOST:
            raise can.CanOperationError(f"lost the adapter on {self._port_name}: {lib.result_in_words(result)}",
                                        error_code=result)
        self._last_heard = time.monotonic()

    def _to_message(self, record):
        remote = record.RTR != 0
        length = min(record.DLC, 8)
        return can.Message(
            timestamp=time.time(),
            arbitration_id=record.ID,
            is_extended_id=record.IDE != 0,
            is_remote_frame=remote,
            dlc=record.DLC,
            data=b"" if remote else bytes(record.Data[:length]),
            channel=self.channel,
            is_rx=True,
        )

    def send(self, msg, timeout=None):
        self._require_open()
        if msg.is_fd:
            raise can.CanOperationError("the TQR7300 adapter does not support CAN FD frames")
        if msg.is_error_frame:
            raise can.CanOperationError("the TQR7300 adapter cannot send error frames")
        if msg.dlc > 8 or len(msg.data) > 8:
            raise can.CanOperationError(f"a classic CAN frame carries at most 8 bytes, not {msg.dlc}")
        if not msg.is_remote_frame and msg.dlc != len(msg.data):
            # Nothing is padded or cut: the frame would not be the one asked for.
            raise can.CanOperationError(
                f"the frame's dlc {msg.dlc} disagrees with its {len(msg.data)} data bytes")
        kind, highest = ("extended", bank_filters.EXTENDED_MAX) if msg.is_extended_id else (
            "standard", bank_filters.STANDARD_MAX)
        if not 0 <= msg.arbitration_id <= highest:
            raise can.CanOperationError(
                f"identifier {msg.arbitration_id:#x} is outside the {kind} range 0x0..{highest:#x}")
        record = lib.CANMessage(IDE=1 if msg.is_extended_id else 0, ID=msg.arbitration_id,
                                DLC=msg.dlc, RTR=1 if msg.is_remote_frame else 0)
        for index, byte in enumerate(bytes(msg.data)[:8]):
            record.Data[index] = byte
        deadline = None if timeout is None else time.monotonic() + timeout
        while True:
            result = self._lib.TQR7300_CAN_SetCANSendMessage(record)
            # Pending: the adapter holds the frame and sends it; sending it
            # again would put it on the bus twice.
            if result in (lib.OK, lib.TX_PENDING):
                return
            if result != lib.TX_BUFFER_FULL:
                raise can.CanOperationError(f"sending failed: {lib.result_in_words(result)}",
                                            error_code=result)
            if deadline is not None and time.monotonic() >= deadline:
                raise can.CanOperationError("sending failed: transmit buffer full until the time-out",
                                            error_code=result)
            time.sleep(0.001)

    def bus_error_code(self):
        """The adapter's bus error code (1 no error ... 9 command error)."""
        self._require_open()
        value = lib.ctypes.c_int32(0)
        self._check(self._lib.TQR7300_CAN_GetCANErrorCode(lib.ctypes.byref(value)), "reading the bus error code")
        return value.value

    def _require_open(self):
        if not self._open:
            raise _ShutDownError("the TQR7300 bus is shut down")

    def shutdown(self):
        with self._closing:
            if not self._open:
                return
            self._open = False
        try:
            super().shutdown()
        finally:
            # Releases a recv() waiting in another thread (it returns 0).
            self._library.TQR7300_CAN_Close(self._adapter)


def library_version():
    """(major, minor) of the TQR7300_CAN library."""
    library = _load_library()
    major, minor = lib.ctypes.c_int32(0), lib.ctypes.c_int32(0)
    library.TQR7300_CAN_Get_DLL_Version(lib.ctypes.byref(major), lib.ctypes.byref(minor))
    return major.value, minor.value
