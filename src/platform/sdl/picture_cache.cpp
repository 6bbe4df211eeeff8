#include "platform/sdl/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/log.h"
#include "platform/resources.h"

namespace platform {
namespace {

// Software textures live in ordinary memory. What the present frame draws always stays (forty
// cards at 1080p take about 40 MB); of the rest, the most recently drawn are kept up to this
// much, so cards scaling through several sizes do not grow the game past its memory goal.
constexpr size_t kSpareBytes = 24u << 20;
// Textures not drawn for this many frames go even under the budget: the previous scene's
// pictures, sizes a card passed through while it scaled.
constexpr long kUnusedFrames = 180;
constexpr int kMinRaster = 16, kMaxRaster = 2048;

bool IsSvg(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
}

SDL_Surface* LoadFile(const std::string& file, int rasterHeight) {
    if (!IsSvg(file)) return IMG_Load(file.c_str());
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    // Width 0 keeps the drawing's own aspect.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, rasterHeight);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

struct PictureCache::Job {
    std::string key, file;
    int rasterHeight = 0;
    SDL_Surface* surface = nullptr;
};

PictureCache::PictureCache(DrawBackend& backend, const Resources& resources, Log& log)
    : backend_(backend), resources_(resources), log_(log) {}

PictureCache::~PictureCache() = default;

int PictureCache::SizeStep(float pixels) {
    if (!(pixels > kMinRaster)) return kMinRaster;
    const float step = std::ceil(4 * std::log2(pixels) - 1e-4f);
    const int h = int(std::lround(std::exp2(step / 4)));
    return std::clamp(h, kMinRaster, kMaxRaster);
}

std::string PictureCache::KeyFor(const Need& need, std::string* file, int* rasterHeight) {
    *file = resources_.PicturePath(need.picture);  // logs a missing picture once
    *rasterHeight = 0;
    if (file->empty() || failed_.count(*file)) return {};
    if (!IsSvg(*file)) return *file;
    // A stretched sprite (the table) may need more height than its on-screen height to cover
    // its width at the drawing's own aspect.
    float height = need.pixelHeight;
    auto a = aspect_.find(*file);
    if (a != aspect_.end() && a->second > 0) {
        // 2% slack: a card drawn at its own aspect must not flip to the next step on rounding.
        height = std::max(height, need.pixelWidth / a->second * 0.98f);
    }
    *rasterHeight = SizeStep(height);
    return *file + "@" + std::to_string(*rasterHeight);
}

void PictureCache::Store(const std::string& key, const std::string& file, SDL_Surface* surface) {
    ++loads_;
    if (!surface) {
        failed_[file] = true;
        log_.Line("TARABEL515: Cannot load picture " + file + ": " + IMG_GetError());
        return;
    }
    aspect_[file] = float(surface->w) / float(std::max(1, surface->h));
    if (auto texture = backend_.MakeTexture(surface)) {
        Entry e{std::move(texture), size_t(surface->w) * size_t(surface->h) * 4, frame_};
        bytes_ += e.bytes;
        entries_[key] = std::move(e);
    } else {
        failed_[file] = true;
        log_.Line("TARABEL515: Cannot make a texture of " + file + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

void PictureCache::Prepare(const std::vector<Need>& needs) {
    std::vector<Job> jobs;
    for (const Need& need : needs) {
        Job job;
        job.key = KeyFor(need, &job.file, &job.rasterHeight);
        if (job.key.empty() || entries_.count(job.key)) continue;
        bool queued = false;
        for (const Job& j : jobs) queued = queued || j.key == job.key;
        if (!queued) jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    // The rasteriser and the PNG reader keep no shared state, so files load in parallel;
    // textures are made afterwards on this thread, as SDL renderers require.
    const int workers =
        std::clamp(int(std::thread::hardware_concurrency()), 1, std::min(8, int(jobs.size())));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            jobs[i].surface = LoadFile(jobs[i].file, jobs[i].rasterHeight);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (Job& job : jobs) Store(job.key, job.file, job.surface);
}

const BackendTexture* PictureCache::Get(const Need& need) {
    std::string file;
    int rasterHeight = 0;
    std::string key = KeyFor(need, &file, &rasterHeight);
    if (key.empty()) return nullptr;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Store(key, file, LoadFile(file, rasterHeight));
        // The first load of an SVG teaches its aspect, which may move it to another step.
        key = KeyFor(need, &file, &rasterHeight);
        if (key.empty()) return nullptr;
        it = entries_.find(key);
        if (it == entries_.end()) {
            Store(key, file, LoadFile(file, rasterHeight));
            it = entries_.find(key);
            if (it == entries_.end()) return nullptr;
        }
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

const BackendTexture* PictureCache::Placeholder() {
    if (placeholder_) return placeholder_.get();
    constexpr int w = 130, h = 200, border = 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0x5A, 0x50, 0x46, 0xFF));
    SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 0xF4, 0xEC, 0xD8, 0xFF));
    placeholder_ = backend_.MakeTexture(s);
    SDL_FreeSurface(s);
    return placeholder_.get();
}

void PictureCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    size_t spare = 0;
    for (const auto& [key, e] : entries_) {
        if (e.lastUsed < frame_) spare += e.bytes;
    }
    while (spare > kSpareBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUsed < frame_ &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        spare -= oldest->second.bytes;
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
    ++frame_;
}

}  // namespace platform
