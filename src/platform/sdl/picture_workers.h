#pragma once
// A few threads that rasterise pictures in the background, so that a frame never waits for
// an SVG. Jobs wanted for the present frame go before those asked for ahead of need; finished
// ones wait until the main thread takes them. When the backend keeps its textures in plain
// memory the texture is made on the worker too.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/draw_backend.h"

struct SDL_Surface;

namespace platform {

struct PictureJob {
    std::string key, file;
    int rasterHeight = 0;                     // 0: a bitmap at its own size
    SDL_Surface* surface = nullptr;           // the result (null: the file would not load)
    std::unique_ptr<BackendTexture> texture;  // made on the worker when the backend allows it
};

// Reads a picture file: an SVG rasterised at the height (width 0 keeps its aspect), any
// other format as it is. Safe on any thread.
SDL_Surface* LoadPictureFile(const std::string& file, int rasterHeight);

class PictureWorkers {
  public:
    // `textures`: the backend to make textures with on the workers, or null to leave that to
    // the main thread. `threads` 0: by the machine's cores (one to three).
    explicit PictureWorkers(DrawBackend* textures, int threads = 0);
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    // What a frame hands over at once, under one lock: taking the lock once a picture cost
    // the frame a wait each time a worker held it.
    struct Batch {
        std::vector<PictureJob> urgent;  // the present frame's: they go first
        std::vector<PictureJob> ahead;   // asked ahead of need: after everything queued
        std::vector<std::string> hurry;  // queued keys the frame now needs: to the front
        bool Empty() const { return urgent.empty() && ahead.empty() && hurry.empty(); }
    };
    void Submit(Batch batch);
    // The finished jobs, in the order they finished.
    std::vector<PictureJob> TakeFinished();
    // Waits until no job is queued or running (tests, screenshots).
    void WaitIdle();

  private:
    void Work();

    DrawBackend* textures_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<PictureJob> queue_;
    std::vector<PictureJob> finished_;
    int running_ = 0;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
