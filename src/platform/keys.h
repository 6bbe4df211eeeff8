#pragma once
// The keys the game answers on a desktop: Escape (close or go back) and Enter (press the OK
// of a dialog); at the table the arrows, Tab and Shift+Tab, Space and the letters of the
// table's buttons; F11 and Alt+Enter for full screen. The front end reports a press; the
// game's listeners are bound to owner nodes
// and asked newest first, so a dialog opened over a screen hears Escape before the screen.
// A listener whose owner is inactive is skipped; one that is destroyed is gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Node;

enum class GameKey {
    Escape,
    Enter,
    Space,
    Left,
    Right,
    Tab,
    BackTab,     // Shift+Tab
    FullScreen,  // F11, Alt+Enter
    // The table's buttons, by the letter a player would guess.
    Draw,    // D: turn up the stock card
    Undo,    // U
    Reject,  // R
    Sort,    // S
    Hint,    // H
};

// What the keyboard types into a text field: some text (UTF-8), or one character taken back.
struct TextEdit {
    std::string typed;
    bool backspace = false;
};

class Keys {
  public:
    // `fn` answers true when it used the key; the key then goes no further.
    void Listen(Node& owner, std::function<bool(GameKey)> fn);
    void StopListening(const Node& owner);
    // Hands the key to the listeners, newest first. True when one of them used it.
    bool Press(GameKey key);
    void Forget(const Node& owner) { StopListening(owner); }

    // Typing goes the same way, to text listeners only (a field that has the focus answers
    // true).
    void ListenText(Node& owner, std::function<bool(const TextEdit&)> fn);
    bool Type(const TextEdit& edit);

  private:
    struct Listener {
        std::weak_ptr<void> life;
        const Node* owner;
        std::function<bool(GameKey)> fn;
        std::function<bool(const TextEdit&)> text;
    };
    // Offers to the listeners newest first until `ask` answers true for one.
    bool Offer(const std::function<bool(const Listener&)>& ask);
    std::vector<Listener> listeners_;
};

}  // namespace platform
