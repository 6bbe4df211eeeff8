/*
 * Decodes an image through SDL_image into a tightly packed RGBA array, which At reads back as
 * floats from 0 to 1.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

Color RgbaImage::At(int x, int y) const {
    // Outside the image reads as transparent black. Inside, with width 2, pixel (1, 1) starts at
    // byte (1 * 2 + 1) * 4 = 12.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::optional<RgbaImage> ReadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    RgbaImage image;
    image.width = s->w;
    image.height = s->h;
    image.rgba.resize(size_t(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y) {
        // Surface rows may be padded, so pitch can exceed width * 4; copying row by row drops the
        // padding.
        std::memcpy(&image.rgba[size_t(y) * s->w * 4],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return image;
}

}  // namespace platform
