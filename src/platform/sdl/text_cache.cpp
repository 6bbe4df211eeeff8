#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {
namespace {

constexpr size_t kBudgetBytes = 16u << 20;

// Line heights rounded up to a quarter octave, so a text popping in size renders a handful
// of textures instead of one a frame.
int LineStep(float pixels) {
    if (!(pixels > 6)) return 6;
    const float step = std::ceil(4 * std::log2(pixels) - 1e-4f);
    return std::clamp(int(std::lround(std::exp2(step / 4))), 6, 512);
}

int TtfAlign(HAlign a) {
    switch (a) {
        case HAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case HAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case HAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache(DrawBackend& backend, Log& log) : backend_(backend), log_(log) {
    // TTF_Init counts its callers, so every cache may init and quit it.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.Line(std::string("TARABEL515: Text is off: ") + TTF_GetError());
}

TextCache::~TextCache() {
    entries_.clear();
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(FontFamily family, bool bold) {
    const std::string key =
        std::string(family == FontFamily::Cjk ? "cjk" : "sans") + (bold ? "-bold" : "");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (!finder_) finder_ = std::make_unique<FontFinder>();
    const std::string file = finder_->Find(family, bold);
    if (file.empty()) {
        log_.Line("TARABEL515: No font found for " + key);
    } else if (!(font = TTF_OpenFont(file.c_str(), 100))) {
        log_.Line("TARABEL515: Cannot open font " + file + ": " + TTF_GetError());
    } else {
        // A family without a bold face (the CJK one) gets a drawn-bold style instead.
        if (bold && file == finder_->Find(family, false)) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        heightPerPoint_[font] = float(TTF_FontLineSkip(font)) / 100.0f;
    }
    fonts_[key] = font;
    return font;
}

const TextCache::Rendered* TextCache::Get(const Text& text, float linePixels) {
    if (!ttfReady_ || text.text.empty()) return nullptr;
    const FontFamily family = FontFamilyFor(text.text);
    const int line = LineStep(linePixels);
    std::string key = std::to_string(line) + (family == FontFamily::Cjk ? "c" : "s") +
                      (text.bold ? "b" : "r") + char('0' + int(text.align)) + text.text;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        TTF_Font* font = Font(family, text.bold);
        if (!font) return nullptr;
        const float perPoint = std::max(0.1f, heightPerPoint_[font]);
        TTF_SetFontSize(font, std::max(1, int(std::lround(float(line) / perPoint))));
        TTF_SetFontWrappedAlign(font, TtfAlign(text.align));
        // Wrap width 0: lines break only at '\n'.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(),
                                                        SDL_Color{255, 255, 255, 255}, 0);
        Entry e;
        if (s) {
            e.rendered.texture = backend_.MakeTexture(s);
            e.rendered.width = s->w;
            e.rendered.height = s->h;
            e.bytes = size_t(s->w) * size_t(s->h) * 4;
            SDL_FreeSurface(s);
        }
        e.rendered.linePixels = float(std::max(1, TTF_FontLineSkip(font)));
        bytes_ += e.bytes;
        it = entries_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.rendered.texture ? &it->second.rendered : nullptr;
}

void TextCache::EndFrame() {
    // Texts change often (scores, timers), so unused ones go after a few seconds even under
    // the budget; above it the least recently used go first.
    for (auto it = entries_.begin(); it != entries_.end();) {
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
            if (it->second.lastUsed < frame_ &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        if (oldest == entries_.end()) break;
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
    ++frame_;
}

}  // namespace platform
