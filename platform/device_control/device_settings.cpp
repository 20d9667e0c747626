/*
 * Builds the factory settings and computes the checksum that completes an iButton key.
 * DefaultSettings starts from the member defaults of the struct and fills in what those leave
 * empty.
 */
#include "device_settings.h"

#include "gsensor_model.h"

namespace tqr7300::devsim {

uint8_t OneWireCrc(const IButtonKey& key) {
    uint8_t crc = 0;
    for (size_t i = 0; i < 7; ++i) {
        uint8_t byte = key[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool mix = ((crc ^ byte) & 0x01) != 0;
            // Bits go in lowest first, with 0x8C as the reflected polynomial. Starting from 0, the
            // byte 0x01 gives 0x5E.
            crc >>= 1;
            if (mix) crc ^= 0x8C;
            byte >>= 1;
        }
    }
    return crc;
}

namespace {

// A DS1990A-style key: family 0x01, six serial bytes, CRC.
IButtonKey MakeKey(uint8_t s0, uint8_t s1, uint8_t s2, uint8_t s3, uint8_t s4, uint8_t s5) {
    IButtonKey key = {0x01, s0, s1, s2, s3, s4, s5, 0};
    // The CRC covers bytes 0 to 6 only, so the 0 placeholder in byte 7 does not affect it.
    key[7] = OneWireCrc(key);
    return key;
}

}  // namespace

DeviceSettings DefaultSettings() {
    DeviceSettings s;
    s.gsensorRegisters = GsensorResetValues();
    // Three keys enrolled; the other slots are empty (all zero).
    s.iButtonKeys[0] = MakeKey(0x5A, 0x3C, 0x91, 0x0D, 0x00, 0x00);
    s.iButtonKeys[1] = MakeKey(0x17, 0xB2, 0x44, 0x0E, 0x00, 0x00);
    s.iButtonKeys[2] = MakeKey(0xE0, 0x08, 0x7F, 0x12, 0x00, 0x00);
    s.rfidCards[0] = "0004127865";
    s.rfidCards[1] = "0012345678";
    s.phoneNumbers[0] = "+15550100001";
    return s;
}

}  // namespace tqr7300::devsim
