#pragma once
// A small scene for the front-end tests: an engine over a temporary asset folder holding a
// few plain SVG pictures, so what is drawn where can be checked pixel by pixel.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace fetest {

// Writes Test/Red.svg, Test/Blue.svg and Test/White.svg (solid 100 x 100 squares).
class TempAssets {
  public:
    TempAssets();
    ~TempAssets();
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
};

struct TestEngine {
    explicit TestEngine(int width = 1280, int height = 720);
    TempAssets assets;
    platform::RecordingAudio audio;
    std::unique_ptr<platform::Engine> engine;
};

// A sprite node under the engine root at a world position, `size` world units square.
platform::Node& AddSquare(platform::Engine& engine, const std::string& picture, platform::Vec3 at,
                          float size);

// True when the colour is close to the given 0..255 values.
bool Near(const platform::Color& c, int r, int g, int b, int tolerance = 12);

}  // namespace fetest
