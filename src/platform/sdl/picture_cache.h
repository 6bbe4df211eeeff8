#pragma once
// Pictures as textures of one backend. An SVG is rasterised at the size its sprite covers on
// screen, rounded up to a size step so small changes of scale reuse one texture; a PNG is
// loaded once. What a frame draws stays; other textures go when unused for a few seconds or
// when they outgrow a small spare budget.
//
// Two ways to load: a screenshot waits until every picture it shows is rasterised at its
// size; a window never waits. There pictures are rasterised on background workers, and
// until the right size is ready the nearest size already loaded is drawn scaled (after a
// resize, the old pictures), or nothing while a picture has no size loaded at all.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/draw_backend.h"
#include "platform/sdl/picture_workers.h"

struct SDL_Surface;

namespace platform {

class Log;
class Resources;

class PictureCache {
  public:
    enum class Loading { Wait, Background };
    PictureCache(DrawBackend& backend, const Resources& resources, Log& log,
                 Loading loading = Loading::Wait);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // What a sprite needs this frame: a picture and the pixels it covers on screen.
    struct Need {
        std::string picture;
        float pixelWidth = 0, pixelHeight = 0;
        bool operator==(const Need&) const = default;
    };
    // Loads every needed picture not yet cached, rasterising several at once on worker
    // threads (a new scene can ask for forty card faces in one frame). Waiting, it returns
    // when they are loaded; in the background it only queues them, and `ahead` too (pictures
    // not shown yet, such as the faces of cards lying face down), after the needed ones.
    void Prepare(const std::vector<Need>& needs, const std::vector<Need>& ahead = {});
    // The texture for the need; null when the picture is missing or unreadable (logged once),
    // or, in the background, while no size of it is loaded yet (then *pending is set).
    const BackendTexture* Get(const Need& need, bool* pending = nullptr);
    // The picture `under` with the picture `over` laid on it, made into one texture once both
    // are loaded at their sizes; null when the backend cannot, or not yet (in the background
    // a few are made a frame, so that forty new cards do not stall one frame). Until then
    // the two are drawn as they are.
    const BackendTexture* GetOverlaid(const Need& under, const Need& over);
    // True when GetOverlaid has the texture made: the two pictures need not stay loaded.
    bool HasOverlaid(const Need& under, const Need& over);
    // A cream card with a thin border, drawn in place of a missing picture.
    const BackendTexture* Placeholder();

    // Background: takes in the pictures finished since the last call. True when any arrived.
    bool Collect();
    // Background: pictures queued or rasterising.
    int InFlight() const { return int(inFlight_.size()); }
    // Background: waits until every queued picture is rasterised, then takes them in.
    void WaitForAll();

    // Called after each frame: evicts old textures and the least recently used spare ones.
    void EndFrame();
    size_t Bytes() const { return bytes_; }
    size_t Count() const { return entries_.size(); }
    // Files loaded or rasterised so far: a steady scene stops adding to it.
    long Loads() const { return loads_; }
    // Changes whenever a texture may have come or gone: while it stands still, the same need
    // gets the same texture (a still frame need not ask again).
    long Generation() const { return loads_ + frame_; }

    // The raster height (pixels) an SVG is drawn at for a needed height: the next step of a
    // quarter octave, clamped to a sane range. Public for tests.
    static int SizeStep(float pixels);

  private:
    struct Entry {
        std::unique_ptr<BackendTexture> texture;
        size_t bytes = 0;
        long lastUsed = 0;
    };
    std::string KeyFor(const Need& need, std::string* file, int* rasterHeight);
    std::string OverlaidKey(const Need& under, const Need& over);
    void Store(const std::string& key, const std::string& file, SDL_Surface* surface,
               std::unique_ptr<BackendTexture> texture = nullptr);
    void LoadAll(std::vector<PictureJob>& jobs);
    // Adds the need to the batch unless it is loaded or on its way (then, when urgent, hurries
    // it).
    void Queue(const Need& need, bool urgent, PictureWorkers::Batch& batch);
    // The loaded size of the file nearest to the raster height, or null.
    Entry* Nearest(const std::string& file, int rasterHeight);

    DrawBackend& backend_;
    Loading loading_;
    std::unique_ptr<PictureWorkers> workers_;  // background loading only
    std::set<std::string> inFlight_;           // keys queued or rasterising
    const Resources& resources_;
    Log& log_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, float> aspect_;  // width / height of each loaded file
    std::map<std::string, bool> failed_;   // files that exist but would not load
    std::set<std::string> cannotOverlay_;  // pairs the backend made no texture of
    int overlaidThisFrame_ = 0;
    std::unique_ptr<BackendTexture> placeholder_;
    size_t bytes_ = 0;
    long frame_ = 0;
    long loads_ = 0;
};

}  // namespace platform
