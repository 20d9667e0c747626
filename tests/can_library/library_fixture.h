// The common set-up of the library tests: a fake port installed in place of
// the platform's, the trace captured, and the library disconnected at the end.
#pragma once

#include "can_library.h"
#include "fake_serial_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace tqr7300::test {

// Everything the library traced since the last ClearTrace.
std::string CapturedTrace();
void ClearTrace();
void StartTraceCapture();
void StopTraceCapture();

// Records currently held by the receive store.
size_t StoredRecords();
// Waits until the store holds `count` records; false after `limit`.
bool WaitForStoredRecords(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects with the adapter acknowledging every request with data byte 1.
    void Connect();

    FakeSerialPort fake_;
};

}  // namespace tqr7300::test
