/*
 * Turns strings into white textures and keeps them by line height, weight, alignment and text. On
 * a miss, Get either renders at once or, in the background mode, queues one job and returns null
 * until the result is in. The worker renders queued jobs into finished_, and Collect moves them
 * into entries_, which the worker never touches. mutex_ guards queue_, finished_, busy_ and quit_.
 * EndFrame closes each frame: it drops old entries, then advances the counter that dates them.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/background_thread.h"

namespace platform {
namespace {

constexpr size_t kBudgetBytes = 16u << 20;

// Line heights rounded up to a quarter octave, so a text popping in size renders a handful
// of textures instead of one a frame.
int LineStep(float pixels) {
    // Written as a negation so that NaN ends here too.
    if (!(pixels > 6)) return 6;
    // The small subtraction keeps an exact step from rounding up to the next one. 30 pixels give
    // 19.63, so 20 quarter steps and a line of 32; 32 itself stays 32.
    const float step = std::ceil(4 * std::log2(pixels) - 1e-4f);
    return std::clamp(int(std::lround(std::exp2(step / 4))), 6, 512);
}

}  // namespace

TextCache::TextCache(DrawBackend& backend, Log& log, bool background)
    : backend_(backend), log_(log), background_(background) {
    // TTF_Init counts its callers, so every cache may init and quit it.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.Line(std::string("TARABEL515: Text is off: ") + TTF_GetError());
    // The thread starts last, once the members it uses are built. Without TTF there is no worker,
    // and Get returns before queueing anything.
    if (ttfReady_ && background_) worker_ = std::thread([this] { Work(); });
}

TextCache::~TextCache() {
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the lock, or the worker could test quit_, miss the wake-up and sleep
            // through the join.
            quit_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    // Jobs never rendered have a null surface, which SDL_FreeSurface ignores.
    for (Job& job : queue_) SDL_FreeSurface(job.surface);
    for (Job& job : finished_) SDL_FreeSurface(job.surface);
    entries_.clear();
    {
        // Opening and closing fonts both change state that SDL_ttf shares between caches, so both
        // take this mutex. The fonts must be closed before TTF_Quit.
        std::lock_guard<std::mutex> lock(FontOpenMutex());
        for (auto& [key, font] : fonts_) {
            if (font) TTF_CloseFont(font);
        }
    }
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(FontFamily family, bool bold, std::vector<std::string>& notes) {
    const std::string key =
        std::string(family == FontFamily::Cjk ? "cjk" : "sans") + (bold ? "-bold" : "");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (!finder_) finder_ = std::make_unique<FontFinder>();
    const std::string file = finder_->Find(family, bold);
    if (!file.empty()) {
        std::lock_guard<std::mutex> lock(FontOpenMutex());
        font = TTF_OpenFont(file.c_str(), 100);
    }
    if (file.empty()) {
        notes.push_back("TARABEL515: No font found for " + key);
    } else if (!font) {
        notes.push_back("TARABEL515: Cannot open font " + file + ": " + TTF_GetError());
    } else {
        // A family without a bold face (the CJK one) gets a drawn-bold style instead.
        if (bold && file == finder_->Find(family, false)) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        // Measured at the opening size of 100 points, before RenderLines sets another. A line skip
        // of 120 gives 1.2, so a 48-pixel line takes 40 points.
        heightPerPoint_[font] = float(TTF_FontLineSkip(font)) / 100.0f;
    }
    // A failure is kept as null, so the search and its note happen once per family and weight.
    fonts_[key] = font;
    return font;
}

// The returned pointer holds until EndFrame drops the entry, as map nodes do not move when others
// are added. A text that came to nothing keeps an entry without a texture: it gives null, not
// pending, and is not rendered again.
const TextCache::Rendered* TextCache::Get(const Text& text, float linePixels, bool* pending) {
    if (pending) *pending = false;
    if (!ttfReady_ || text.text.empty()) return nullptr;
    const int line = LineStep(linePixels);
    std::string key =
        std::to_string(line) + (text.bold ? "b" : "r") + char('0' + int(text.align)) + text.text;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Job job;
        job.key = key;
        job.text = text;
        job.line = line;
        if (background_) {
            if (pending) *pending = true;
            // Asking again each frame while the text renders queues no second job.
            if (inFlight_.insert(key).second) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    queue_.push_back(std::move(job));
                }
                wake_.notify_one();
            }
            return nullptr;
        }
        Render(job);
        Store(job);
        it = entries_.find(key);
    }
    // Store leaves lastUsed at 0, so a collected text must be asked for before the next EndFrame,
    // or past frame 600 it is dropped as stale.
    it->second.lastUsed = frame_;
    return it->second.rendered.texture ? &it->second.rendered : nullptr;
}

// Runs on the worker in the background mode, so it must not touch entries_, inFlight_ or the log.
// When no texture can be made here, Store makes it from the surface.
void TextCache::Render(Job& job) {
    job.surface = RenderLines(job.text, job.line, job.notes);
    if (job.surface && background_ && backend_.MakesTexturesOnAnyThread()) {
        job.texture = backend_.MakeTexture(job.surface);
    }
}

// Takes over the job's surface and frees it. The key must not be in entries_ yet, or bytes_ would
// count the replaced entry for good.
void TextCache::Store(Job& job) {
    for (const std::string& note : job.notes) log_.Line(note);
    Entry e;
    if (job.surface) {
        e.rendered.texture =
            job.texture ? std::move(job.texture) : backend_.MakeTexture(job.surface);
        e.rendered.width = job.surface->w;
        e.rendered.height = job.surface->h;
        e.bytes = size_t(job.surface->w) * size_t(job.surface->h) * 4;
        SDL_FreeSurface(job.surface);
        job.surface = nullptr;
    }
    e.rendered.linePixels = float(job.line);
    bytes_ += e.bytes;
    entries_[job.key] = std::move(e);
}

bool TextCache::Collect() {
    if (!background_) return false;
    std::vector<Job> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that the lock is not held while textures are made.
        done.swap(finished_);
    }
    for (Job& job : done) {
        inFlight_.erase(job.key);
        Store(job);
    }
    return !done.empty();
}

void TextCache::WaitForAll() {
    if (!background_) return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty queue is not enough: the last job leaves it before it is rendered, and busy_
        // covers that time.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    Collect();
}

void TextCache::Work() {
    MarkBackgroundThread();
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        // Tested before the queue, so jobs still waiting are dropped at shutdown.
        if (quit_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked while rendering, so Get can queue more texts meanwhile.
        lock.unlock();
        Render(job);
        lock.lock();
        busy_ = false;
        // Added under the same lock that clears busy_, so WaitForAll finds the job when it
        // collects.
        finished_.push_back(std::move(job));
        if (queue_.empty()) idle_.notify_all();
    }
}

SDL_Surface* TextCache::RenderLines(const Text& text, int line, std::vector<std::string>& notes) {
    // Each line is a row of runs, each run in its own font at the size that makes that font's
    // line `line` pixels tall, all on one baseline.
    struct Piece {
        SDL_Surface* surface;
        int x, ascent;
    };
    std::vector<std::vector<Piece>> rows;
    std::vector<int> rowWidths;
    int width = 0, ascent = 0, below = 0;
    size_t start = 0;
    // With <= a trailing newline still yields an empty last row: "a\n" gives two.
    while (start <= text.text.size()) {
        const size_t end = std::min(text.text.find('\n', start), text.text.size());
        std::vector<Piece>& row = rows.emplace_back();
        int x = 0;
        for (const FontRun& run :
             FontRuns(std::string_view(text.text).substr(start, end - start))) {
            TTF_Font* font = Font(run.family, text.bold, notes);
            if (!font) continue;
            const float perPoint = std::max(0.1f, heightPerPoint_[font]);
            TTF_SetFontSize(font, std::max(1, int(std::lround(float(line) / perPoint))));
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            const int a = TTF_FontAscent(font);
            row.push_back({s, x, a});
            x += s->w;
            ascent = std::max(ascent, a);
            below = std::max(below, s->h - a);
        }
        rowWidths.push_back(x);
        width = std::max(width, x);
        start = end + 1;
    }
    // Lines are `line` apart, as the renderer scales them; the last one keeps its descent.
    SDL_Surface* out = nullptr;
    if (width > 0) {
        // Three rows 32 apart with ascent 30 and 8 below make 64 + 38 = 102 pixels.
        const int height = line * (int(rows.size()) - 1) + ascent + below;
        out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (size_t r = 0; r < rows.size(); ++r) {
        int x0 = 0;
        if (text.align == HAlign::Center) x0 = (width - rowWidths[r]) / 2;
        if (text.align == HAlign::Right) x0 = width - rowWidths[r];
        for (const Piece& p : rows[r]) {
            if (out) {
                // Copied, not blended: the pieces are white with their coverage in alpha.
                SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
                SDL_Rect at{x0 + p.x, int(r) * line + ascent - p.ascent, p.surface->w,
                            p.surface->h};
                SDL_BlitSurface(p.surface, nullptr, out, &at);
            }
            // Freed even when there is no output surface.
            SDL_FreeSurface(p.surface);
        }
    }
    return out;
}

void TextCache::EndFrame() {
    // Texts change often (scores, timers), so unused ones go after a few seconds even under
    // the budget; above it the least recently used go first.
    for (auto it = entries_.begin(); it != entries_.end();) {
        // 600 frames are ten seconds at 60 a second.
        if (frame_ - it->second.lastUsed > 600) {
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    while (bytes_ > kBudgetBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            // Texts used in this frame are spared, so the cache may stay over budget when only
            // those remain.
            if (it->second.lastUsed < frame_ &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        if (oldest == entries_.end()) break;
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
    // Advanced last, so that the stamps Get made this frame still equal frame_ above.
    ++frame_;
}

}  // namespace platform
