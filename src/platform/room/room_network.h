#pragma once
// The threads room clients run their sockets on. Each RoomClient makes its own one-thread
// network unless it is given a shared one; a load test shares a few threads among thousands
// of clients. Notices still reach each client's own queue.
#include <chrono>
#include <functional>
#include <memory>

namespace platform::room {

class RoomNetwork {
  public:
    explicit RoomNetwork(int threads = 1);
    ~RoomNetwork();  // stops and joins the threads
    RoomNetwork(const RoomNetwork&) = delete;
    RoomNetwork& operator=(const RoomNetwork&) = delete;

    // Runs `tick` on a network thread every `period` for as long as it returns true.
    void Every(std::chrono::milliseconds period, std::function<bool()> tick);

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::room
