"""The library prints diagnostic trace lines through the C library's
``stdout`` stream, from its receiver thread too. While a bus is open that
stream variable points at the null device (or at ``stderr``), so programs
such as can.logger keep a clean standard output; Python's own sys.stdout
writes to descriptor 1 directly and is not touched. A curses screen set up
while the bus is open (can.viewer) is given the real standard output.

On Windows the library's C runtime keeps its own streams; there the trace
stays on standard output."""

import ctypes
import os
import sys

_DESTINATIONS = ("null", "stderr", "stdout")


class TraceRedirect:
    def __init__(self, destination="null"):
        if destination not in _DESTINATIONS:
            raise ValueError(f"library_trace must be one of {', '.join(_DESTINATIONS)}, not {destination!r}")
        self._destination = destination
        self._libc = None
        self._variable = None
        self._original = None
        self._null = None
        self._initscr = None

    def __enter__(self):
        if self._destination == "stdout" or os.name == "nt":
            return self
        libc = ctypes.CDLL(None)
        libc.fflush.argtypes = [ctypes.c_void_p]
        libc.fopen.restype = ctypes.c_void_p
        libc.fopen.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        libc.fclose.argtypes = [ctypes.c_void_p]
        variable = ctypes.c_void_p.in_dll(libc, "stdout")
        if self._destination == "stderr":
            target = ctypes.c_void_p.in_dll(libc, "stderr").value
        else:
            target = self._null = libc.fopen(os.devnull.encode(), b"w")
            if not target:
                return self
        sys.stdout.flush()
        libc.fflush(variable.value)
        self._libc, self._variable, self._original = libc, variable, variable.value
        variable.value = target
        self._give_curses_the_terminal()
        return self

    def __exit__(self, *exc):
        if self._variable is None:
            return False
        self._libc.fflush(self._variable.value)
        self._variable.value = self._original
        if self._null:
            self._libc.fclose(self._null)
            self._null = None
        if self._initscr is not None:
            sys.modules["curses"].initscr = self._initscr
            self._initscr = None
        self._variable = None
        return False

    def _give_curses_the_terminal(self):
        """curses takes the stdout stream when its screen starts; it gets the
        original one, the library keeps the redirected one."""
        curses = sys.modules.get("curses")
        if curses is None:
            return
        initscr = self._initscr = curses.initscr

        def initscr_on_the_terminal():
            redirected = self._variable.value
            self._variable.value = self._original
            try:
                return initscr()
            finally:
                self._variable.value = redirected

        curses.initscr = initscr_on_the_terminal
