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
    int rasterHeight = 0;     // 0: a bitmap at its own size
    SDL_Surface* surface = nullptr;  // the result (null: the file would not load)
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

    // Queues a job; `urgent` ones (the present frame's) go first.
    void Add(PictureJob job, bool urgent);
    // Moves a queued job to the front (the frame now needs what was asked ahead).
    void Hurry(const std::string& key);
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
