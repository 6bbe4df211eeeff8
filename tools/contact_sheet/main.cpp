// tarabel515-contact-sheet: renders pictures (files, folders or glob patterns) at one pixel
// height into one PNG grid on felt, for judging the art at phone size.
//
//   tarabel515-contact-sheet --height 120 --out /tmp/spanish.png assets/CardSprites/SpanishDeck
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sheet.h"

namespace {

void Usage() {
  std::puts(
      "usage: tarabel515-contact-sheet [--height PX] [--columns N] [--gap PX (negative overlaps)]\n"
      "                                [--background green|blue|red|RRGGBB] [--out FILE]\n"
      "                                PICTURE|FOLDER|'GLOB'...");
}

// Names are tried first; other text is read as hexadecimal with an optional leading '#', so
// "#1F6B3A" and "1F6B3A" both give 0x1F6B3A. On failure out keeps its old value.
bool ParseColour(const std::string& text, std::uint32_t& out) {
  if (text == "green") out = 0x1F6B3A;
  else if (text == "blue") out = 0x1D4E7A;
  else if (text == "red") out = 0x7A1F2A;
  else if (text == "cream") out = 0xFBF6E9;
  else {
    char* end = nullptr;
    const auto value = std::strtoul(text.c_str() + (text[0] == '#' ? 1 : 0), &end, 16);
    // strtoul stops at the first character it can't use. For "12G" that is the G, not the end of
    // the text, so the colour is refused.
    if (!end || *end != '\0') return false;
    out = static_cast<std::uint32_t>(value);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  contact_sheet::Options options;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that comes last without its value fails its own branch and falls through to the
    // "--" branch, which prints the usage and returns 2. That branch must therefore stay below the
    // known options.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg == "--height" && hasValue) {
      options.height = std::atoi(argv[++i]);
    } else if (arg == "--columns" && hasValue) {
      options.columns = std::atoi(argv[++i]);
    } else if (arg == "--gap" && hasValue) {
      options.gap = std::atoi(argv[++i]);
    } else if (arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else if (arg == "--background" && hasValue) {
      if (!ParseColour(argv[++i], options.background)) {
        std::fprintf(stderr, "contact-sheet: bad colour %s\n", argv[i]);
        return 2;
      }
    } else if (arg.rfind("--", 0) == 0) {
      Usage();
      return 2;
    } else {
      inputs.push_back(arg);
    }
  }
  // atoi gives 0 for text that is not a number, so "--height abc" is caught here. A column count
  // of 0 is let through, because RenderSheet replaces it with its default.
  if (inputs.empty() || options.height <= 0) {
    Usage();
    return 2;
  }

  // No window is needed: SVGs are rasterised into plain surfaces.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "contact-sheet: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  const auto pictures = contact_sheet::CollectPictures(inputs);
  const int failed = contact_sheet::RenderSheet(pictures, options);
  IMG_Quit();
  SDL_Quit();
  // A negative result means no sheet was written. Past this line failed is 0 or more, so the
  // subtraction below can't wrap: 5 pictures with 2 failures print 3.
  if (failed < 0) return 1;
  std::printf("%s: %zu pictures%s\n", options.out.c_str(), pictures.size() - failed,
              failed ? " (some failed to load)" : "");
  // A sheet that lacks some pictures is still written, but the exit status is 1 so that a script
  // notices.
  return failed ? 1 : 0;
}
