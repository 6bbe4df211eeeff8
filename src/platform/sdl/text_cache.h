#pragma once
// Rendered text as textures of one backend. Each string is rendered white once per font,
// alignment and size step, then tinted by the vertex colour when drawn, so fading or
// recolouring a text never renders it again.
//
// Two ways to render, as for pictures: a screenshot waits for its texts; a window never does.
// There a thread of the cache's own opens the fonts and renders, and a text shows from the
// frame after it is ready (opening the fonts alone takes a frame's time).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/node.h"
#include "platform/sdl/draw_backend.h"
#include "platform/sdl/fonts.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace platform {

class Log;

class TextCache {
  public:
    TextCache(DrawBackend& backend, Log& log, bool background = false);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Rendered {
        std::unique_ptr<BackendTexture> texture;
        int width = 0, height = 0;  // pixels of the whole block of lines
        float linePixels = 0;       // pixels from one line to the next in that texture
    };
    // The text rendered for about `linePixels` pixels a line; null when it cannot be drawn
    // (no font, or nothing visible in it), or, in the background, while it is being rendered
    // (then *pending is set).
    const Rendered* Get(const Text& text, float linePixels, bool* pending = nullptr);
    // Background: takes in the texts rendered since the last call. True when any arrived.
    bool Collect();
    // Background: waits until every queued text is rendered, then takes them in.
    void WaitForAll();

    void EndFrame();
    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        Rendered rendered;
        size_t bytes = 0;
        long lastUsed = 0;
    };
    // One text to render, and what came of it.
    struct Job {
        std::string key;
        Text text;
        int line = 0;
        SDL_Surface* surface = nullptr;
        std::unique_ptr<BackendTexture> texture;  // made where it was rendered, when allowed
        std::vector<std::string> notes;           // log lines, written on the main thread
    };
    void Render(Job& job);
    void Store(Job& job);
    void Work();
    TTF_Font* Font(FontFamily family, bool bold, std::vector<std::string>& notes);
    // The text's lines, white on transparent; null when nothing in it can be drawn.
    SDL_Surface* RenderLines(const Text& text, int line, std::vector<std::string>& notes);

    DrawBackend& backend_;
    Log& log_;
    bool ttfReady_ = false;
    std::map<std::string, Entry> entries_;
    size_t bytes_ = 0;
    long frame_ = 0;

    // Fonts: on the main thread when waiting, on the worker in the background, never both.
    std::unique_ptr<FontFinder> finder_;         // made at the first text
    std::map<std::string, TTF_Font*> fonts_;     // by family and weight
    std::map<TTF_Font*, float> heightPerPoint_;  // line height / point size of each font

    // Background rendering.
    bool background_ = false;
    std::set<std::string> inFlight_;  // keys queued or rendering (main thread only)
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<Job> finished_;
    bool busy_ = false, quit_ = false;
    std::thread worker_;
};

}  // namespace platform
