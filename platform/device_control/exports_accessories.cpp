// G-sensor registers, iButton keys and RFID cards (the "G-Sensor",
// "iButton" and "RFID" pages).
#include "TQR7300.h"
#include "gsensor_model.h"
#include "setting_access.h"
#include "text_fields.h"

#include <algorithm>
#include <cstddef>
#include <string>

using namespace tqr7300::devsim;

namespace {

// first .. first + count - 1 lie inside a table of size entries.
bool IsTableRange(int32_t first, int32_t count, int32_t size) {
    // Comparing count with size - first avoids the overflow that first + count could cause for a
    // huge count. In a table of 10, first 8 allows count 2 but not 3.
    return first >= 0 && first < size && count >= 1 && count <= size - first;
}

// Bytes of count records of recordSize, 0 for a count that cannot be one.
std::ptrdiff_t RecordBytes(int32_t count, size_t recordSize) {
    // Both factors are widened before the multiplication, so it is not done in int32_t where
    // ptrdiff_t is wider. A count past the end of the table still gives its full size here; the
    // range check is left to the body.
    return count > 0 ? static_cast<std::ptrdiff_t>(count) * static_cast<std::ptrdiff_t>(recordSize) : 0;
}

}  // namespace

extern "C" {

TQR7300_API int32_t TQR7300_CALL GetGsensorData(int32_t address, uint8_t* values, int32_t count) {
    // The buffer size given to OutBuffer limits what a forcing may copy. The normal path does not
    // use it and relies on the range check in the body.
    return Call("GetGsensorData")
        .Arg(address)
        .OutBuffer(values, RecordBytes(count, 1))
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            if (!IsGsensorRange(address, count)) return 0;
            // The current acceleration is passed along with the stored registers, so the reading
            // can reflect this moment as well as what was written.
            ReadGsensorRegisters(d.settings.gsensorRegisters, d.ReadNow().acceleration, address, count, values);
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL SetGsensorData(int32_t address, const uint8_t* values, int32_t count) {
    // Checked before the call is described, because InBytes copies from the buffer at once, ahead
    // of the lock and the body. An invalid count logs no bytes and is then refused in the body.
    const bool valid = IsGsensorRange(address, count);
    return Call("SetGsensorData")
        .Arg(address)
        .InBytes(values, valid ? static_cast<size_t>(count) : 0)
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            if (!valid) return 0;
            WriteGsensorRegisters(d.settings.gsensorRegisters, address, count, values);
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL GetiButtonStatus(int32_t* state) {
    // The member pointer selects the field; SetiButtonControl names the same one, so the pair must
    // be changed together.
    return GetSetting("GetiButtonStatus", state, &DeviceSettings::iButton);
}

TQR7300_API int32_t TQR7300_CALL SetiButtonControl(int32_t state) {
    return SetSetting("SetiButtonControl", state, &DeviceSettings::iButton);
}

TQR7300_API int32_t TQR7300_CALL GetiButtonKey(int32_t first, uint8_t* keys, int32_t count) {
    return Call("GetiButtonKey")
        .Arg(first)
        .OutBuffer(keys, RecordBytes(count, TQR7300_IBUTTON_KEY_SIZE))
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            // This check must come before the loop, which indexes the table without testing again.
            if (!IsTableRange(first, count, TQR7300_IBUTTON_KEY_COUNT)) return 0;
            for (int32_t i = 0; i < count; ++i) {
                const IButtonKey& key = d.settings.iButtonKeys[static_cast<size_t>(first + i)];
                // The caller's buffer starts at slot first, not at slot 0: with first 2 and count
                // 3, slots 2, 3 and 4 land in records 0, 1 and 2.
                std::copy(key.begin(), key.end(), keys + static_cast<size_t>(i) * key.size());
            }
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL SetiButtonKey(int32_t first, const uint8_t* keys, int32_t count) {
    const bool valid = IsTableRange(first, count, TQR7300_IBUTTON_KEY_COUNT);
    return Call("SetiButtonKey")
        .Arg(first)
        .InBytes(keys, valid ? static_cast<size_t>(RecordBytes(count, TQR7300_IBUTTON_KEY_SIZE)) : 0)
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            // The whole range is refused before the first copy, so a bad range changes no slot.
            if (!valid) return 0;
            for (int32_t i = 0; i < count; ++i) {
                IButtonKey& key = d.settings.iButtonKeys[static_cast<size_t>(first + i)];
                // The key is stored byte for byte, its CRC byte as given.
                std::copy_n(keys + static_cast<size_t>(i) * key.size(), key.size(), key.begin());
            }
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL GetRFIDStatus(int32_t* state) {
    return GetSetting("GetRFIDStatus", state, &DeviceSettings::rfid);
}

TQR7300_API int32_t TQR7300_CALL SetRFIDControl(int32_t state) {
    return SetSetting("SetRFIDControl", state, &DeviceSettings::rfid);
}

TQR7300_API int32_t TQR7300_CALL GetRFIDKey(int32_t first, char* records, int32_t count) {
    return Call("GetRFIDKey")
        .Arg(first)
        .OutBuffer(records, RecordBytes(count, TQR7300_RFID_RECORD_SIZE))
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            if (!IsTableRange(first, count, TQR7300_RFID_CARD_COUNT)) return 0;
            for (int32_t i = 0; i < count; ++i) {
                // Records have a fixed width, so record i starts at i times
                // TQR7300_RFID_RECORD_SIZE however short the card text is.
                CopyOut(d.settings.rfidCards[static_cast<size_t>(first + i)],
                        records + static_cast<size_t>(i) * TQR7300_RFID_RECORD_SIZE, TQR7300_RFID_RECORD_SIZE);
            }
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL SetRFIDKey(int32_t first, const char* records, int32_t count) {
    const bool valid = IsTableRange(first, count, TQR7300_RFID_CARD_COUNT);
    // The records are read for the log only when the range is valid. The string is a local, which
    // is enough because InText copies its bytes into the entry.
    const std::string logged = valid ? TextRecordsForLog(records, count, TQR7300_RFID_RECORD_SIZE) : std::string();
    // The data pointer of a std::string is not null even when it is empty, so a null records
    // pointer has to be passed on explicitly for Run to refuse the call.
    return Call("SetRFIDKey")
        .Arg(first)
        .InText(records != nullptr ? logged.data() : nullptr, logged.size())
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            if (!valid) return 0;
            // All records are converted before the first is stored, so a failed conversion returns
            // 0 and leaves every card as it was.
            const auto texts = ReadTextRecords(records, count, TQR7300_RFID_RECORD_SIZE);
            if (!texts) return 0;
            for (int32_t i = 0; i < count; ++i) {
                d.settings.rfidCards[static_cast<size_t>(first + i)] = (*texts)[static_cast<size_t>(i)];
            }
            return 1;
        });
}

}  // extern "C"
