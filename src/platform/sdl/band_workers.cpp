/*
 * Splits rows into bands and runs a callback on them from worker threads and the calling thread
 * together. Run publishes a job under the mutex and wakes the workers, then all threads claim
 * bands from one atomic counter.
 */
#include "platform/sdl/band_workers.h"

#include <sched.h>

#include <algorithm>

namespace platform {

namespace {

// The cores this process may run on: pinned to one, extra threads would only take turns.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
    return int(std::thread::hardware_concurrency());
}

}  // namespace

BandWorkers::BandWorkers(int threads) {
    // Four usable cores give 3 threads; one core gives 0, and Run then draws every band itself.
    if (threads <= 0) threads = std::clamp(UsableCores() - 1, 0, 7);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void BandWorkers::DrainBands() {
    const int bands = (rows_ + bandRows_ - 1) / bandRows_;
    // Each increment claims one band: 100 rows in bands of 16 make 7, the last being [96, 100).
    for (int b; (b = nextBand_++) < bands;) {
        (*fn_)(b * bandRows_, std::min(rows_, (b + 1) * bandRows_));
    }
}

void BandWorkers::Work() {
    long seen = 0;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing generations keeps a worker from joining the same job twice.
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
        }
        DrainBands();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        done_.notify_one();
    }
}

void BandWorkers::Run(int rows, int bandRows, const std::function<void(int, int)>& fn) {
    if (rows <= 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = &fn;
        rows_ = rows;
        bandRows_ = std::max(1, bandRows);
        nextBand_ = 0;
        busy_ = int(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    DrainBands();
    std::unique_lock<std::mutex> lock(mutex_);
    // Workers that found no band count too, since they still read the job's fields.
    done_.wait(lock, [&] { return busy_ == 0; });
    fn_ = nullptr;
}

}  // namespace platform
