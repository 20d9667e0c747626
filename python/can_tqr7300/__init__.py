"""python-can interface ``tqr7300``: the TQR7300 CAN adapter through the
TQR7300_CAN library (libTQR7300_CAN.so / TQR7300_CAN.dll)."""

from .bus import TQR7300Bus
from .speeds import BITRATES

try:
    # The kit's version, written by the build into every installed copy.
    from ._version import __version__
except ImportError:  # run from a source checkout
    __version__ = "unknown"

__all__ = ["TQR7300Bus", "BITRATES", "__version__"]
