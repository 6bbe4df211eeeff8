#pragma once
// The one walk over lobby entries that room lists and random joins make, on any directory:
// oldest first, through the filter, until the budget of work units is spent.
#include <cstdint>

#include "cluster/directory.h"
#include "filter.h"

namespace roomserver {

// Extra work a room put in a list adds, besides its visible bytes: building its part of the
// reply costs about as much as a short filter on it.
inline constexpr uint64_t kListedRoomWork = 100;

// `entries` is a range; `view(e)` gives a pointer to an object with `visible` and
// `visibleProperties`; `visit(e, work)` returns false to stop.
template <class Entries, class View, class Visit>
WalkCost WalkEntries(const Filter& filter, uint64_t budget, const Entries& entries, View view,
                     Visit visit) {
    WalkCost cost;
    for (const auto& e : entries) {
        if (cost.work >= budget) {
            cost.complete = false;
            break;
        }
        ++cost.visited;
        cost.work += 1;
        const auto* room = view(e);
        if (!room->visible) continue;
        if (filter.Matches(room->visibleProperties, cost.work) && !visit(e, cost.work)) break;
    }
    return cost;
}

}  // namespace roomserver
