#pragma once
// Where the game keeps its preferences when --prefs does not say: SDL's per-user folder
// (~/.local/share/Tarabel515/tarabel515 on Linux), made if needed.
#include <string>

namespace platform {

// The folder without a trailing separator, or empty when SDL cannot name one.
std::string DefaultPrefsDir();

}  // namespace platform
