"""The adapter's bit rates and the library's speed codes for them."""

import can

# bits per second -> speed code of TQR7300_CAN_SetCANSpeed
BITRATES = {
    12500: 0, 16000: 1, 20000: 2, 25000: 3, 31250: 4, 40000: 5, 50000: 6, 62500: 7,
    80000: 8, 100000: 9, 125000: 10, 200000: 11, 250000: 12, 400000: 13, 500000: 14,
    1000000: 15,
}


def speed_code(bitrate):
    """The speed code for ``bitrate``; CanInitializationError for a rate the adapter lacks."""
    code = BITRATES.get(bitrate)
    if code is None:
        rates = ", ".join(str(rate) for rate in BITRATES)
        raise can.CanInitializationError(
            f"the TQR7300 adapter has no bit rate {bitrate}; it offers {rates}")
    return code
