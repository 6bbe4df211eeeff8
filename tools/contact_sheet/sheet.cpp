/*
 * Turns the inputs into a flat list of picture paths, then draws those pictures at one height into
 * a grid and saves it as a PNG. CollectPictures keeps the order of the inputs, and that order
 * becomes the reading order of the grid. RenderSheet loads every picture before it sizes anything,
 * since the widest one sets the cell width. It owns the loaded surfaces and frees each as soon as
 * it is drawn. A picture that can't be loaded is reported and counted, and the rest close up
 * without a hole.
 */
#include "sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <glob.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace contact_sheet {
namespace fs = std::filesystem;

namespace {

// The comparison is case-sensitive, so "a.PNG" is passed over.
bool IsPicture(const fs::path& p) {
  const auto ext = p.extension().string();
  return ext == ".svg" || ext == ".png";
}

// Directory iteration has no set order, so the names are sorted to give the same sheet each time.
// Only this folder's entries are sorted, not what out already holds, and subfolders are not
// entered.
void AddFolder(const fs::path& dir, std::vector<std::string>& out) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file() && IsPicture(entry.path())) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
}

bool IsSvg(const std::string& path) { return fs::path(path).extension() == ".svg"; }

}  // namespace

std::vector<std::string> CollectPictures(const std::vector<std::string>& inputs) {
  std::vector<std::string> out;
  for (const auto& input : inputs) {
    std::error_code ec;
    // The error_code overloads return false for a path that doesn't exist instead of throwing,
    // which lets a pattern fall through to glob.
    if (fs::is_directory(input, ec)) {
      AddFolder(input, out);
    } else if (fs::is_regular_file(input, ec)) {
      // A file named outright is taken whatever its extension; only folders and patterns are
      // filtered.
      out.push_back(input);
    } else {
      // A quoted pattern reaches us unexpanded; expand it ourselves.
      glob_t g{};
      if (glob(input.c_str(), 0, nullptr, &g) == 0) {
        for (size_t i = 0; i < g.gl_pathc; ++i) {
          if (IsPicture(g.gl_pathv[i])) out.emplace_back(g.gl_pathv[i]);
        }
      } else {
        std::fprintf(stderr, "contact-sheet: nothing matches %s\n", input.c_str());
      }
      globfree(&g);
    }
  }
  return out;
}

// Returns a new RGBA surface that the caller must free, or null if the file can't be opened,
// decoded or converted.
SDL_Surface* LoadAtHeight(const std::string& path, int height) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return nullptr;
  // Width 0 lets SDL_image derive the width from the height and the drawing's proportions. The 0
  // passed to IMG_Load_RW leaves the stream open, so it is closed below in both cases.
  SDL_Surface* loaded = IsSvg(path) ? IMG_LoadSizedSVG_RW(rw, 0, height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba || rgba->h == height) return rgba;
  // Bitmaps (the flags) are tiny: scale them up with hard pixels, as a sprite would.
  const int width = std::max(1, static_cast<int>(std::lround(double(rgba->w) * height / rgba->h)));
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // Without blending, the alpha values are copied as they are; blending onto the empty surface
  // would alter them.
  SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(rgba, nullptr, scaled, nullptr);
  SDL_FreeSurface(rgba);
  return scaled;
}

int RenderSheet(const std::vector<std::string>& pictures, const Options& options) {
  std::vector<SDL_Surface*> cells;
  int failed = 0;
  int cellWidth = 1;
  for (const auto& path : pictures) {
    SDL_Surface* s = LoadAtHeight(path, options.height);
    if (!s) {
      std::fprintf(stderr, "contact-sheet: cannot load %s: %s\n", path.c_str(), IMG_GetError());
      ++failed;
      continue;
    }
    cellWidth = std::max(cellWidth, s->w);
    cells.push_back(s);
  }
  if (cells.empty()) return -1;

  const int n = static_cast<int>(cells.size());
  int columns = options.columns;
  if (columns <= 0) columns = 10;
  columns = std::min(columns, n);
  // Rounds up, so 23 pictures in 10 columns give 32 / 10 = 3 rows.
  const int rows = (n + columns - 1) / columns;
  // A negative gap overlaps the pictures left to right, like a hand of cards.
  const int g = options.gap;
  const int margin = std::max(g, 12);
  // The last column has no gap after it, hence the final "- g". With gap -40, cells 80 wide and 5
  // columns, the margin is 12 and the width 24 + 5 * 40 + 40 = 264: the last cell starts at 172,
  // ends at 252 and leaves its 12. Rows treat a negative gap as 0, so they never overlap.
  const int width = 2 * margin + columns * (cellWidth + g) - g;
  const int height = 2 * margin + rows * (options.height + std::max(g, 0)) - std::max(g, 0);

  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return -1;
  const auto bg = options.background;
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, (bg >> 16) & 0xFF, (bg >> 8) & 0xFF, bg & 0xFF, 0xFF));
  for (int i = 0; i < n; ++i) {
    // A picture narrower than the cell is centred in it: 60 wide in a cell of 100 starts 20
    // further right.
    SDL_Rect at{margin + (i % columns) * (cellWidth + g) + (cellWidth - cells[i]->w) / 2,
                margin + (i / columns) * (options.height + std::max(g, 0)), cells[i]->w, cells[i]->h};
    // Blending lets the felt, and with a negative gap the picture to the left, show through
    // transparent corners. Later pictures lie on top.
    SDL_SetSurfaceBlendMode(cells[i], SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(cells[i], nullptr, sheet, &at);
    SDL_FreeSurface(cells[i]);
  }
  const int saved = IMG_SavePNG(sheet, options.out.c_str());
  SDL_FreeSurface(sheet);
  if (saved != 0) {
    std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", options.out.c_str(), IMG_GetError());
    return -1;
  }
  return failed;
}

}  // namespace contact_sheet
