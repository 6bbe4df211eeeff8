#pragma once
// A few worker threads that split a frame's rows between them. The software rasteriser hands
// each band of rows to whichever worker is free; every pixel is computed the same way in any
// band, so the picture does not depend on the number of threads.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class BandWorkers {
  public:
    // `threads` 0: one fewer than the cores this process may use, at most 7 (the caller's thread
    // works too).
    explicit BandWorkers(int threads = 0);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Calls fn(rowBegin, rowEnd) for bands covering [0, rows), in parallel; returns when all
    // are done.
    void Run(int rows, int bandRows, const std::function<void(int, int)>& fn);

  private:
    void Work();
    void DrainBands();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    long generation_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    const std::function<void(int, int)>* fn_ = nullptr;
    int rows_ = 0, bandRows_ = 1;
    std::atomic<int> nextBand_{0};
};

}  // namespace platform
