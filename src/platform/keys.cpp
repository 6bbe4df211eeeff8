#include "platform/keys.h"

#include <algorithm>

#include "platform/node.h"

namespace platform {

void Keys::Listen(Node& owner, std::function<bool(GameKey)> fn) {
    listeners_.push_back({owner.LifeToken(), &owner, std::move(fn)});
}

void Keys::StopListening(const Node& owner) {
    for (Listener& l : listeners_) {
        if (l.owner == &owner) l.owner = nullptr;
    }
}

bool Keys::Press(GameKey key) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner || l.life.expired(); });
    // A copy: a listener may open a dialog (a new listener) or close one while it runs.
    const std::vector<Listener> now = listeners_;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (it->life.expired()) continue;
        const bool stillListening =
            std::any_of(listeners_.begin(), listeners_.end(),
                        [&](const Listener& l) { return l.owner == it->owner && l.owner; });
        if (!stillListening || !it->owner->ActiveInHierarchy()) continue;
        if (it->fn(key)) return true;
    }
    return false;
}

}  // namespace platform
