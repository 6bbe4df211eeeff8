// Contact sheet: many pictures rendered at one height into a single PNG grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace contact_sheet {

struct Options {
  int height = 120;        // pixel height each picture is rendered at
  int columns = 0;         // 0: choose from the number of pictures
  int gap = 12;            // pixels between cells and around the grid
  std::uint32_t background = 0x1F6B3A;  // felt green, as on the table
  std::string out = "contact-sheet.png";
};

// Expands files, folders (their .svg and .png files, sorted) and glob patterns.
std::vector<std::string> CollectPictures(const std::vector<std::string>& inputs);

// Loads one picture the way the game does: SVGs rasterised at `height` pixels tall
// keeping their aspect, bitmaps scaled to that height. Null on failure.
SDL_Surface* LoadAtHeight(const std::string& path, int height);

// Lays the pictures out in a grid on the background and writes the PNG.
// Returns the number of pictures that failed to load, or -1 if nothing could be written.
int RenderSheet(const std::vector<std::string>& pictures, const Options& options);

}  // namespace contact_sheet
