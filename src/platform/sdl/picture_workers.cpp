/*
 * Loads pictures on background threads that share one queue and one result list under a single
 * mutex. Submit fills the queue and wakes workers; each runs Work, which pops a job, loads it with
 * the lock released and appends it to finished_ for TakeFinished to collect. running_ counts the
 * jobs that are in neither list, so WaitIdle does not mistake an empty queue for finished work.
 */
#include "platform/sdl/picture_workers.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/sdl/background_thread.h"

namespace platform {
namespace {

bool IsSvg(const std::string& file) {
    // The size test keeps the offset from wrapping and rejects a bare ".svg". The match is
    // case-sensitive, so "A.SVG" goes to plain IMG_Load.
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
}

}  // namespace

SDL_Surface* LoadPictureFile(const std::string& file, int rasterHeight) {
    if (!IsSvg(file)) return IMG_Load(file.c_str());
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    // Width 0 keeps the drawing's own aspect.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, rasterHeight);
    SDL_RWclose(rw);
    return s;
}

PictureWorkers::PictureWorkers(DrawBackend* textures, int threads) : textures_(textures) {
    // A few threads only: the frame's own drawing needs the other cores.
    if (threads <= 0) threads = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 3);
    // threads_ is the last member declared, so the mutex, conditions and lists exist before the
    // first worker touches them.
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

PictureWorkers::~PictureWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    // After the joins no worker is left to share the lists, so no lock is needed. Jobs nobody took
    // still own their surfaces.
    for (auto& job : queue_) SDL_FreeSurface(job.surface);
    for (auto& job : finished_) SDL_FreeSurface(job.surface);
}

void PictureWorkers::Submit(Batch batch) {
    if (batch.Empty()) return;
    const size_t jobs = batch.urgent.size() + batch.ahead.size();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& key : batch.hurry) {
            auto it = std::find_if(queue_.begin(), queue_.end(),
                                   [&](const PictureJob& j) { return j.key == key; });
            if (it == queue_.end() || it == queue_.begin()) continue;
            PictureJob job = std::move(*it);
            queue_.erase(it);
            queue_.push_front(std::move(job));
        }
        // Each push goes in front of the last, and urgent jobs go ahead of hurried ones: hurry {C}
        // with urgent {A, B} leaves B, A, C.
        for (PictureJob& job : batch.urgent) queue_.push_front(std::move(job));
        for (PictureJob& job : batch.ahead) queue_.push_back(std::move(job));
    }
    // A batch that only hurries keys adds no work, so it wakes nobody.
    if (jobs == 1) {
        wake_.notify_one();
    } else if (jobs > 1) {
        wake_.notify_all();
    }
}

std::vector<PictureJob> PictureWorkers::TakeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PictureJob> out;
    out.swap(finished_);
    return out;
}

void PictureWorkers::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void PictureWorkers::Work() {
    MarkBackgroundThread();
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        PictureJob job = std::move(queue_.front());
        queue_.pop_front();
        // Counted under the same lock as the pop, so a waiter cannot see the job as gone while it
        // loads.
        ++running_;
        lock.unlock();
        job.surface = LoadPictureFile(job.file, job.rasterHeight);
        if (job.surface && textures_) {
            job.texture = textures_->MakeTexture(job.surface);
        }
        lock.lock();
        --running_;
        finished_.push_back(std::move(job));
        if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace platform
