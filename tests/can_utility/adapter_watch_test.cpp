// The lost-adapter rule of the receive worker, on a virtual clock with a
// scripted probe.
#include "adapter_watch.h"

#include "can_library.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Drives AdapterWatch by passing the time to Check by hand, so no test really waits, and by giving
// it a lambda as probe that counts its calls. The first argument of Check says whether messages
// came in, the second what time it is. The table covers how the probe's answers become a verdict,
// and the last test covers when the probe is called at all.
struct WatchCase {
    std::string name;
    std::vector<std::int32_t> answers;  // the probe's results, in order
    std::int32_t expected;              // what the check after a quiet second says
    std::size_t probes;                 // how many times the adapter is asked
};

// A negative answer is still an answer and counts as OK. After a failed first probe the second
// result decides: a write error followed by a port error reports the port error.
const WatchCase kCases[] = {
    {"AdapterAnswers", {TQR7300_CAN_OK}, TQR7300_CAN_OK, 1},
    {"AdapterAnswersNegatively", {TQR7300_CAN_NEGATIVE}, TQR7300_CAN_OK, 1},
    {"OneLostReplyIsRetried", {TQR7300_CAN_ERR_TIMEOUT, TQR7300_CAN_OK}, TQR7300_CAN_OK, 2},
    {"NoAnswerTwice", {TQR7300_CAN_ERR_TIMEOUT, TQR7300_CAN_ERR_TIMEOUT}, TQR7300_CAN_ERR_TIMEOUT, 2},
    {"WriteFailsThenPortClosed", {TQR7300_CAN_ERR_WRITE, TQR7300_CAN_ERR_PORT}, TQR7300_CAN_ERR_PORT, 2},
    {"ClosedHandleIsNoLoss", {TQR7300_CAN_ERR_TIMEOUT, TQR7300_CAN_ERR_HANDLE}, TQR7300_CAN_OK, 2},
};

class AdapterWatchCases : public ::testing::TestWithParam<WatchCase> {};

TEST_P(AdapterWatchCases, AfterAQuietSecondTheAdapterIsAskedAndRetriedOnce) {
    const WatchCase& c = GetParam();
    std::deque<std::int32_t> answers(c.answers.begin(), c.answers.end());
    std::size_t probes = 0;
    AdapterWatch watch(
        [&] {
            ++probes;
            // front() on an empty deque is undefined, so each row needs at least as many answers
            // as the probes it provokes.
            const std::int32_t answer = answers.front();
            answers.pop_front();
            return answer;
        },
        0);
    // The watch was built with start time 0, so this check falls one millisecond short of the
    // limit.
    EXPECT_EQ(watch.Check(false, AdapterWatch::kQuietBeforeProbeMs - 1), TQR7300_CAN_OK);
    EXPECT_EQ(probes, 0u) << "not asked before a quiet second";
    EXPECT_EQ(watch.Check(false, AdapterWatch::kQuietBeforeProbeMs), c.expected);
    EXPECT_EQ(probes, c.probes);
}

INSTANTIATE_TEST_SUITE_P(Probe, AdapterWatchCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return info.param.name; });

TEST(AdapterWatch, MessagesPutTheQuestionOffAndABusyBusCostsNone) {
    int probes = 0;
    AdapterWatch watch(
        [&] {
            ++probes;
            return TQR7300_CAN_OK;
        },
        0);
    // The last message is reported at 9900, and the quiet time counts from there.
    for (AdapterWatch::Milliseconds now = 0; now < 10000; now += 100) {
        EXPECT_EQ(watch.Check(true, now), TQR7300_CAN_OK);
    }
    EXPECT_EQ(probes, 0);
    // Quiet from 9900 on: asked at 10900, then once a quiet second after that.
    EXPECT_EQ(watch.Check(false, 10899), TQR7300_CAN_OK);
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(watch.Check(false, 10900), TQR7300_CAN_OK);
    // A probe restarts the quiet time too: 11899 is 999 ms after the one at 10900.
    EXPECT_EQ(watch.Check(false, 11899), TQR7300_CAN_OK);
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(watch.Check(false, 11900), TQR7300_CAN_OK);
    EXPECT_EQ(probes, 2);
}

}  // namespace
