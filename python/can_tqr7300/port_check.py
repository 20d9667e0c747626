"""Why a serial device cannot be opened, found by opening it the way the
library does: the library's Connect only says that it cannot."""

import errno
import os


def _group_hint(path):
    try:
        import grp
        import stat
        status = os.stat(path)
        if status.st_mode & stat.S_IRWXG != stat.S_IRGRP | stat.S_IWGRP:
            return "no permission to open it"
        group = grp.getgrgid(status.st_gid).gr_name
    except (ImportError, OSError, KeyError):
        return "no permission to open it"
    return (f'no permission to open it: it is for the group "{group}" (serial ports usually for "dialout"); '
            f"add the user to it (usermod -aG {group} USER) and log in again")


def open_failure_in_words(path):
    """"it does not exist", "no permission ...", "it is in use by another
    program", ...; "" when it opens (or on Windows, where COM3 is all)."""
    if os.name == "nt":
        return ""
    try:
        fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError as error:
        if error.errno == errno.ENOENT:
            return "it does not exist"
        if error.errno in (errno.EACCES, errno.EPERM):
            return _group_hint(path)
        if error.errno == errno.EBUSY:
            return "it is in use by another program"
        if error.errno in (errno.ENXIO, errno.ENODEV):
            return "no device is behind it"
        return error.strerror or str(error)
    try:
        return "" if os.isatty(fd) else "it is not a terminal device"
    finally:
        os.close(fd)
