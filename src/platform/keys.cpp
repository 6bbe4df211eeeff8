/*
 * Delivers key presses and typed text through one shared list of listeners, each tied to a node. A
 * press or an edit becomes a question that is put to the list from the back until one listener
 * accepts it.
 */
#include "platform/keys.h"

#include <algorithm>

#include "platform/node.h"

namespace platform {

void Keys::Listen(Node& owner, std::function<bool(GameKey)> fn) {
    listeners_.push_back({owner.LifeToken(), &owner, std::move(fn)});
}

void Keys::StopListening(const Node& owner) {
    for (Listener& l : listeners_) {
        // Only marks the entry, which the next offer erases; an offer already running sees the
        // mark and skips this owner.
        if (l.owner == &owner) l.owner = nullptr;
    }
}

void Keys::ListenText(Node& owner, std::function<bool(const TextEdit&)> fn) {
    listeners_.push_back({owner.LifeToken(), &owner, {}, std::move(fn)});
}

bool Keys::Press(GameKey key) {
    return Offer([key](const Listener& l) { return l.fn && l.fn(key); });
}

bool Keys::Type(const TextEdit& edit) {
    return Offer([&edit](const Listener& l) { return l.text && l.text(edit); });
}

bool Keys::Offer(const std::function<bool(const Listener&)>& ask) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner || l.life.expired(); });
    // A copy: a listener may open a dialog (a new listener) or close one while it runs.
    const std::vector<Listener> now = listeners_;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (it->life.expired()) continue;
        // Looks in the live list, since the copy still holds owners that stopped listening during
        // this offer.
        const bool stillListening =
            std::any_of(listeners_.begin(), listeners_.end(),
                        [&](const Listener& l) { return l.owner == it->owner && l.owner; });
        if (!stillListening || !it->owner->ActiveInHierarchy()) continue;
        if (ask(*it)) return true;
    }
    return false;
}

}  // namespace platform
