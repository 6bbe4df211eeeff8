/*
 * Decodes UTF-8 text, splits it into runs by font, finds each font's file through fontconfig and
 * measures the runs with SDL_ttf. The same decoder serves the splitting and the glyph check, so
 * both treat malformed bytes alike. TextMeasure cuts text into lines, asks FontRuns for the pieces
 * and gets each piece's font from a cache that opens it on first need. Opening and closing fonts
 * takes the process-wide mutex.
 */
#include "platform/sdl/fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||  // CJK radicals
           (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
           (c >= 0x3100 && c <= 0x31FF) ||  // bopomofo, kana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // Han extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // Han
           (c >= 0xF900 && c <= 0xFAFF) ||  // Han compatibility
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width and half-width forms
           (c >= 0x20000 && c <= 0x2FFFF);  // Han supplementary planes
}

// Calls fn with each character of the UTF-8 text. Malformed bytes are skipped; a sequence cut
// off at the end is dropped.
template <typename Fn>
void ForEachCodePoint(std::string_view s, Fn fn) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3;
        } else {
            ++i;  // a stray continuation byte
            continue;
        }
        // The sequence's last byte sits at i + extra and must lie inside the text: a three-byte
        // lead at index 4 of a 6-byte text would need index 6, so the walk ends.
        if (i + extra >= s.size()) break;
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six low bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            // Skips the lead byte alone, so what follows is decoded afresh: E4 before "ab" loses
            // only the E4.
            ++i;
            continue;
        }
        fn(c);
        i += extra + 1;
    }
}

// The reverse of the decoding above: 0x4E2D becomes E4 B8 AD again. Runs are rebuilt this way from
// decoded characters, which keeps skipped bytes out of them.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The text cache opens its fonts at this size and scales the rendered line to its height.
constexpr int kPointSize = 100;

}  // namespace

FontFamily FontFamilyFor(std::string_view s) {
    FontFamily family = FontFamily::Sans;
    ForEachCodePoint(s, [&](uint32_t c) {
        // One such character decides for the whole text; later Latin letters do not turn it back.
        if (IsCjk(c)) family = FontFamily::Cjk;
    });
    return family;
}

std::vector<FontRun> FontRuns(std::string_view line) {
    std::vector<FontRun> runs;
    ForEachCodePoint(line, [&](uint32_t c) {
        const FontFamily family = IsCjk(c) ? FontFamily::Cjk : FontFamily::Sans;
        // Opens a run only when the family changes: two letters, a Han character and a digit make
        // three runs.
        if (runs.empty() || runs.back().family != family) runs.push_back({family, {}});
        AppendUtf8(runs.back().text, c);
    });
    return runs;
}

std::mutex& FontOpenMutex() {
    static std::mutex mutex;
    return mutex;
}

FontFinder::FontFinder() : config_(FcInitLoadConfigAndFonts()) {}

FontFinder::~FontFinder() {
    if (config_) FcConfigDestroy(config_);
}

std::string FontFinder::Find(FontFamily family, bool bold) const {
    if (!config_) return {};
    const char* name = family == FontFamily::Cjk ? "Droid Sans Fallback" : "DejaVu Sans";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) return {};
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    if (family == FontFamily::Cjk) {
        // Without a language fontconfig may prefer a Latin face for the generic match.
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    }
    // The configuration's rules and then the defaults must fill in the pattern before FcFontMatch
    // compares it with the fonts.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The file name belongs to the match, so it is copied before the match is destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

TextMeasure::TextMeasure() : ttfReady_(TTF_Init() == 0) {}

// Fonts are closed before TTF_Quit, which is called only to pair with a TTF_Init that succeeded.
TextMeasure::~TextMeasure() {
    std::lock_guard<std::mutex> lock(FontOpenMutex());
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextMeasure::Font(FontFamily family, bool bold) {
    // Gives each family and weight its own key: Sans takes 0 and 1, Cjk 2 and 3, the odd ones
    // bold.
    const int key = int(family) * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    const std::string file = ttfReady_ ? finder_.Find(family, bold) : std::string();
    if (!file.empty()) {
        std::lock_guard<std::mutex> lock(FontOpenMutex());
        font = TTF_OpenFont(file.c_str(), kPointSize);
    }
    if (font) {
        // As the text cache does: a family without a bold face is drawn bold.
        if (bold && file == finder_.Find(family, false)) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A null is stored too, so a font that could not be opened is not looked up again at every
    // call.
    fonts_[key] = font;
    return font;
}

float TextMeasure::Width(std::string_view utf8, float height, bool bold) {
    // In units of the line height: each font is drawn at the size that makes its line that tall.
    float widest = 0;
    size_t start = 0;
    // The <= lets an empty last line through; find's npos is clamped to the size, so start then
    // passes the size and the loop ends.
    while (start <= utf8.size()) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        float width = 0;
        for (const FontRun& run : FontRuns(utf8.substr(start, end - start))) {
            TTF_Font* font = Font(run.family, bold);
            int w = 0, h = 0;
            if (font && TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) {
                // Dividing by the line skip removes the opening size: a run 250 wide with a skip
                // of 125 counts as 2 line heights, or 1 unit at height 0.5. A run that has no font
                // adds nothing.
                width += float(w) / float(std::max(1, TTF_FontLineSkip(font)));
            }
        }
        widest = std::max(widest, width);
        start = end + 1;
    }
    return widest * height;
}

float TextMeasure::HeightToFit(std::string_view utf8, float height, float maxWidth, bool bold) {
    const float width = Width(utf8, height, bold);
    // Width grows in proportion to height, so one division is enough: 8 wide at height 2 with room
    // for 4 gives height 1. Text that already fits keeps its height.
    return width > maxWidth && width > 0 ? height * maxWidth / width : height;
}

std::u32string TextMeasure::MissingGlyphs(std::string_view utf8, bool bold) {
    std::u32string missing;
    size_t start = 0;
    while (start <= utf8.size()) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        for (const FontRun& run : FontRuns(utf8.substr(start, end - start))) {
            TTF_Font* font = Font(run.family, bold);
            ForEachCodePoint(run.text, [&](uint32_t c) {
                // Characters are listed in text order, and a repeated one appears each time.
                if (!font || !TTF_GlyphIsProvided32(font, c)) missing.push_back(char32_t(c));
            });
        }
        start = end + 1;
    }
    return missing;
}

}  // namespace platform
