/*
 * Finds the data folder by climbing from the folder that /proc/self/exe points into. A failed
 * lookup gives an empty string.
 */
#include "platform/asset_dir.h"

#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string ExecutableDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::string DefaultAssetDir() {
    const std::string start = ExecutableDir();
    if (start.empty()) return {};
    // Four levels reach the build folder from a test binary in build/tests/<folder>/.
    fs::path dir = start;
    // Tries the binary's own folder and up to three above it.
    for (int level = 0; level < 4 && !dir.empty(); ++level) {
        const fs::path candidate = dir / TARABEL_DATA_FOLDER;
        std::error_code ec;
        if (fs::is_regular_file(candidate / "config" / "tarabel515.json", ec)) {
            return candidate.lexically_normal().string();
        }
        // The root is its own parent, so the climb ends there.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

}  // namespace platform
