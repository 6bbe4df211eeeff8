#include "platform/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Writes all of `data` to `path` and makes it durable before returning true.
bool WriteDurably(const std::string& path, const std::string& data, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += size_t(n);
    }
    // The data must be on disk before the rename makes it the store, or a power cut could
    // leave an empty file under the real name.
    if (::fsync(fd) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// Makes a rename inside `dir` durable.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Prefs::Prefs(std::string dir, Log& log) : log_(log) {
    if (dir.empty()) return;
    path_ = (fs::path(dir) / "prefs.json").string();
    Load();
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Save();
}

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) Save();
}

void Prefs::DeleteAll() {
    values_.clear();
    Save();
}

void Prefs::Load() {
    std::error_code ec;
    // A temporary file left by an interrupted write never became the store; the real file
    // still holds the last complete state.
    fs::remove(path_ + ".tmp", ec);
    if (!fs::exists(path_, ec)) return;

    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        log_.Line("TARABEL515: Cannot read preferences " + path_ + ": " + std::strerror(errno));
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    const std::string text = buffer.str();

    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        SetAside(doc.is_discarded() ? "not valid JSON" : "not a JSON object");
        return;
    }
    // One bad value costs only its own key: the rest of the player's settings and counters
    // are kept, and the bad key is made again from its default on first read.
    std::string bad;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string()) {
            values_[it.key()] = it->get<std::string>();
        } else {
            bad += (bad.empty() ? "" : ", ") + ("\"" + it.key() + "\" (") + it->type_name() + ")";
        }
    }
    if (!bad.empty()) KeepCopy(text, "not text: " + bad + ", left to their defaults");
}

std::string Prefs::AsidePath() const {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string base = path_ + ".corrupt-" + std::to_string(stamp);
    // Two damaged starts within a second must not share a name: the first copy would be lost.
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

void Prefs::SetAside(const std::string& problem) {
    // Never overwrite what we cannot read: the player's data may still be recoverable by hand.
    const std::string aside = AsidePath();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    log_.Line("TARABEL515: Preferences " + path_ + " unreadable (" + problem + "), kept as " +
              aside + (ec ? " (rename failed: " + ec.message() + ")" : "") + "; starting fresh");
}

void Prefs::KeepCopy(const std::string& text, const std::string& problem) {
    // The readable keys stay in the store, whose next write replaces the file: the file as it
    // was is copied first, so the values that could not be read can still be found by hand.
    const std::string aside = AsidePath();
    std::string error;
    const bool kept = WriteDurably(aside, text, error);
    if (kept) SyncDirectory(fs::path(path_).parent_path().string());
    log_.Line("TARABEL515: Preferences " + path_ + " partly unreadable (" + problem + "), " +
              (kept ? "kept as " + aside : "could not keep a copy as " + aside + ": " + error));
}

void Prefs::Save() {
    if (path_.empty()) return;
    const fs::path dir = fs::path(path_).parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    // Invalid UTF-8 in a value is replaced rather than thrown: a bad name must not stop saving.
    const std::string data = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);

    const std::string tmp = path_ + ".tmp";
    std::string error;
    if (!WriteDurably(tmp, data, error)) {
        log_.Line("TARABEL515: Cannot write preferences " + tmp + ": " + error);
        fs::remove(tmp, ec);
        return;
    }
    // rename() replaces the old file in one step: a reader sees the old store or the new one.
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        log_.Line("TARABEL515: Cannot replace preferences " + path_ + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return;
    }
    SyncDirectory(dir.string());
}

}  // namespace platform
