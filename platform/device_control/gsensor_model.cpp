/*
 * Models the sensor as a register array whose data registers are not read from the array but
 * computed from the acceleration passed to each read. Writes pass one filter,
 * IsWritableGsensorRegister, and skip the addresses it refuses. Callers must check a range with
 * IsGsensorRange first, since the read loop indexes the array directly.
 */
#include "gsensor_model.h"

#include <cstddef>

namespace tqr7300::devsim {

namespace {

constexpr int kFirstMappedAfterDevId = 0x1D;
constexpr int kActTapStatus = 0x2B;
constexpr int kBwRate = 0x2C;
constexpr int kPowerCtl = 0x2D;
constexpr int kIntSource = 0x30;
constexpr int kFifoStatus = 0x39;

}  // namespace

GsensorRegisters GsensorResetValues() {
    GsensorRegisters r{};
    r[kGsensorDevId] = 0xE5;
    r[kBwRate] = 0x0A;     // 100 Hz output rate
    r[kPowerCtl] = 0x08;   // the MCU starts the sensor in measurement mode
    r[kIntSource] = 0x02;  // watermark, as after the sensor's reset
    return r;
}

bool IsWritableGsensorRegister(int address) {
    if (address < kFirstMappedAfterDevId || address > kFifoStatus) return false;
    if (address == kActTapStatus || address == kIntSource || address == kFifoStatus) return false;
    if (address >= kGsensorDataX0 && address <= kGsensorDataZ1) return false;
    return true;
}

bool IsGsensorRange(int32_t address, int32_t count) {
    // Subtracting avoids an overflow of address + count: with 0x3A registers, address 0x38 leaves
    // room for a count of 2.
    return address >= 0 && count >= 1 && address < TQR7300_GSENSOR_REGISTER_COUNT &&
           count <= TQR7300_GSENSOR_REGISTER_COUNT - address;
}

void ReadGsensorRegisters(const GsensorRegisters& registers, const Acceleration& now, int32_t address, int32_t count,
                          uint8_t* out) {
    const int16_t axes[3] = {now.x, now.y, now.z};
    for (int32_t i = 0; i < count; ++i) {
        const int reg = address + i;
        if (reg >= kGsensorDataX0 && reg <= kGsensorDataZ1) {
            // Little-endian two's complement, low byte first.
            const uint16_t raw = static_cast<uint16_t>(axes[(reg - kGsensorDataX0) / 2]);
            // raw is unsigned, so the shift brings in no sign bits. For x = -2 raw is 0xFFFE:
            // register 0x32 reads 0xFE and 0x33 reads 0xFF.
            out[i] = static_cast<uint8_t>(((reg - kGsensorDataX0) % 2 == 0) ? raw & 0xFF : raw >> 8);
        } else {
            out[i] = registers[static_cast<std::size_t>(reg)];
        }
    }
}

void WriteGsensorRegisters(GsensorRegisters& registers, int32_t address, int32_t count, const uint8_t* values) {
    for (int32_t i = 0; i < count; ++i) {
        const int reg = address + i;
        if (IsWritableGsensorRegister(reg)) registers[static_cast<std::size_t>(reg)] = values[i];
    }
}

}  // namespace tqr7300::devsim
