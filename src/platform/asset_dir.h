#pragma once
// Where the game's pictures, sounds and words are, found from the running binary's own place
// so an installed package, a prefix in the home folder and the build folder all work alike.
#include <string>

namespace platform {

// The folder the running program's binary is in ("" when the system cannot tell).
std::string ExecutableDir();

// The nearest `share/tarabel515` in the binary's folder or one of the folders above it:
// PREFIX/share/tarabel515 beside PREFIX/bin, or the build folder's link to the source's assets.
// "" when there is none.
std::string DefaultAssetDir();

}  // namespace platform
