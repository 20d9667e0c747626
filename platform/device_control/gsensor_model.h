// The three-axis acceleration sensor behind GetGsensorData/SetGsensorData:
// a register file of 0x3A bytes with the sensor's register map. The data
// registers 0x32 .. 0x37 show the current acceleration; writes to
// read-only and reserved addresses are acknowledged and have no effect, as
// the sensor itself acknowledges them on its bus.
#pragma once

#include "TQR7300.h"

#include <array>
#include <cstdint>

namespace tqr7300::devsim {

using GsensorRegisters = std::array<uint8_t, TQR7300_GSENSOR_REGISTER_COUNT>;

constexpr int kGsensorDevId = 0x00;
constexpr int kGsensorDataX0 = 0x32;
constexpr int kGsensorDataZ1 = 0x37;

// Acceleration in sensor counts (10-bit, +-2 g: 256 counts per g).
struct Acceleration {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

GsensorRegisters GsensorResetValues();
bool IsWritableGsensorRegister(int address);
// True when address .. address + count - 1 lie inside the register file.
bool IsGsensorRange(int32_t address, int32_t count);

// The registers address .. address + count - 1 as the sensor reads them.
void ReadGsensorRegisters(const GsensorRegisters& registers, const Acceleration& now, int32_t address, int32_t count,
                          uint8_t* out);
void WriteGsensorRegisters(GsensorRegisters& registers, int32_t address, int32_t count, const uint8_t* values);

}  // namespace tqr7300::devsim
