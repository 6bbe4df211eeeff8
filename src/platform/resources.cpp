#include "platform/resources.h"

#include <filesystem>

#include "platform/log.h"

namespace platform {
namespace {
// The path as given comes last, for the few pictures asked for with their extension.
constexpr const char* kPictureExtensions[] = {".svg", ".png", ""};
constexpr const char* kClipExtensions[] = {".wav", ".ogg"};
constexpr const char* kNoExtension[] = {""};
}  // namespace

Resources::Resources(std::string assetDir, Log& log) : assetDir_(std::move(assetDir)), log_(log) {}

std::string Resources::PicturePath(const std::string& path) const {
    return Resolve(path, kPictureExtensions, 3);
}

std::string Resources::ClipPath(const std::string& name) const {
    return Resolve("Audio/" + name, kClipExtensions, 2);
}

std::string Resources::FilePath(const std::string& relative) const {
    return Resolve(relative, kNoExtension, 1);
}

std::string Resources::Resolve(const std::string& stem, const char* const* extensions,
                               int n) const {
    // Keyed by the stem and the first extension tried, so a picture and a plain file of the same
    // stem do not share an answer.
    const std::string key = stem + '\n' + extensions[0];
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;

    std::string found;
    std::error_code ec;
    for (int i = 0; i < n && found.empty(); ++i) {
        const std::filesystem::path candidate =
            std::filesystem::path(assetDir_) / (stem + extensions[i]);
        if (std::filesystem::is_regular_file(candidate, ec)) found = candidate.string();
    }
    // Logged once: the answer, found or not, is remembered.
    if (found.empty()) log_.Line("TARABEL515: Missing resource " + stem);
    cache_.emplace(key, found);
    return found;
}

}  // namespace platform
