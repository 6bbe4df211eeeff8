// Renders the menus as a player walks through them, and a local game played by keyboard, in
// the nine languages, on a phone (1280x720) and a tablet (1024x768) screen, into PNG files for a
// contact sheet (scripts/menu-sheet lays them out):
//
//   tarabel515-menu-shots --out DIR [--languages es,en,...] [--sizes 1280x720,1024x768]
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "journey.h"

namespace {

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "contact-sheets/menus", languages = "es,en,pt,fr,it,de,ru,zh,ja",
                sizes = "1280x720,1024x768";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--out") {
            out = argv[i + 1];
        } else if (arg == "--languages") {
            languages = argv[i + 1];
        } else if (arg == "--sizes") {
            sizes = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--out DIR] [--languages a,b] [--sizes WxH,...]\n",
                         argv[0]);
            return 2;
        }
    }
    std::filesystem::create_directories(out);
    int failures = 0;
    for (const std::string& size : Split(sizes)) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
            std::fprintf(stderr, "bad size %s\n", size.c_str());
            return 2;
        }
        for (const std::string& language : Split(languages)) {
            shots::Journey journey(w, h, language, out);
            journey.Walk();
            failures += journey.failures();
        }
    }
    std::printf("menu shots in %s%s\n", out.c_str(), failures ? " (with failures)" : "");
    return failures ? 1 : 0;
}
