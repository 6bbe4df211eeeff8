/*
 * Builds the scene the front-end tests draw and measures the colours that come out. A temporary
 * folder of one-colour SVG squares is written first, then an engine is made that takes its
 * pictures from it. Squares are added as sprite nodes under the root. The folder is deleted with
 * its owner, so the engine must not outlive it.
 */
#include "test_scene.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace fetest {
namespace {

void WriteSquare(const std::filesystem::path& file, const char* colour) {
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
           "viewBox=\"0 0 100 100\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\""
        << colour << "\"/></svg>\n";
}

}  // namespace

TempAssets::TempAssets() {
    // mkdtemp replaces the X's in place, so it needs a writable string of our own.
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarabel-fe-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    std::filesystem::create_directories(std::filesystem::path(dir_) / "Test");
    WriteSquare(std::filesystem::path(dir_) / "Test/Red.svg", "#FF0000");
    WriteSquare(std::filesystem::path(dir_) / "Test/Blue.svg", "#0000FF");
    WriteSquare(std::filesystem::path(dir_) / "Test/White.svg", "#FFFFFF");
}

TempAssets::~TempAssets() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

TestEngine::TestEngine(int width, int height) {
    platform::EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    config.seed = 7;
    config.assetDir = assets.dir();
    engine = std::make_unique<platform::Engine>(config, audio);
    engine->camera.screenWidth = width;
    engine->camera.screenHeight = height;
}

platform::Node& AddSquare(platform::Engine& engine, const std::string& picture, platform::Vec3 at,
                          float size) {
    platform::Node& n = engine.root().AddChild(picture);
    platform::Sprite s;
    s.picture = picture;
    s.size = {size, size, 0};
    n.sprite = s;
    n.localPosition = at;
    return n;
}

bool Near(const platform::Color& c, int r, int g, int b, int tolerance) {
    auto close = [&](float v, int want) {
        // Channels are scaled to 0..255 and rounded before comparing: 0.5 becomes 128. Alpha is
        // not compared.
        return std::abs(std::lround(v * 255) - want) <= tolerance;
    };
    return close(c.r, r) && close(c.g, g) && close(c.b, b);
}

}  // namespace fetest
