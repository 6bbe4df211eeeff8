#pragma once
// What the scene renderer draws through: textures made from loaded pictures and rendered
// text, and textured, tinted quads in output pixels. Two backends implement it: SDL's
// renderer (a window with a graphics card) and our own software rasteriser (screenshots,
// headless runs, windows without acceleration), which is far faster than SDL's software
// triangles.
#include <atomic>
#include <cstdint>
#include <memory>

struct SDL_Surface;

namespace platform {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct PixelPoint {
    float x = 0, y = 0;  // output pixels, y down
};

class BackendTexture {
  public:
    BackendTexture() : serial(NextSerial()) {}
    virtual ~BackendTexture() = default;
    int width = 0, height = 0;
    // Unique for the run: a frame that draws the same serials in the same places looks the
    // same, even when a freed texture's address was reused.
    const uint64_t serial;

  private:
    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};

class DrawBackend {
  public:
    virtual ~DrawBackend() = default;
    // A texture of the surface's pixels (straight alpha, any format); null on failure. The
    // surface stays the caller's.
    virtual std::unique_ptr<BackendTexture> MakeTexture(SDL_Surface* surface) = 0;
    // A texture of `over` laid on `under` (source-over) where the backend can make one and the
    // two are the same size; null otherwise. A card's gloss so becomes part of its face, and
    // the card one quad to draw instead of two.
    virtual std::unique_ptr<BackendTexture> MakeOverlaid(const BackendTexture& /*under*/,
                                                         const BackendTexture& /*over*/) {
        return nullptr;
    }
    // Starts a frame: clears the output to black and says its size in pixels.
    virtual void Begin(int& width, int& height) = 0;
    // A quad whose corners carry the texture's top-left, top-right, bottom-right and
    // bottom-left; any winding. No texture: a plain quad in the colour. The colour tints the
    // texture and its alpha is the opacity.
    virtual void Quad(const PixelPoint corners[4], const BackendTexture* texture, Rgba8 color) = 0;
    // Finishes the frame (a software backend rasterises here).
    virtual void End() = 0;
    // True when MakeTexture may be called from any thread (textures in plain memory), so
    // pictures can be turned into textures where they were rasterised.
    virtual bool MakesTexturesOnAnyThread() const { return false; }
};

}  // namespace platform
