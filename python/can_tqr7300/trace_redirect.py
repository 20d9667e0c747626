"""The library prints diagnostic trace lines on the process's standard
output (file descriptor 1), from its receiver thread too. While a bus is
open, descriptor 1 points at the null device (or standard error) and
Python's sys.stdout writes to a copy of the original descriptor, so
programs such as can.logger keep a clean standard output."""

import ctypes
import io
import os
import sys


class TraceRedirect:
    def __init__(self, destination="null"):
        if destination not in ("null", "stderr", "stdout"):
            raise ValueError(f"library_trace must be 'null', 'stderr' or 'stdout', not {destination!r}")
        self._destination = destination
        self._saved_fd = None
        self._saved_stdout = None

    def __enter__(self):
        if self._destination == "stdout":
            return self
        try:
            original = sys.stdout.fileno()
        except (AttributeError, ValueError, io.UnsupportedOperation):
            original = None
        if original != 1:
            # sys.stdout is not the process's descriptor 1 (captured by a
            # test runner, say): it is safe from the library already.
            original = None
        sys.stdout.flush()
        self._saved_fd = os.dup(1)
        if self._destination == "stderr":
            os.dup2(2, 1)
        else:
            null = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null, 1)
            os.close(null)
        if original is not None:
            self._saved_stdout = sys.stdout
            sys.stdout = io.TextIOWrapper(os.fdopen(os.dup(self._saved_fd), "wb", buffering=0),
                                          encoding=sys.stdout.encoding, errors=sys.stdout.errors,
                                          line_buffering=True, write_through=True)
        return self

    def __exit__(self, *exc):
        if self._saved_fd is None:
            return False
        _flush_c_stdout()
        if self._saved_stdout is not None:
            sys.stdout.flush()
            sys.stdout.close()
            sys.stdout = self._saved_stdout
            self._saved_stdout = None
        os.dup2(self._saved_fd, 1)
        os.close(self._saved_fd)
        self._saved_fd = None
        return False


def _flush_c_stdout():
    """What the library left in the C library's stdout buffer goes where the
    trace goes now, not to the restored standard output."""
    try:
        libc = ctypes.CDLL(None) if os.name != "nt" else ctypes.cdll.msvcrt
        libc.fflush(None)
    except (OSError, AttributeError):
        pass
