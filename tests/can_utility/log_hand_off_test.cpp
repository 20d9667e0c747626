// The hand-off of log lines from the receive worker to the window thread:
// one ring while lines wait, lines taken in order, at most the log's length
// waiting, nothing after closing, and no line lost or repeated between a
// worker and a window taking batches at the same time.
#include "log_hand_off.h"

#include "log_lines.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Stands in for the window: counts the rings and can refuse them, as a
// post to a window that is closing does.
struct Window {
    std::mutex mutex;
    std::condition_variable rung;
    int rings = 0;
    bool refuses = false;

    std::function<bool()> Ringer() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex);
            if (refuses) {
                return false;
            }
            ++rings;
            rung.notify_all();
            return true;
        };
    }
    int Rings() {
        std::lock_guard<std::mutex> lock(mutex);
        return rings;
    }
};

// Rings as soon as lines wait (the pacing has its own test).
LogHandOff::Pacing Unpaced() {
    return LogHandOff::Pacing{0, [] { return LogHandOff::Milliseconds{0}; }};
}

Lines Texts(const std::vector<CString>& lines) {
    Lines texts;
    for (const CString& line : lines) {
        texts.push_back(line.str());
    }
    return texts;
}

CString Line(int n) {
    return CString(std::to_string(n).c_str());
}

TEST(LogHandOffTest, RingsOnceWhileLinesWaitAndAgainAfterTheyAreTaken) {
    Window window;
    LogHandOff handOff(window.Ringer(), 15, Unpaced());
    EXPECT_TRUE(handOff.Put("a"));
    EXPECT_TRUE(handOff.Put("b"));
    EXPECT_TRUE(handOff.Put("c"));
    EXPECT_EQ(window.Rings(), 1) << "one ring for lines that wait together";
    EXPECT_EQ(Texts(handOff.TakeAll()), (Lines{"a", "b", "c"}));
    EXPECT_TRUE(handOff.TakeAll().empty());
    EXPECT_EQ(window.Rings(), 1);
    EXPECT_TRUE(handOff.Put("d"));
    EXPECT_EQ(window.Rings(), 2);
    EXPECT_EQ(Texts(handOff.TakeAll()), (Lines{"d"}));
}

TEST(LogHandOffTest, KeepsTheNewestLinesUpToItsCapacity) {
    Window window;
    LogHandOff handOff(window.Ringer(), 15, Unpaced());
    for (int n = 0; n < 40; ++n) {
        ASSERT_TRUE(handOff.Put(Line(n)));
    }
    Lines newest;
    for (int n = 25; n < 40; ++n) {
        newest.push_back(std::to_string(n));
    }
    EXPECT_EQ(Texts(handOff.TakeAll()), newest);
    EXPECT_EQ(window.Rings(), 1);
}

// At most one ring per interval: lines put sooner wait, and the worker's
// RingWhenDue says how long and rings once the interval has passed.
TEST(LogHandOffTest, PacedRingsComeAtMostOncePerInterval) {
    Window window;
    LogHandOff::Milliseconds now = 1000;
    LogHandOff handOff(window.Ringer(), 15, LogHandOff::Pacing{16, [&now] { return now; }});
    ASSERT_TRUE(handOff.Put("a"));
    EXPECT_EQ(window.Rings(), 1) << "the first ring goes at once";
    EXPECT_EQ(handOff.RingWhenDue(), -1) << "rung already: nothing waits for a ring";
    EXPECT_EQ(Texts(handOff.TakeAll()), (Lines{"a"}));

    now += 5;
    ASSERT_TRUE(handOff.Put("b"));
    ASSERT_TRUE(handOff.Put("c"));
    EXPECT_EQ(window.Rings(), 1) << "too soon after the last ring";
    EXPECT_EQ(handOff.RingWhenDue(), 11);
    now += 10;
    EXPECT_EQ(handOff.RingWhenDue(), 1);
    EXPECT_EQ(window.Rings(), 1);
    now += 1;
    EXPECT_EQ(handOff.RingWhenDue(), -1);
    EXPECT_EQ(window.Rings(), 2) << "due 16 ms after the last ring";
    EXPECT_EQ(Texts(handOff.TakeAll()), (Lines{"b", "c"}));

    EXPECT_EQ(handOff.RingWhenDue(), -1) << "no line waits";
    now += 40;
    ASSERT_TRUE(handOff.Put("d"));
    EXPECT_EQ(window.Rings(), 3) << "a line after a quiet spell is rung for at once";
}

TEST(LogHandOffTest, AfterClosingLinesAreDroppedWithoutRinging) {
    Window window;
    LogHandOff handOff(window.Ringer(), 15, Unpaced());
    ASSERT_TRUE(handOff.Put("waiting"));
    handOff.Close();
    EXPECT_TRUE(handOff.IsClosed());
    EXPECT_TRUE(handOff.TakeAll().empty()) << "lines waiting at the close are dropped";
    EXPECT_FALSE(handOff.Put("late"));
    EXPECT_FALSE(handOff.Put("later"));
    EXPECT_TRUE(handOff.TakeAll().empty());
    EXPECT_EQ(window.Rings(), 1);
}

TEST(LogHandOffTest, ARefusedRingClosesTheHandOff) {
    Window window;
    window.refuses = true;
    LogHandOff handOff(window.Ringer(), 15, Unpaced());
    EXPECT_FALSE(handOff.Put("to a closing window"));
    EXPECT_TRUE(handOff.IsClosed());
    window.refuses = false;
    EXPECT_FALSE(handOff.Put("next"));
    EXPECT_EQ(window.Rings(), 0);
    EXPECT_TRUE(handOff.TakeAll().empty());
}

// A worker puts numbered lines as fast as it can while the window takes a
// batch for each ring. Every batch answers one ring and holds at least one
// line; the numbers taken only ever go up by one, except where a batch
// starts with a gap, and then it is a full batch (the hand-off kept only
// the newest); the log built from the batches ends with the newest 15.
TEST(LogHandOffTest, BatchesTakenDuringABurstLoseAndRepeatNothing) {
    constexpr int kLines = 20000;
    constexpr std::size_t kCapacity = 15;
    Window window;
    LogHandOff handOff(window.Ringer(), kCapacity, Unpaced());

    std::thread worker([&] {
        for (int n = 0; n < kLines; ++n) {
            handOff.Put(Line(n));
        }
    });

    int answered = 0;
    int last = -1;
    int emptyBatches = 0;
    int badJoins = 0;
    Lines log;
    while (last < kLines - 1) {
        {
            std::unique_lock<std::mutex> lock(window.mutex);
            if (!window.rung.wait_for(lock, std::chrono::seconds(10), [&] { return window.rings > answered; })) {
                break;
            }
            ++answered;
        }
        const std::vector<CString> batch = handOff.TakeAll();
        if (batch.empty()) {
            ++emptyBatches;
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const int n = std::stoi(batch[i].str());
            const bool next = n == last + 1;
            const bool fullBatchAfterAGap = i == 0 && n > last && batch.size() == kCapacity;
            if (!next && !fullBatchAfterAGap) {
                ++badJoins;
            }
            last = n;
            log.push_back(batch[i].str());
            if (log.size() > kCapacity) {
                log.erase(log.begin());
            }
        }
    }
    worker.join();

    EXPECT_EQ(last, kLines - 1);
    EXPECT_EQ(emptyBatches, 0) << "a ring with no line waiting";
    EXPECT_EQ(badJoins, 0) << "a line lost, repeated or out of order between batches";
    EXPECT_EQ(window.Rings(), answered) << "a ring left unanswered";
    Lines newest;
    for (int n = kLines - 15; n < kLines; ++n) {
        newest.push_back(std::to_string(n));
    }
    EXPECT_EQ(log, newest);
}

}  // namespace
