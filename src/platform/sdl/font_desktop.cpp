/*
 * Measures text through a TextMeasure kept between calls, and saves a picture by loading it at the
 * wanted height and writing the surface out.
 */
#include "platform/sdl/font_desktop.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/fonts.h"
#include "platform/sdl/picture_workers.h"

namespace platform {

FontDesktop::FontDesktop() = default;
// Defined here because destroying measure_ needs the complete TextMeasure, which the header only
// declares.
FontDesktop::~FontDesktop() = default;

float FontDesktop::TextWidth(std::string_view utf8, float lineHeight, bool bold) {
    if (!measure_) measure_ = std::make_unique<TextMeasure>();
    return measure_->Width(utf8, lineHeight, bold);
}

bool FontDesktop::SavePictureAsPng(const std::string& pictureFile, const std::string& pngPath,
                                   int height) {
    // Runs first so that the request is recorded even when loading fails.
    RecordingDesktop::SavePictureAsPng(pictureFile, pngPath, height);
    SDL_Surface* picture = LoadPictureFile(pictureFile, height);
    if (!picture) return false;
    const bool saved = IMG_SavePNG(picture, pngPath.c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
}

}  // namespace platform
