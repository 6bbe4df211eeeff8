#pragma once
// Draws an engine's node tree through a backend: sprites as double-sided quads projected
// with their full world matrix (a card turning about y narrows as it turns), texts as quads
// of their rendered lines, far to near, each tinted by its colour and opacity.
//
// A frame is first built as a list of quads and compared with the last one drawn: a window
// draws only when they differ, and a software backend only the rows that changed.
#include <vector>

#include "platform/sdl/draw_backend.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/frame_diff.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"

namespace platform {

class Engine;
class Log;
class Resources;

class SceneRenderer {
  public:
    // The backend stays the caller's and must outlive this renderer (its textures are the
    // backend's).
    SceneRenderer(DrawBackend& backend, const Resources& resources, Log& log,
                  PictureCache::Loading loading = PictureCache::Loading::Wait);
    ~SceneRenderer();

    // Draws the frame over the backend's whole output (width x height pixels) with the
    // camera's half-height.
    void Draw(Engine& engine, int width, int height);
    // The same over the backend's whole output, whatever its size.
    void Draw(Engine& engine);

    // Builds the frame without drawing it. True when it differs from the last one drawn
    // (or nothing was drawn since Invalidate); ChangedRows() then says where.
    bool Build(Engine& engine, int width, int height);
    // Draws the frame last built, all of it, and remembers it as the one drawn.
    void Submit();
    const std::vector<RowSpan>& ChangedRows() const { return changedRows_; }
    // The next frame is drawn whole, changed or not (the output lost its pixels).
    void Invalidate() { drawnValid_ = false; }
    // Sprites and texts left out of the last frame because no size of their picture was
    // loaded yet, or the text was still being rendered.
    int PendingPictures() const { return pending_; }

    // What the last Draw drew, and how many sprites it skipped because they were the hidden
    // side of a card (tests and benchmarks).
    int DrawnItems() const { return drawn_; }
    int HiddenSides() const { return hidden_; }
    const PictureCache& pictures() const { return pictures_; }
    PictureCache& pictures() { return pictures_; }
    TextCache& texts() { return texts_; }

  private:
    // A sprite's corners on screen and whether its front faces the viewer.
    struct Placed {
        PixelPoint corners[4];
        bool front = true;
        bool hidden = false;
        bool laid = false;       // laid exactly on the sprite before it, and drawn with it
        bool underLaid = false;  // the sprite after it lies exactly on it
    };
    void Place(const View& view);
    void HideCoveredSides();
    void FindOverlays();
    bool DrawOverlaid(size_t index, const View& view);
    void CollectNeeds(const View& view);
    void DrawSprite(size_t index, const DrawItem& item, const Placed& placed, const View& view);
    const BackendTexture* Picture(size_t index, PictureCache::Need need, bool* pending);
    void DrawText(const DrawItem& item, const View& view);
    void Emit(const PixelPoint corners[4], const BackendTexture* texture, const Color& color);

    DrawBackend& backend_;
    PictureCache pictures_;
    TextCache texts_;
    std::vector<DrawItem> items_;
    std::vector<Placed> placed_;  // one per item, in draw order (texts' unused)
    std::vector<PictureCache::Need> needs_, ahead_;
    std::vector<PictureCache::Need> preparedNeeds_, preparedAhead_;
    long preparedGeneration_ = -1;
    // What each drawn item's picture was looked up as last time, by its place in the order.
    struct Look {
        PictureCache::Need need;
        const BackendTexture* texture = nullptr;
        bool pending = false;
        long generation = -1;
    };
    std::vector<Look> looks_;
    std::vector<FrameQuad> frame_, drawnFrame_;  // the frame built, the frame last drawn
    bool drawnValid_ = false;
    int width_ = 0, height_ = 0;
    std::vector<RowSpan> changedRows_;
    int drawn_ = 0, hidden_ = 0, pending_ = 0;
    // Pictures laid exactly on others are drawn as one texture (TARABEL_COMPOSITE_OVERLAYS=0:
    // as two quads, as before; tests measure the difference).
    bool overlays_ = true;
};

}  // namespace platform
