/*
 * Callers push jobs under a mutex and signal the thread, whose loop pops and runs them until the
 * stop flag is set.
 */
#include "worker.h"

namespace services {

// Loop may start at once: thread_ is declared last, so the members it uses already exist.
Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    Stop();
}

void Worker::Queue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_one();
    // A second Stop, such as the destructor's, finds nothing to join.
    if (thread_.joinable()) thread_.join();
    // `dropped` goes here, outside the lock: a job may own things whose end takes locks.
}

void Worker::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so a job may itself call Queue.
        job();
    }
}

}  // namespace services
