// A stand-in for the CAN library's Open, Close and waiting receive of many
// (TQR7300_CAN_Adapter_Receive_WaitMany), linked into a test program in place
// of the library's own: the test decides which messages arrive and when, and
// sees every call the program makes, with no adapter or pseudo-terminal.
// Open always succeeds. Every other export stays the real library's, which
// does not know the stand-in's handle and answers -15.
#pragma once

#include "can_library.h"

#include <cstdint>
#include <vector>

namespace stand_in {

// The stand-in as a fresh process has it: nothing connected, nothing waiting.
void Reset();

// Messages arriving from the bus, in order: a receive waiting now takes
// them at once.
void Arrive(const std::vector<CANMessage>& messages);

// Waits (real time, up to `realMs`) until every message that arrived has
// been taken and a receive is waiting again; false on time-out.
bool WaitUntilTakenAndWaiting(int realMs = 5000);

// The next receive (and only that one) returns message `late` only after
// `release()` holds, checked every millisecond, whatever happens meanwhile,
// Disconnect included: a worker held up in the library.
void HoldNextReceive(const CANMessage& late, bool (*release)());
// Waits (real time) until the held receive has returned its message.
bool WaitUntilHeldReceiveReturned(int realMs = 5000);

struct Calls {
    int connects = 0;
    int disconnects = 0;
    int receivesTaken = 0;                // messages the receives returned
    std::vector<std::uint32_t> timeouts;  // of every receive, in order
    bool receiveWaitingAtDisconnect = false;
};
Calls Recorded();

// A flood-style report: ID 0x100, 4 data bytes with `sequence`, LSB first.
CANMessage Numbered(std::uint32_t sequence);

}  // namespace stand_in
