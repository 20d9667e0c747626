// Forced answers for the tests: per function, a queue of one-shot forcings
// used first, then one standing forcing until it is cleared.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::devsim {

struct Forcing {
    int32_t result = 1;
    std::vector<int32_t> outValues;
    std::vector<uint8_t> outBytes;
};

class ForcingTable {
public:
    // calls > 0 queues the forcing for that many calls; otherwise it becomes
    // the function's standing forcing.
    void Add(const std::string& function, const Forcing& forcing, int32_t calls);
    // The forcing that answers this call of the function, if any.
    std::optional<Forcing> Take(const std::string& function);
    void Clear(const std::string& function);
    void ClearAll();

private:
    struct Queued {
        Forcing forcing;
        int32_t remaining;
    };
    struct PerFunction {
        std::deque<Queued> queued;
        std::optional<Forcing> standing;
    };
    std::map<std::string, PerFunction> table_;
};

}  // namespace tqr7300::devsim
