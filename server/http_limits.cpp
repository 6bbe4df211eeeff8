/*
 * Decides whether an HTTP request may go ahead by asking two meters in turn, the connection's own
 * and then the one kept for its address. Trusted addresses skip both.
 */
#include "http_limits.h"

namespace roomserver {

bool HttpLimits::Take(const Address& from, RateMeter& connection, Clock::time_point now) {
    if (limits_.trusted.Has(from)) return true;
    if (!connection.Take(now, limits_.httpPerSecond, limits_.httpBurst)) return false;
    // Only a new address triggers the sweep; one already in the table goes straight to its meter.
    if (byAddress_.size() >= kAddressesKept && !byAddress_.count(from)) {
        for (auto it = byAddress_.begin(); it != byAddress_.end();) {
            double left =
                it->second.Peek(now, limits_.httpAddressPerSecond, limits_.httpAddressBurst);
            it = left >= limits_.httpAddressBurst ? byAddress_.erase(it) : std::next(it);
        }
        // Every address remembered is busy: a newcomer waits rather than evicting one.
        if (byAddress_.size() >= kAddressesKept) return false;
    }
    return byAddress_[from].Take(now, limits_.httpAddressPerSecond, limits_.httpAddressBurst);
}

}  // namespace roomserver
