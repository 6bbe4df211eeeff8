#pragma once
// Pictures as textures of one backend. An SVG is rasterised at the size its sprite covers on
// screen, rounded up to a size step so small changes of scale reuse one texture; a PNG is
// loaded once. What a frame draws stays; other textures go when unused for a few seconds or
// when they outgrow a small spare budget.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/draw_backend.h"

struct SDL_Surface;

namespace platform {

class Log;
class Resources;

class PictureCache {
  public:
    PictureCache(DrawBackend& backend, const Resources& resources, Log& log);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // What a sprite needs this frame: a picture and the pixels it covers on screen.
    struct Need {
        std::string picture;
        float pixelWidth = 0, pixelHeight = 0;
    };
    // Loads every needed picture not yet cached, rasterising several at once on worker
    // threads (a new scene can ask for forty card faces in one frame).
    void Prepare(const std::vector<Need>& needs);
    // The texture for the need; null when the picture is missing or unreadable (logged once).
    const BackendTexture* Get(const Need& need);
    // A cream card with a thin border, drawn in place of a missing picture.
    const BackendTexture* Placeholder();

    // Called after each frame: evicts old textures and the least recently used spare ones.
    void EndFrame();
    size_t Bytes() const { return bytes_; }
    size_t Count() const { return entries_.size(); }
    // Files loaded or rasterised so far: a steady scene stops adding to it.
    long Loads() const { return loads_; }

    // The raster height (pixels) an SVG is drawn at for a needed height: the next step of a
    // quarter octave, clamped to a sane range. Public for tests.
    static int SizeStep(float pixels);

  private:
    struct Entry {
        std::unique_ptr<BackendTexture> texture;
        size_t bytes = 0;
        long lastUsed = 0;
    };
    struct Job;
    std::string KeyFor(const Need& need, std::string* file, int* rasterHeight);
    void Store(const std::string& key, const std::string& file, SDL_Surface* surface);

    DrawBackend& backend_;
    const Resources& resources_;
    Log& log_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, float> aspect_;  // width / height of each loaded file
    std::map<std::string, bool> failed_;   // files that exist but would not load
    std::unique_ptr<BackendTexture> placeholder_;
    size_t bytes_ = 0;
    long frame_ = 0;
    long loads_ = 0;
};

}  // namespace platform
