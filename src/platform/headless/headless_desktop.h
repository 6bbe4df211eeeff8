#pragma once
// The headless desktop: text measured with the fonts the window draws with (so a test can
// check that a word fits its button) and pictures really written; links, clipboard and
// cursor only recorded, for tests to read.
#include "platform/sdl/font_desktop.h"

namespace platform {

class HeadlessDesktop : public FontDesktop {};

}  // namespace platform
