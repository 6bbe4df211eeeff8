/*
 * Measures text without a window by creating a font measurer on the first request and keeping it
 * for later ones.
 */
#include "platform/headless/headless_desktop.h"

#include "platform/sdl/fonts.h"

namespace platform {

HeadlessDesktop::HeadlessDesktop() = default;
HeadlessDesktop::~HeadlessDesktop() = default;

float HeadlessDesktop::TextWidth(std::string_view utf8, float lineHeight, bool bold) {
    if (!measure_) measure_ = std::make_unique<TextMeasure>();
    return measure_->Width(utf8, lineHeight, bold);
}

}  // namespace platform
