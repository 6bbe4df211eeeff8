/*
 * Turns SDL's per-user preferences path into a string that owns its text, with trailing slashes
 * trimmed off.
 */
#include "platform/sdl/pref_path.h"

#include <SDL.h>

namespace platform {

std::string DefaultPrefsDir() {
    char* path = SDL_GetPrefPath("Tarabel515", "tarabel515");
    if (!path) return {};
    std::string dir = path;
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace platform
