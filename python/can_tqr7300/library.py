"""The TQR7300_CAN library through ctypes: its records, its twelve exports,
its handle API and its result codes in words."""

import ctypes
import ctypes.util
import os
import sys
from pathlib import Path

LIBRARY_VARIABLE = "TQR7300_CAN_LIBRARY"
LIBRARY_FILE = "TQR7300_CAN.dll" if os.name == "nt" else "libTQR7300_CAN.so"

OK = 1
NEGATIVE = 0
TX_PENDING = 2
TX_BUFFER_FULL = 3
ERR_PORT = -1
ERR_IN_USE = -14
ERR_HANDLE = -15

_RESULT_WORDS = {
    1: "success",
    0: "the adapter answered negatively",
    2: "transmission pending",
    3: "transmit buffer full",
    -1: "the serial port cannot be opened or is not open",
    -2: "writing to the serial port failed",
    -4: "no reply from the adapter within 1000 ms",
    -5: "the receiver thread cannot be started",
    -6: "an argument is out of range",
    -13: "a required pointer is null",
    -14: "the port is already open in this program",
    -15: "the adapter is not open",
}


def result_in_words(result):
    return f"{_RESULT_WORDS.get(result, 'unknown result')} ({result})"


class CANMessage(ctypes.Structure):
    _fields_ = [
        ("IDE", ctypes.c_uint16),
        ("ID", ctypes.c_uint32),
        ("DLC", ctypes.c_uint16),
        ("Data", ctypes.c_uint8 * 8),
        ("RTR", ctypes.c_uint16),
    ]


class CANFilter(ctypes.Structure):
    _fields_ = [
        ("Number", ctypes.c_uint32),
        ("ID", ctypes.c_uint32),
        ("MaskID", ctypes.c_uint32),
        ("Mode", ctypes.c_uint32),
        ("Scale", ctypes.c_uint32),
        ("Activation", ctypes.c_uint32),
    ]


assert ctypes.sizeof(CANMessage) == 20 and CANMessage.Data.offset == 10 and CANMessage.RTR.offset == 18
assert ctypes.sizeof(CANFilter) == 24


def candidate_paths():
    """Where the library is looked for, in order."""
    chosen = os.environ.get(LIBRARY_VARIABLE)
    if chosen:
        yield chosen
        return
    package = Path(__file__).resolve().parent
    # The packaging recorded the library's SONAME: a wheel carries the
    # library under that name inside the package; the Debian package leaves
    # it to the system loader, which finds it in /usr/lib (or through
    # LD_LIBRARY_PATH) without the development symlink.
    try:
        from ._installed_library import SONAME
    except ImportError:
        SONAME = None
    yield str(package / LIBRARY_FILE)          # shipped inside the package
    if SONAME:
        yield str(package / SONAME)            # shipped inside a wheel
    yield str(package.parent / LIBRARY_FILE)   # beside the package
    if SONAME:
        yield SONAME
    found = ctypes.util.find_library("TQR7300_CAN")
    yield found or LIBRARY_FILE                # the system's search path


def load():
    """The library with its exports' signatures; OSError naming every place tried."""
    loader = ctypes.WinDLL if os.name == "nt" else ctypes.CDLL
    tried = []
    for path in candidate_paths():
        if os.sep in path and not os.path.exists(path):
            tried.append(path)
            continue
        try:
            library = loader(path)
            break
        except OSError as error:
            tried.append(f"{path} ({error})")
    else:
        raise OSError(f"cannot load {LIBRARY_FILE}; tried: {'; '.join(tried)}. "
                      f"Set {LIBRARY_VARIABLE} to its path.")
    _declare(library)
    return library


def _declare(library):
    i32, u32 = ctypes.c_int32, ctypes.c_uint32
    message_p = ctypes.POINTER(CANMessage)
    signatures = {
        "TQR7300_CAN_Connect": (i32, []),
        "TQR7300_CAN_Disconnect": (None, []),
        "TQR7300_CAN_Get_DLL_Version": (None, [ctypes.POINTER(i32), ctypes.POINTER(i32)]),
        "TQR7300_CAN_GetCANErrorCode": (i32, [ctypes.POINTER(i32)]),
        "TQR7300_CAN_SetCANSpeed": (i32, [u32]),
        "TQR7300_CAN_SetCANFilter": (i32, [ctypes.POINTER(CANFilter)]),
        "TQR7300_CAN_SetCANStopTransmit": (i32, []),
        "TQR7300_CAN_SetCANClearReceiveFIFO": (i32, []),
        "TQR7300_CAN_SetCANSendMessage": (i32, [message_p]),
        "TQR7300_CAN_Receive_nonblock": (i32, [message_p]),
        "TQR7300_CAN_Receive_Wait": (i32, [message_p, u32]),
        "TQR7300_CAN_Receive_block": (i32, [message_p]),
    }
    # The handle API: each operation on one open adapter, named
    # TQR7300_CAN_Adapter_<operation>, the adapter first.
    adapter, adapter_p = ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p)
    signatures["TQR7300_CAN_Open"] = (i32, [ctypes.c_char_p, adapter_p])
    signatures["TQR7300_CAN_Close"] = (i32, [adapter])
    signatures["TQR7300_CAN_Adapter_PortName"] = (i32, [adapter, ctypes.c_char_p, u32])
    for operation in ADAPTER_OPERATIONS:
        restype, argtypes = signatures["TQR7300_CAN_" + operation]
        signatures["TQR7300_CAN_Adapter_" + operation] = (restype, [adapter, *argtypes])
    for name, (restype, argtypes) in signatures.items():
        function = getattr(library, name)
        function.restype = restype
        function.argtypes = argtypes


# The operations with a counterpart on an open adapter.
ADAPTER_OPERATIONS = (
    "GetCANErrorCode", "SetCANSpeed", "SetCANFilter", "SetCANStopTransmit", "SetCANClearReceiveFIFO",
    "SetCANSendMessage", "Receive_nonblock", "Receive_Wait", "Receive_block",
)


class AdapterFunctions:
    """The library's operations on one open adapter, under the names of the
    plain exports: ``TQR7300_CAN_Receive_Wait(record, ms)`` calls
    ``TQR7300_CAN_Adapter_Receive_Wait(adapter, record, ms)``."""

    def __init__(self, library, adapter):
        self._library = library
        self._adapter = adapter

    def __getattr__(self, name):
        operation = name[len("TQR7300_CAN_"):] if name.startswith("TQR7300_CAN_") else ""
        if operation not in ADAPTER_OPERATIONS:
            raise AttributeError(name)
        function = getattr(self._library, "TQR7300_CAN_Adapter_" + operation)
        adapter = self._adapter
        return lambda *arguments: function(adapter, *arguments)


def open_adapter(library, port):
    """(result, handle) of TQR7300_CAN_Open on `port` (None: the default port)."""
    handle = ctypes.c_void_p()
    name = None if port is None else os.fsencode(port)
    result = library.TQR7300_CAN_Open(name, ctypes.byref(handle))
    return result, handle


def port_name(library, handle):
    """The name the adapter was opened on."""
    buffer = ctypes.create_string_buffer(1024)
    if library.TQR7300_CAN_Adapter_PortName(handle, buffer, len(buffer)) != OK:
        return ""
    return os.fsdecode(buffer.value)
