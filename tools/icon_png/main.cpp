// tarabel515-icon-png: draws an SVG at a square pixel size into a PNG with its transparency,
// the way the game draws its pictures, for the desktop theme's fixed icon sizes.
//
//   tarabel515-icon-png assets/Icons/tarabel515.svg 48 build/icons/48x48/apps/tarabel515.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarabel515-icon-png SVG PIXELS OUT.png\n");
        return 2;
    }
    const int pixels = std::atoi(argv[2]);
    if (pixels < 1 || pixels > 4096) {
        std::fprintf(stderr, "icon-png: bad size %s\n", argv[2]);
        return 2;
    }
    SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = file ? IMG_LoadSizedSVG_RW(file, pixels, pixels) : nullptr;
    if (file) SDL_RWclose(file);
    if (!picture) {
        std::fprintf(stderr, "icon-png: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(picture, argv[3]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "icon-png: %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    return 0;
}
