// Micro-benchmarks of the frame codec and the receive store (Google Benchmark).
#include "frame_codec.h"
#include "receive_store.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tqr7300::can;

namespace {

// Eighteen bytes: three leading ones, the ID 0x7FF low byte first, four zeros, the length 8, then
// eight data bytes.
std::vector<uint8_t> TransmitPayload() {
    return {6, 3, 3, 0xFF, 0x07, 0, 0, 0, 0, 8, 0xF1, 0x20, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F};
}

void BM_Crc8(benchmark::State& state) {
    const auto payload = TransmitPayload();
    for (auto _ : state) benchmark::DoNotOptimize(Crc8(payload.data(), payload.size()));
}
BENCHMARK(BM_Crc8);

void BM_EncodeFrame(benchmark::State& state) {
    const auto payload = TransmitPayload();
    uint8_t frame[kRequestBufferSize];
    for (auto _ : state) benchmark::DoNotOptimize(EncodeFrame(payload.data(), payload.size(), frame, sizeof frame));
}
BENCHMARK(BM_EncodeFrame);

// One iteration is one whole frame, encoded once before timing. The same collector takes frame
// after frame, so each completed frame must leave it ready for the next; decoding runs only on the
// completing byte.
void BM_CollectAndDecode(benchmark::State& state) {
    const auto frame = EncodeFrame(std::vector<uint8_t>{6, 4, 1, 0xFF, 0x07, 0, 0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 0xF2});
    FrameCollector collector;
    DecodedFrame decoded;
    for (auto _ : state) {
        for (uint8_t byte : frame)
            if (collector.Feed(byte) == FrameCollector::Event::kFrameComplete)
                benchmark::DoNotOptimize(DecodeBody(collector.Body(), collector.BodyLength(), decoded));
    }
}
BENCHMARK(BM_CollectAndDecode);

// Fills the store to the requested depth before timing; each iteration then pushes one record and
// pops one, so the depth stays constant between iterations. At depth 0 the pop takes the record
// just pushed.
void BM_StorePushPop(benchmark::State& state) {
    ReceiveStore store;
    CANMessage m{};
    const auto depth = state.range(0);
    for (int64_t i = 0; i < depth; ++i) store.Push(m);
    for (auto _ : state) {
        store.Push(m);
        benchmark::DoNotOptimize(store.Pop(m));
    }
}
// The cost per push and pop must not grow with the number of records waiting.
BENCHMARK(BM_StorePushPop)->Arg(0)->Arg(1000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
