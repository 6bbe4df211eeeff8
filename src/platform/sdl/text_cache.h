#pragma once
// Rendered text as textures of one backend. Each string is rendered white once per font,
// alignment and size step, then tinted by the vertex colour when drawn, so fading or
// recolouring a text never renders it again.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/node.h"
#include "platform/sdl/draw_backend.h"
#include "platform/sdl/fonts.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace platform {

class Log;

class TextCache {
  public:
    TextCache(DrawBackend& backend, Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Rendered {
        std::unique_ptr<BackendTexture> texture;
        int width = 0, height = 0;  // pixels of the whole block of lines
        float linePixels = 0;       // pixels from one line to the next in that texture
    };
    // The text rendered for about `linePixels` pixels a line; null when it cannot be drawn
    // (no font, or nothing visible in it).
    const Rendered* Get(const Text& text, float linePixels);

    void EndFrame();
    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        Rendered rendered;
        size_t bytes = 0;
        long lastUsed = 0;
    };
    TTF_Font* Font(FontFamily family, bool bold);
    // The text's lines, white on transparent; null when nothing in it can be drawn.
    SDL_Surface* RenderLines(const Text& text, int line);
    std::unique_ptr<FontFinder> finder_;  // made at the first text

    DrawBackend& backend_;
    Log& log_;
    bool ttfReady_ = false;
    std::map<std::string, Entry> entries_;
    std::map<std::string, TTF_Font*> fonts_;     // by family and weight
    std::map<TTF_Font*, float> heightPerPoint_;  // line height / point size of each font
    size_t bytes_ = 0;
    long frame_ = 0;
};

}  // namespace platform
