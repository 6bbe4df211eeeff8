#include "platform/log.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
// Enough for a test or the self-play runner to look back over a game's notable moments.
constexpr size_t kRecentLines = 2000;
}  // namespace

Log::Log() = default;

Log::Log(const std::string& file) {
    if (!file.empty()) OpenFile(file);
}

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Line(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (echo_) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (file_) {
        std::fprintf(file_, "%s\n", text.c_str());
        // Flushed per line: the file is for reading after a crash too.
        std::fflush(file_);
    }
    recent_.push_back(text);
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

bool Log::OpenFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "TARABEL515: Cannot open log file %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

bool Log::Contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& line : recent_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace platform
