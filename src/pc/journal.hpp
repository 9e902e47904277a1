#pragma once
// A journal of what the PC's yield steps were given: the host's events at each pump and the
// refresh slots skipped after a stall. Everything that differs from one run to the next enters
// there, so a recording of it replays the same run on any host. A recorder passes the host
// through and notes what went by; a replay hands over the recorded events instead of the
// host's and decides the skips itself, the host's clock then only paces it.
#include <cstdint>

#include "pc/host.hpp"

namespace blockshift::platform {

// Where the PC's time stands at a yield step: refreshes presented and timer ticks run.
struct JournalPoint {
    std::uint64_t refreshes = 0;
    std::uint64_t ticks = 0;
    friend bool operator==(const JournalPoint&, const JournalPoint&) = default;
};

class Journal {
  public:
    virtual ~Journal() = default;
    // In place of host.pump(pc): the pump right after every tick or refresh (and the first of
    // all), with the events for that point.
    virtual void pump(JournalPoint at, Host& host, HostEvents& pc) = 0;
    // The next refresh slot has come; `successorDue` says that the host's clock has the slot
    // after it due too, which skips this one. Returns whether it is skipped.
    virtual bool skip(JournalPoint at, bool successorDue) = 0;
    // Whether it hands over input of its own (a replay): the PC then never sleeps past a due
    // refresh, so that what the input changes is shown at its time.
    virtual bool givesInput() const { return false; }
};

} // namespace blockshift::platform
