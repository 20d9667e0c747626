// Several adapters in one process through the handle API: one emulator per
// adapter, each flooding its 115,200-baud line at the line's full rate
// (about 540 reports a second), one receiving thread per handle taking
// batches with Receive_WaitMany. Prints, for one adapter and for four, the
// reports received, lost, out of order or on the wrong handle, and this
// process's CPU; then the ratio of the two CPU figures (goal: at most 4.5).
//   multi_adapter_figures [--quick]
#include "can_library.h"
#include "emulator_process.h"
#include "flood_sequence.h"
#include "process_clock.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct AdapterCount {
    uint64_t received = 0;
    uint64_t outOfOrder = 0;  // a gap, a repeat, or another adapter's report
    uint64_t damaged = 0;
};

struct Figures {
    uint64_t received = 0;
    uint64_t outOfOrder = 0;
    uint64_t damaged = 0;
    double cpuPercent = 0.0;
    double seconds = 0.0;
};

bool Run(int adapters, int seconds, Figures& figures) {
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    std::vector<TQR7300_CAN_Adapter*> handles;
    for (int i = 0; i < adapters; ++i) {
        emulators.push_back(
            std::make_unique<EmulatorProcess>(std::vector<std::string>{"--no-traffic", "--flood", "100000000"}));
        TQR7300_CAN_Adapter* handle = nullptr;
        if (!emulators.back()->Started() || TQR7300_CAN_Open(emulators.back()->LinkPath().c_str(), &handle) != 1) {
            std::printf("%d adapters: an emulator or Open failed\n", adapters);
            for (TQR7300_CAN_Adapter* open : handles) TQR7300_CAN_Close(open);
            return false;
        }
        handles.push_back(handle);
    }
    std::atomic<bool> stop{false};
    std::vector<AdapterCount> counts(adapters);
    std::vector<std::thread> receivers;
    for (int i = 0; i < adapters; ++i) {
        int32_t errorCode = 0;
        TQR7300_CAN_Adapter_GetCANErrorCode(handles[i], &errorCode);  // the first request starts the flood
        receivers.emplace_back([&, i] {
            CANMessage batch[64];
            bool first = true;
            uint32_t expected = 0;
            while (!stop.load()) {
                const int32_t taken = TQR7300_CAN_Adapter_Receive_WaitMany(handles[i], batch, 64, 200);
                for (int32_t n = 0; n < taken; ++n) {
                    if (!IsFloodReport(batch[n])) {
                        ++counts[i].damaged;
                        continue;
                    }
                    if (!first && SequenceOf(batch[n]) != expected) ++counts[i].outOfOrder;
                    first = false;
                    expected = SequenceOf(batch[n]) + 1;
                    ++counts[i].received;
                }
            }
        });
    }
    // The floods are under way before the measurement starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpu0 = ProcessCpuSeconds();
    const double wall0 = WallSeconds();
    std::vector<uint64_t> before;
    for (const AdapterCount& count : counts) before.push_back(count.received);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double wall = WallSeconds() - wall0;
    stop.store(true);
    for (std::thread& receiver : receivers) receiver.join();
    for (TQR7300_CAN_Adapter* handle : handles) TQR7300_CAN_Close(handle);

    figures = Figures{};
    for (int i = 0; i < adapters; ++i) {
        figures.received += counts[i].received - before[i];
        figures.outOfOrder += counts[i].outOfOrder;
        figures.damaged += counts[i].damaged;
    }
    figures.cpuPercent = cpu / wall * 100.0;
    figures.seconds = wall;
    std::printf(
        "%d adapter%s at the line's full rate: %.0f reports/s in all (%.0f per adapter), out of order, lost or on "
        "the wrong handle %llu, damaged %llu; CPU %.2f %% of one core\n",
        adapters, adapters == 1 ? "" : "s", figures.received / wall, figures.received / wall / adapters,
        static_cast<unsigned long long>(figures.outOfOrder), static_cast<unsigned long long>(figures.damaged),
        figures.cpuPercent);
    return figures.outOfOrder == 0 && figures.damaged == 0 && figures.received > 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    if (argc > 1 && !quick) {
        std::fprintf(stderr, "usage: %s [--quick]\n", argv[0]);
        return 2;
    }
    setenv("TQR7300_CAN_TRACE", "off", 1);
    const int seconds = quick ? 3 : 10;
    Figures one, four;
    const bool oneOk = Run(1, seconds, one);
    const bool fourOk = Run(4, seconds, four);
    if (one.cpuPercent > 0.0) {
        std::printf("four adapters cost %.2f times one (goal: at most 4.5)\n", four.cpuPercent / one.cpuPercent);
    }
    return oneOk && fourOk ? 0 : 1;
}
