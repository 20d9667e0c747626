"""python-can's filters as the adapter's acceptance filter banks.

Each bank is a 32-bit identifier-mask bank: the message's word holds a
standard identifier in bits 31..21 or an extended one in bits 31..3, the
IDE bit in bit 2 and the RTR bit in bit 1. A filter that names its kind
("extended") becomes one bank; one without it becomes a bank per kind of
identifier it can match. The IDE bit is always compared and the RTR bit
never, which is exactly python-can's rule (identifier and kind; data and
remote frames alike)."""

from .library import CANFilter

BANK_COUNT = 14
STANDARD_MAX = 0x7FF
EXTENDED_MAX = 0x1FFFFFFF
_IDE_BIT = 0x4
_STANDARD_SHIFT = 21
_EXTENDED_SHIFT = 3


def _bank(number, can_id, can_mask, extended):
    shift, width = (_EXTENDED_SHIFT, EXTENDED_MAX) if extended else (_STANDARD_SHIFT, STANDARD_MAX)
    return CANFilter(Number=number, ID=(can_id & width) << shift | (_IDE_BIT if extended else 0),
                     MaskID=(can_mask & width) << shift | _IDE_BIT, Mode=0, Scale=1, Activation=1)


def pass_all_banks():
    """Bank 0 passes everything, the others are off."""
    return _complete([CANFilter(Number=0, ID=0, MaskID=0, Mode=0, Scale=1, Activation=1)])


def _complete(banks):
    for number in range(len(banks), BANK_COUNT):
        banks.append(CANFilter(Number=number, Scale=1, Activation=0))
    return banks


def hardware_banks(filters):
    """All 14 banks for python-can ``filters``, or None when the banks cannot
    express them exactly (too many, or a filter that matches nothing)."""
    banks = []
    for entry in filters:
        can_id, can_mask = entry["can_id"], entry["can_mask"]
        kinds = [entry["extended"]] if "extended" in entry else [False, True]
        for extended in kinds:
            width = EXTENDED_MAX if extended else STANDARD_MAX
            if can_id & can_mask & ~width:
                continue  # no identifier of this kind can match
            banks.append(_bank(len(banks), can_id, can_mask, extended))
    if not banks or len(banks) > BANK_COUNT:
        return None
    return _complete(banks)
