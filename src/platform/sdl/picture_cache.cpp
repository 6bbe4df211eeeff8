#include "platform/sdl/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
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

}  // namespace

PictureCache::PictureCache(DrawBackend& backend, const Resources& resources, Log& log,
                           Loading loading)
    : backend_(backend), loading_(loading), resources_(resources), log_(log) {
    if (loading_ == Loading::Background) {
        workers_ = std::make_unique<PictureWorkers>(backend.MakesTexturesOnAnyThread() ? &backend
                                                                                       : nullptr);
    }
}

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

void PictureCache::Store(const std::string& key, const std::string& file, SDL_Surface* surface,
                         std::unique_ptr<BackendTexture> texture) {
    ++loads_;
    if (!surface) {
        failed_[file] = true;
        log_.Line("TARABEL515: Cannot load picture " + file + ": " + IMG_GetError());
        return;
    }
    aspect_[file] = float(surface->w) / float(std::max(1, surface->h));
    if (!texture) texture = backend_.MakeTexture(surface);
    if (texture) {
        Entry e{std::move(texture), size_t(surface->w) * size_t(surface->h) * 4, frame_};
        bytes_ += e.bytes;
        entries_[key] = std::move(e);
    } else {
        failed_[file] = true;
        log_.Line("TARABEL515: Cannot make a texture of " + file + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

void PictureCache::Prepare(const std::vector<Need>& needs, const std::vector<Need>& ahead) {
    if (loading_ == Loading::Background) {
        PictureWorkers::Batch batch;
        for (const Need& need : needs) Queue(need, true, batch);
        for (const Need& need : ahead) Queue(need, false, batch);
        workers_->Submit(std::move(batch));
        return;
    }
    std::vector<PictureJob> jobs;
    for (const Need& need : needs) {
        PictureJob job;
        job.key = KeyFor(need, &job.file, &job.rasterHeight);
        if (job.key.empty() || entries_.count(job.key)) continue;
        bool queued = false;
        for (const PictureJob& j : jobs) queued = queued || j.key == job.key;
        if (!queued) jobs.push_back(std::move(job));
    }
    LoadAll(jobs);
}

void PictureCache::LoadAll(std::vector<PictureJob>& jobs) {
    if (jobs.empty()) return;
    // The rasteriser and the PNG reader keep no shared state, so files load in parallel;
    // textures are made afterwards on this thread, as SDL renderers require.
    const int workers =
        std::clamp(int(std::thread::hardware_concurrency()), 1, std::min(8, int(jobs.size())));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            jobs[i].surface = LoadPictureFile(jobs[i].file, jobs[i].rasterHeight);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (PictureJob& job : jobs) Store(job.key, job.file, job.surface);
}

void PictureCache::Queue(const Need& need, bool urgent, PictureWorkers::Batch& batch) {
    PictureJob job;
    job.key = KeyFor(need, &job.file, &job.rasterHeight);
    if (job.key.empty()) return;
    if (auto it = entries_.find(job.key); it != entries_.end()) {
        // Still wanted, if only ahead: evicting it would only rasterise it again.
        it->second.lastUsed = frame_;
        return;
    }
    if (inFlight_.count(job.key)) {
        if (urgent) batch.hurry.push_back(job.key);
        return;
    }
    inFlight_.insert(job.key);
    (urgent ? batch.urgent : batch.ahead).push_back(std::move(job));
}

bool PictureCache::Collect() {
    if (!workers_) return false;
    std::vector<PictureJob> done = workers_->TakeFinished();
    for (PictureJob& job : done) {
        inFlight_.erase(job.key);
        Store(job.key, job.file, job.surface, std::move(job.texture));
    }
    return !done.empty();
}

void PictureCache::WaitForAll() {
    if (!workers_) return;
    workers_->WaitIdle();
    Collect();
}

PictureCache::Entry* PictureCache::Nearest(const std::string& file, int rasterHeight) {
    const std::string prefix = file + "@";
    Entry* best = nullptr;
    float bestDistance = 0;
    for (auto it = entries_.lower_bound(prefix);
         it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        const int h = std::atoi(it->first.c_str() + prefix.size());
        // A picture with another laid on it counts as a size of it too: a card whose gloss
        // has just been hidden shows it for the frames until its plain face is rasterised,
        // rather than nothing at all.
        // Nearest in octaves; a larger picture wins a tie, as it scales down more kindly.
        const float d = std::abs(std::log2(float(std::max(h, 1)) / float(rasterHeight))) -
                        (h > rasterHeight ? 1e-3f : 0.0f);
        if (!best || d < bestDistance) {
            best = &it->second;
            bestDistance = d;
        }
    }
    return best;
}

const BackendTexture* PictureCache::Get(const Need& need, bool* pending) {
    if (pending) *pending = false;
    std::string file;
    int rasterHeight = 0;
    std::string key = KeyFor(need, &file, &rasterHeight);
    if (key.empty()) return nullptr;
    auto it = entries_.find(key);
    if (it == entries_.end() && loading_ == Loading::Background) {
        PictureWorkers::Batch batch;
        Queue(need, true, batch);
        workers_->Submit(std::move(batch));
        Entry* nearest = IsSvg(file) ? Nearest(file, rasterHeight) : nullptr;
        if (!nearest) {
            if (pending) *pending = true;
            return nullptr;
        }
        nearest->lastUsed = frame_;
        return nearest->texture.get();
    }
    if (it == entries_.end()) {
        Store(key, file, LoadPictureFile(file, rasterHeight));
        // The first load of an SVG teaches its aspect, which may move it to another step.
        key = KeyFor(need, &file, &rasterHeight);
        if (key.empty()) return nullptr;
        it = entries_.find(key);
        if (it == entries_.end()) {
            Store(key, file, LoadPictureFile(file, rasterHeight));
            it = entries_.find(key);
            if (it == entries_.end()) return nullptr;
        }
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

std::string PictureCache::OverlaidKey(const Need& under, const Need& over) {
    std::string file;
    int height = 0;
    const std::string a = KeyFor(under, &file, &height), b = KeyFor(over, &file, &height);
    if (a.empty() || b.empty()) return {};
    return a + "+" + b;
}

bool PictureCache::HasOverlaid(const Need& under, const Need& over) {
    const std::string key = OverlaidKey(under, over);
    return !key.empty() && entries_.count(key) > 0;
}

const BackendTexture* PictureCache::GetOverlaid(const Need& under, const Need& over) {
    // Made from the two loaded textures, cheap beside rasterising: a few a frame in a window.
    constexpr int kOverlaidPerFrame = 3;
    const std::string key = OverlaidKey(under, over);
    if (key.empty() || cannotOverlay_.count(key)) return nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.get();
    }
    if (loading_ == Loading::Background && overlaidThisFrame_ >= kOverlaidPerFrame) return nullptr;
    std::string file;
    int height = 0;
    const std::string a = KeyFor(under, &file, &height), b = KeyFor(over, &file, &height);
    auto ea = entries_.find(a), eb = entries_.find(b);
    // Only the pictures at their own sizes, never a stand-in of another size.
    if (ea == entries_.end() || eb == entries_.end()) return nullptr;
    ++overlaidThisFrame_;
    std::unique_ptr<BackendTexture> t =
        backend_.MakeOverlaid(*ea->second.texture, *eb->second.texture);
    if (!t) {
        cannotOverlay_.insert(key);
        return nullptr;
    }
    ++loads_;
    Entry e{std::move(t), size_t(ea->second.bytes), frame_};
    bytes_ += e.bytes;
    return (entries_[key] = std::move(e)).texture.get();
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
    overlaidThisFrame_ = 0;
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
