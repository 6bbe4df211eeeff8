#pragma once
// The keys the game answers on a desktop: Escape (close or go back) and Enter (press the OK
// of a dialog). The front end reports a press; the game's listeners are bound to owner nodes
// and asked newest first, so a dialog opened over a screen hears Escape before the screen.
// A listener whose owner is inactive is skipped; one that is destroyed is gone.
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Node;

enum class GameKey { Escape, Enter };

class Keys {
  public:
    // `fn` answers true when it used the key; the key then goes no further.
    void Listen(Node& owner, std::function<bool(GameKey)> fn);
    void StopListening(const Node& owner);
    // Hands the key to the listeners, newest first. True when one of them used it.
    bool Press(GameKey key);
    void Forget(const Node& owner) { StopListening(owner); }

  private:
    struct Listener {
        std::weak_ptr<void> life;
        const Node* owner;
        std::function<bool(GameKey)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace platform
