#pragma once
// The engine log: one line per message, to stderr and optionally a file. Lines are written as
// the game gives them ("TARABEL515: ..."); there are no levels. The last lines are also kept
// in memory so tests and the self-play runner can read them.
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

namespace platform {

class Log {
  public:
    Log();
    // Also writes to `file` from the first line on, when it is not empty (see OpenFile).
    explicit Log(const std::string& file);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Line(const std::string& text);
    bool OpenFile(const std::string& path);  // false (and a line on stderr) when it cannot
    void SetEchoToStderr(bool on) { echo_ = on; }

    const std::deque<std::string>& Recent() const { return recent_; }
    bool Contains(const std::string& fragment) const;  // among the recent lines
    void ClearRecent() { recent_.clear(); }

  private:
    // Lines may come from the room client's thread as well as the main one.
    mutable std::mutex mutex_;
    bool echo_ = true;
    std::FILE* file_ = nullptr;
    std::deque<std::string> recent_;
};

}  // namespace platform
