#pragma once
// Web requests off the main thread: one worker thread runs them one after another through
// libcurl, each with a time-out, and hands every answer to the main thread (Engine::Post), so
// nothing on the main thread ever waits for the network. Stop() ends the worker and returns
// within a second whatever the network does; no answer is handed over after it.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Engine;
}

namespace services {

struct WebAnswer {
    bool ok = false;    // a transfer completed (whatever its status)
    long status = 0;    // HTTP status
    std::string body;   // at most maxBytes of it
    bool cut = false;   // the body was longer than maxBytes
    std::string error;  // when !ok: the transfer's error text
};

struct WebRequest {
    std::string url;
    std::string postBody;  // empty: GET; otherwise POST of JSON
    std::chrono::milliseconds timeout{5000};
    std::size_t maxBytes = 4096;
};

class WebWorker {
  public:
    using Done = std::function<void(const WebAnswer&)>;

    explicit WebWorker(platform::Engine& engine);
    ~WebWorker();  // Stop()
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    // Queues the request; `done` (may be empty) runs on the main thread with its answer.
    void Send(WebRequest request, Done done);
    // Drops what is queued, aborts what runs, and waits at most `limit` for the thread.
    void Stop(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));
    // Requests queued or running.
    std::size_t Pending() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// Percent-escapes a value for a query string (everything but letters, digits and "-._~").
std::string EscapeQueryValue(const std::string& value);

}  // namespace services
