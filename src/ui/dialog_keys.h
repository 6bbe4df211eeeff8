#pragma once
// What a key does on an open dialog, in one place for every dialog of the game: Enter presses
// OK, Escape presses Cancel, or OK when the dialog has no Cancel.
#include "platform/keys.h"

namespace ui {

enum class DialogPress { None, Ok, Cancel };

inline DialogPress DialogKeyPress(platform::GameKey key, bool hasCancel) {
    switch (key) {
        case platform::GameKey::Enter:
            return DialogPress::Ok;
        case platform::GameKey::Escape:
            return hasCancel ? DialogPress::Cancel : DialogPress::Ok;
        default:
            return DialogPress::None;
    }
}

}  // namespace ui
