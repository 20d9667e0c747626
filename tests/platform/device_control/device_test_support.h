// Fixture and helpers of the device control library tests.
#pragma once

#include "TQR7300.h"
#include "tqr7300_test_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace devctl_test {

// A fresh device: disconnected, factory settings, empty log, no forcing,
// a temporary state directory of its own and the clock frozen.
class DeviceTest : public ::testing::Test {
protected:
    static constexpr int64_t kStartMs = 1000000;

    void SetUp() override;
    void TearDown() override;

    void ConnectDevice() { ASSERT_EQ(Connect(), 1); }
    std::filesystem::path SettingsFile() const;

    std::filesystem::path stateDirectory_;
};

// Every logged call written out, oldest first.
std::vector<std::string> LoggedCalls();

// A temporary directory, removed by the caller.
std::filesystem::path MakeTemporaryDirectory();

// Each integer value the library reports, by name ("wifi", "mdo2", ...):
// lets a test see that a setter touched only its own setting.
struct Probe {
    std::string name;
    std::function<int32_t()> read;
};
const std::vector<Probe>& SettingProbes();
std::vector<int32_t> ReadAllProbes();

}  // namespace devctl_test
