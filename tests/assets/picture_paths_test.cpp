// The shipped pictures: every resource path the game asks for has a file that SDL2_image
// reads, and the card pictures keep the shape the table relies on.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "picture_paths.h"

namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The suits of each deck style, in the order that fixes the card ids.
struct Style {
  const char* name;
  std::array<const char*, 4> suits;
};
constexpr std::array<Style, 3> kStyles = {{
    {"SpanishDeck", {"Bastos", "Espadas", "Copas", "Oros"}},
    {"LegacyDeck", {"Bastos", "Espadas", "Copas", "Oros"}},
    {"EnglishDeck", {"Diamonds", "Clubs", "Hearts", "Spades"}},
}};

std::string FacePath(const Style& style, const char* suit, int rank) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "CardSprites/%s/%s%02d", style.name, suit, rank);
  return buf;
}

// The file behind a resource path, as the game resolves it: the SVG first, then a PNG.
std::string FileFor(const std::string& resource) {
  for (const char* ext : {".svg", ".png"}) {
    const fs::path p = fs::path(ASSET_DIR) / (resource + ext);
    if (fs::exists(p)) return p.string();
  }
  return {};
}

// Loads a picture the way the game does: an SVG rasterised `height` pixels tall.
Surface Load(const std::string& file, int height) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return Surface(nullptr, SDL_FreeSurface);
  SDL_Surface* s = fs::path(file).extension() == ".svg" ? IMG_LoadSizedSVG_RW(rw, 0, height)
                                                        : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!s) return Surface(nullptr, SDL_FreeSurface);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return Surface(rgba, SDL_FreeSurface);
}

SDL_Color Pixel(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Share of pixels that are not fully transparent: a blank or broken drawing has none.
double Coverage(const SDL_Surface* s) {
  long opaque = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) opaque += Pixel(s, x, y).a > 0;
  return double(opaque) / (double(s->w) * s->h);
}

class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
  static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(Pictures, EveryCardFaceLoadsWithTheCardShape) {
  for (const auto& style : kStyles) {
    for (const char* suit : style.suits) {
      for (int rank = 1; rank <= 10; ++rank) {
        const std::string resource = FacePath(style, suit, rank);
        const std::string file = FileFor(resource);
        ASSERT_FALSE(file.empty()) << resource << " has no picture";
        const Surface face = Load(file, 400);
        ASSERT_TRUE(face) << resource << ": " << IMG_GetError();
        // 2.6 by 4 world units: 260 pixels wide when 400 tall.
        EXPECT_EQ(face->w, 260) << resource;
        EXPECT_EQ(face->h, 400) << resource;
        // Rounded corners are see-through; the card stock is solid.
        EXPECT_EQ(Pixel(face.get(), 0, 0).a, 0) << resource;
        EXPECT_EQ(Pixel(face.get(), 259, 399).a, 0) << resource;
        EXPECT_EQ(Pixel(face.get(), 130, 200).a, 255) << resource;
        EXPECT_GT(Coverage(face.get()), 0.97) << resource;
      }
    }
  }
}

TEST_F(Pictures, FacesOfTheThreeStylesDiffer) {
  // The style switch must be a visible change: the same card differs between styles.
  const Surface spanish = Load(FileFor("CardSprites/SpanishDeck/Oros07"), 200);
  const Surface legacy = Load(FileFor("CardSprites/LegacyDeck/Oros07"), 200);
  ASSERT_TRUE(spanish && legacy);
  long differing = 0;
  for (int y = 0; y < spanish->h; ++y)
    for (int x = 0; x < spanish->w; ++x) {
      const SDL_Color a = Pixel(spanish.get(), x, y), b = Pixel(legacy.get(), x, y);
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
  EXPECT_GT(double(differing) / (spanish->w * spanish->h), 0.1);
}

// Each baize's back and the felt colour it must stand out from.
struct BackOnBaize {
  const char* back;
  SDL_Color baize;
};
constexpr std::array<BackOnBaize, 3> kBacks = {{
    {"CardSprites/CardBackStyle/CardBack", {0x1F, 0x6B, 0x3A, 255}},
    {"CardSprites/CardBackStyle/CardBackAmber", {0x1D, 0x4E, 0x7A, 255}},
    {"CardSprites/CardBackStyle/CardBackTeal", {0x7A, 0x1F, 0x2A, 255}},
}};

int Distance(SDL_Color a, SDL_Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(Pictures, EveryBackLooksTheSameTurnedHalfARound) {
  for (const BackOnBaize& c : kBacks) {
    const Surface back = Load(FileFor(c.back), 400);
    ASSERT_TRUE(back) << c.back << ": " << IMG_GetError();
    EXPECT_EQ(back->w, 260);
    long different = 0;
    for (int y = 0; y < back->h; ++y)
      for (int x = 0; x < back->w; ++x) {
        const SDL_Color a = Pixel(back.get(), x, y);
        const SDL_Color b = Pixel(back.get(), back->w - 1 - x, back->h - 1 - y);
        different += Distance(a, b) + std::abs(a.a - b.a) > 100;
      }
    // Anti-aliasing of thin lines differs slightly between the two turns; a real
    // asymmetry (a letter, a one-sided highlight) changes thousands of pixels by far more.
    EXPECT_LT(different, back->w * back->h / 1000) << c.back;
  }
}

// A back lying on its own baize must not melt into it: most of its pattern field is far
// from the felt's colour.
TEST_F(Pictures, EveryBackStandsOutOnItsBaize) {
  for (const BackOnBaize& c : kBacks) {
    const Surface back = Load(FileFor(c.back), 400);
    ASSERT_TRUE(back) << c.back;
    long near = 0, field = 0;
    for (int y = 30; y < back->h - 30; ++y)
      for (int x = 30; x < back->w - 30; ++x) {
        ++field;
        near += Distance(Pixel(back.get(), x, y), c.baize) < 120;
      }
    EXPECT_LT(double(near) / double(field), 0.05) << c.back;
  }
}

// Columns of the band y0..y1 (x0..x1) holding a pixel that `ink` accepts.
template <typename Ink>
std::vector<bool> InkColumns(const SDL_Surface* s, int x0, int x1, int y0, int y1, Ink ink) {
  std::vector<bool> cols;
  for (int x = x0; x < x1; ++x) {
    bool any = false;
    for (int y = y0; y < y1 && !any; ++y) any = ink(Pixel(s, x, y));
    cols.push_back(any);
  }
  return cols;
}

// Runs of inked columns: one per digit when the digits stand apart.
int Runs(const std::vector<bool>& cols) {
  int runs = 0;
  for (size_t i = 0; i < cols.size(); ++i) runs += cols[i] && (i == 0 || !cols[i - 1]);
  return runs;
}

// The "10" of the Spanish styles sits inside the frame line with a clear gap between its
// digits. The plain deck's digits are ink on the cream stock; the engraved deck's are light
// on a dark cartouche that lies inside its printed frame.
TEST_F(Pictures, TheTenIndexKeepsOffTheFrameWithItsDigitsApart) {
  const SDL_Color stock{0xFB, 0xF6, 0xE9, 255};
  for (const char* suit : {"Oros", "Copas", "Espadas", "Bastos"}) {
    const Surface plain = Load(FileFor(std::string("CardSprites/SpanishDeck/") + suit + "10"), 400);
    ASSERT_TRUE(plain) << suit;
    auto plainInk = [&](SDL_Color p) { return Distance(p, stock) > 200; };
    // Just inside the frame line (x 9.5-14.5) nothing of the index is drawn...
    const std::vector<bool> edge = InkColumns(plain.get(), 16, 19, 26, 78, plainInk);
    EXPECT_EQ(Runs(edge), 0) << suit << ": the 10 touches the frame line";
    // ...and the 1 and the 0 are two shapes with clear felt between them.
    EXPECT_EQ(Runs(InkColumns(plain.get(), 16, 86, 26, 78, plainInk)), 2) << suit;

    const Surface engraved = Load(FileFor(std::string("CardSprites/LegacyDeck/") + suit + "10"), 400);
    ASSERT_TRUE(engraved) << suit;
    auto light = [](SDL_Color p) { return p.r + p.g + p.b > 3 * 185; };
    EXPECT_EQ(Runs(InkColumns(engraved.get(), 27, 78, 24, 74, light)), 2) << suit;
  }
}

// Turned upside down a bare 6 is a 9: a bar under the digit, as printed decks have, tells
// them apart. The 6 and the 9 carry it in the top-left index; no other rank does.
struct BarBand {
  const char* style;
  int x0, x1, y0, y1;  // a band across the bar's middle
  bool light;          // the engraved deck prints it light on its dark cartouche
};

TEST_F(Pictures, OnlyTheSixAndTheNineCarryABarUnderTheIndex) {
  const SDL_Color stock{0xFB, 0xF6, 0xE9, 255};
  const BarBand bands[] = {{"SpanishDeck", 22, 46, 92, 95, false},
                           {"LegacyDeck", 24, 44, 85, 87, true}};
  for (const BarBand& band : bands) {
    for (const char* suit : {"Oros", "Copas", "Espadas", "Bastos"}) {
      for (int rank : {5, 6, 7, 8, 9}) {
        char resource[96];
        std::snprintf(resource, sizeof resource, "CardSprites/%s/%s%02d", band.style, suit, rank);
        const Surface face = Load(FileFor(resource), 400);
        ASSERT_TRUE(face) << resource;
        long inked = 0, all = 0;
        for (int y = band.y0; y <= band.y1; ++y)
          for (int x = band.x0; x <= band.x1; ++x) {
            const SDL_Color p = Pixel(face.get(), x, y);
            ++all;
            inked += band.light ? p.r + p.g + p.b > 3 * 185 : Distance(p, stock) > 200;
          }
        const bool bar = double(inked) / double(all) > 0.9;
        EXPECT_EQ(bar, rank == 6 || rank == 9) << resource;
      }
    }
  }
}


TEST_F(Pictures, EveryNamedPictureLoadsAndDrawsSomething) {
  for (std::string_view name : kNamedPictures) {
    const std::string resource(name);
    const std::string file = FileFor(resource);
    ASSERT_FALSE(file.empty()) << resource << " has no picture";
    const Surface s = Load(file, 128);
    ASSERT_TRUE(s) << resource << ": " << IMG_GetError();
    EXPECT_GT(s->w, 0) << resource;
    EXPECT_GT(Coverage(s.get()), 0.02) << resource << " is blank";
  }
}

TEST_F(Pictures, FlagsLoadForCountryCodesAndTheDefault) {
  // "onu" stands in until the other player's country is known.
  for (const char* code : {"onu", "mx", "es", "us", "ar", "br", "fr", "de", "jp", "cn"}) {
    const std::string resource = std::string("WorldFlags/flag-") + code;
    const std::string file = FileFor(resource);
    ASSERT_FALSE(file.empty()) << resource;
    const Surface s = Load(file, 11);
    ASSERT_TRUE(s) << resource << ": " << IMG_GetError();
    EXPECT_EQ(s->h, 11) << resource;
  }
  int flags = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(ASSET_DIR) / "WorldFlags")) {
    ASSERT_TRUE(Load(entry.path().string(), 11)) << entry.path();
    ++flags;
  }
  EXPECT_GT(flags, 200);  // every country code, not a sample
}

}  // namespace
