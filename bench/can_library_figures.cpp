// The CAN library's performance figures, each against the adapter emulator
// on a pseudo-terminal except the store drain:
//   receive     200,000 reports of 8 data bytes sent as fast as possible
//   round trip  2,000 error-code queries and 2,000 message transmissions,
//               each with the line idle, median and 99th percentile
//   loopback    1,000 messages sent and taken back with Receive_Wait
//   (both against a far end that plays the line's and the bus's timing, and
//   against one that takes no time for them)
//   drain       1,000,000 stored records taken with Receive_nonblock
//   idle        10 s connected to a silent adapter, with nobody receiving
//               and with a thread waiting in Receive_Wait
// The library's trace lines go to the null device; the figures to standard
// output. The Windows build runs under Wine, one figure per run (--figure),
// with the emulator on COM3 started with that figure's options (--list).
#include "can_library.h"
#include "emulator_process.h"
#include "flood_sequence.h"
#include "process_clock.h"
#include "store_operations.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

FILE* figures = stdout;

#ifdef _WIN32
constexpr char kNullDevice[] = "NUL";
#else
constexpr char kNullDevice[] = "/dev/null";
#endif

using Arguments = std::vector<std::string>;

bool Receive(const Arguments& emulatorOptions, int count) {
    EmulatorProcess emulator(emulatorOptions);
    if (!emulator.Started() || TQR7300_CAN_Connect() != 1) {
        std::fprintf(figures, "receive: the emulator or Connect failed\n");
        return false;
    }
    const double cpu0 = ProcessCpuSeconds();
    const double wall0 = WallSeconds();
    TQR7300_CAN_SetCANSpeed(15);  // the first request starts the flood

    int received = 0, outOfOrder = 0, damaged = 0;
    uint32_t expected = 0;
    double lastArrival = wall0;
    CANMessage m{};
    while (received < count) {
        const int32_t r = TQR7300_CAN_Receive_Wait(&m, 2000);
        if (r != 1) break;  // nothing for 2 s: the rest is lost
        lastArrival = WallSeconds();
        if (!IsFloodReport(m)) {
            ++damaged;
            continue;
        }
        if (SequenceOf(m) != expected) ++outOfOrder;
        expected = SequenceOf(m) + 1;
        ++received;
    }
    const double seconds = lastArrival - wall0;
    const double cpu = ProcessCpuSeconds() - cpu0;
    TQR7300_CAN_Disconnect();

    std::fprintf(figures, "receive: %d of %d reports in %.3f s = %.0f messages/s (goal: 1,000,000)\n", received, count,
                 seconds, received / seconds);
    std::fprintf(figures, "receive: %.4f CPU seconds per 10,000 messages\n", cpu / received * 10000.0);
    std::fprintf(figures, "receive: lost %d, out of order or duplicated %d, damaged %d\n", count - received, outOfOrder,
                 damaged);
    return received == count && outOfOrder == 0 && damaged == 0;
}

struct Spread {
    double median;
    double p99;
};

Spread SpreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100]};
}

// The emulator plays the 115200-baud line: a frame it sends keeps the line
// busy for its length (about 87 us a byte), and the next waits for it. Calls
// made back to back would time that line, not the library; these start with
// the line idle.
constexpr auto kLineIdleGap = std::chrono::milliseconds(3);

// Times `calls` runs of `request`; the number that did not return 1.
template <typename Request>
int TimeRequests(int calls, Request request, std::vector<double>& ms) {
    ms.clear();
    ms.reserve(calls);
    int failures = 0;
    for (int i = 0; i < calls; ++i) {
        std::this_thread::sleep_for(kLineIdleGap);
        const double t0 = WallSeconds();
        if (request() != 1) ++failures;
        ms.push_back((WallSeconds() - t0) * 1000.0);
    }
    return failures;
}

CANMessage BenchMessage() {
    CANMessage m{};
    m.ID = 0x7FF;
    m.DLC = 8;
    for (int i = 0; i < 8; ++i) m.Data[i] = static_cast<uint8_t>(0x19 + i);
    return m;
}

// `media`: how the far end's line and bus are played, said in each line.
bool RoundTrip(const Arguments& emulatorOptions, const char* media, int calls) {
    EmulatorProcess emulator(emulatorOptions);
    if (!emulator.Started() || TQR7300_CAN_Connect() != 1) {
        std::fprintf(figures, "round trip: the emulator or Connect failed\n");
        return false;
    }
    std::vector<double> ms;
    int32_t code = 0;
    const int queryFailures = TimeRequests(
        calls, [&] { return TQR7300_CAN_GetCANErrorCode(&code); }, ms);
    const Spread query = SpreadOf(ms);
    CANMessage m = BenchMessage();
    const int sendFailures = TimeRequests(
        calls, [&] { return TQR7300_CAN_SetCANSendMessage(&m); }, ms);
    const Spread send = SpreadOf(ms);
    TQR7300_CAN_Disconnect();
    std::fprintf(figures,
                 "round trip (%s): GetCANErrorCode %d calls, median %.3f ms, 99th percentile %.3f ms, failed %d "
                 "(goal: median <= 0.05 ms, p99 <= 0.3 ms)\n",
                 media, calls, query.median, query.p99, queryFailures);
    std::fprintf(figures,
                 "round trip (%s): SetCANSendMessage %d calls, median %.3f ms, 99th percentile %.3f ms, failed %d\n",
                 media, calls, send.median, send.p99, sendFailures);
    return queryFailures == 0 && sendFailures == 0;
}

// Send, then take the frame back from the adapter's loopback.
bool Loopback(const Arguments& emulatorOptions, const char* media, int calls) {
    EmulatorProcess emulator(emulatorOptions);
    if (!emulator.Started() || TQR7300_CAN_Connect() != 1) {
        std::fprintf(figures, "loopback: the emulator or Connect failed\n");
        return false;
    }
    CANMessage sent = BenchMessage();
    CANMessage back{};
    std::vector<double> ms;
    const int failures = TimeRequests(
        calls,
        [&] {
            if (TQR7300_CAN_SetCANSendMessage(&sent) != 1) return 0;
            return static_cast<int>(TQR7300_CAN_Receive_Wait(&back, 1000));
        },
        ms);
    TQR7300_CAN_Disconnect();
    const Spread spread = SpreadOf(ms);
    std::fprintf(figures,
                 "loopback (%s): send -> Receive_Wait %d messages, median %.3f ms, 99th percentile %.3f ms, "
                 "failed %d (goal: median <= 0.10 ms)\n",
                 media, calls, spread.median, spread.p99, failures);
    return failures == 0;
}

bool Drain() {
    // The store outside a connection: fill it through the receiver's own push
    // and take everything with the exported non-blocking receive.
    bool ok = true;
    for (int count : {250000, 500000, 1000000}) {
        CANMessage m{};
        m.DLC = 8;
        for (int i = 0; i < count; ++i) {
            m.ID = static_cast<uint32_t>(i);
            tqr7300::can::PushReceivedMessage(m);
        }
        const double t0 = WallSeconds();
        int taken = 0, wrong = 0;
        while (TQR7300_CAN_Receive_nonblock(&m) == 1) {
            if (m.ID != static_cast<uint32_t>(taken)) ++wrong;
            ++taken;
        }
        const double seconds = WallSeconds() - t0;
        std::fprintf(figures, "drain: %d records in %.3f s (%.1f ns per record)%s\n", taken, seconds,
                     seconds / taken * 1e9, count == 1000000 ? " (bar: 1,000,000 under 1 s)" : "");
        ok = ok && taken == count && wrong == 0;
    }
    return ok;
}

// CPU of this process over `seconds` connected to a silent adapter, with a
// thread waiting in Receive_Wait or with nobody receiving.
bool Idle(const Arguments& emulatorOptions, int seconds, bool withWaiter) {
    EmulatorProcess emulator(emulatorOptions);
    if (!emulator.Started() || TQR7300_CAN_Connect() != 1) {
        std::fprintf(figures, "idle: the emulator or Connect failed\n");
        return false;
    }
    std::atomic<bool> stop{false};
    std::thread waiter;
    if (withWaiter) {
        // Disconnect releases its last wait.
        waiter = std::thread([&stop] {
            CANMessage m{};
            while (!stop.load()) TQR7300_CAN_Receive_Wait(&m, 1000);
        });
    }
    const double cpu0 = ProcessCpuSeconds();
    const double wall0 = WallSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double share = (ProcessCpuSeconds() - cpu0) / (WallSeconds() - wall0) * 100.0;
    stop.store(true);
    TQR7300_CAN_Disconnect();
    if (waiter.joinable()) waiter.join();
    std::fprintf(figures, "idle: %.3f %% of one core over %d s connected to a silent adapter, %s (goal: 0.05 %%)\n",
                 share, seconds, withWaiter ? "a thread in Receive_Wait(1000)" : "nobody receiving");
    return true;
}

// Each figure with the emulator options it needs; the Windows build's bench
// runs one figure per program run, with the emulator run.sh started with
// these (--list).
struct Figure {
    const char* name;
    const char* emulatorOptions;
    bool (*run)(const Arguments& emulatorOptions, bool quick);
};

// The paced far end plays the adapter's 115200-baud line and the CAN bus at
// 500 kbit/s; the instant one takes no time for either (--instant), so that
// the figure is the library's and the pty's alone, as a bare echo's is.
const Figure kFigures[] = {
    {"receive", "--no-traffic --flood 200000 --flood-unpaced",
     [](const Arguments& e, bool quick) { return Receive(e, quick ? 20000 : 200000); }},
    {"round-trip", "--no-traffic",
     [](const Arguments& e, bool quick) { return RoundTrip(e, "paced line", quick ? 300 : 2000); }},
    {"round-trip-instant", "--no-traffic --instant",
     [](const Arguments& e, bool quick) { return RoundTrip(e, "instant line", quick ? 300 : 2000); }},
    {"loopback", "--no-traffic --loopback",
     [](const Arguments& e, bool quick) { return Loopback(e, "paced line and bus", quick ? 200 : 1000); }},
    {"loopback-instant", "--no-traffic --loopback --instant",
     [](const Arguments& e, bool quick) { return Loopback(e, "instant line and bus", quick ? 200 : 1000); }},
    {"drain", "", [](const Arguments&, bool) { return Drain(); }},
    {"idle", "--no-traffic",
     [](const Arguments& e, bool quick) { return Idle(e, quick ? 2 : 10, false) && Idle(e, quick ? 2 : 10, true); }},
};

Arguments Words(const char* text) {
    Arguments words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

int Usage(FILE* to) {
    std::fprintf(to,
                 "usage: can_library_figures [--quick] [--figure NAME] [--list]\n"
                 "  --figure NAME  only that figure; --list prints each figure's name and the\n"
                 "                 emulator options it needs (for a run with the emulator on COM3)\n");
    return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--figure") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--list") == 0) {
            for (const Figure& f : kFigures) std::printf("%s\t%s\n", f.name, f.emulatorOptions);
            return 0;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            return Usage(stdout);
        } else {
            std::fprintf(stderr, "can_library_figures: unknown argument %s\n", argv[i]);
            return Usage(stderr);
        }
    }
    if (only != nullptr && std::none_of(std::begin(kFigures), std::end(kFigures),
                                        [&](const Figure& f) { return std::strcmp(f.name, only) == 0; })) {
        std::fprintf(stderr, "can_library_figures: no figure named %s\n", only);
        return 2;
    }

    // Figures on the real standard output; the library's trace lines to the null device.
    figures = fdopen(dup(fileno(stdout)), "w");
    if (figures == nullptr) return 1;
    setvbuf(figures, nullptr, _IOLBF, 0);
    if (!freopen(kNullDevice, "w", stdout)) return 1;
    // Windows' C library writes to a device (NUL) a character at a time
    // unless told to buffer: the figures would time the null device.
    setvbuf(stdout, nullptr, _IOFBF, 1 << 16);

    bool ok = true;
    for (const Figure& f : kFigures) {
        if (only == nullptr || std::strcmp(f.name, only) == 0) ok = f.run(Words(f.emulatorOptions), quick) && ok;
    }
    return ok ? 0 : 1;
}
