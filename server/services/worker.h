#pragma once
// One thread of its own that runs queued jobs in order, so a storage that waits on the network
// never holds the server's loop thread. Jobs still queued when it stops are dropped unrun.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace services {

class Worker {
  public:
    Worker();
    ~Worker();  // Stop()
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Queue(std::function<void()> job);
    // Waits for the job running now, drops the rest, ends the thread. Any thread but its own.
    void Stop();

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace services
