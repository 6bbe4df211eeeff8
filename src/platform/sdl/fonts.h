#pragma once
// Which font file draws which characters. Latin and Cyrillic text uses DejaVu Sans; Chinese and
// Japanese characters use Droid Sans Fallback, which has no Latin letters or digits, so a line
// mixing the two is drawn in runs, each in its own font. The files are found through fontconfig.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct _TTF_Font TTF_Font;

namespace platform {

enum class FontFamily { Sans, Cjk };

// Cjk when the UTF-8 text holds any character drawn in the CJK font (Han, kana, CJK
// punctuation, full-width forms). Malformed bytes are skipped.
FontFamily FontFamilyFor(std::string_view utf8);

// A piece of one line drawn in one font.
struct FontRun {
    FontFamily family;
    std::string text;
};

// Splits one line (no '\n') where the font changes: Chinese and Japanese characters in the CJK
// font, everything else (Latin letters, digits, Cyrillic, the ellipsis, which the CJK font
// lacks) in DejaVu Sans. Malformed bytes are dropped.
std::vector<FontRun> FontRuns(std::string_view line);

// Held while a font is opened or closed: SDL_ttf opens every font in one FreeType library,
// which takes one thread at a time there (the text cache renders on a thread of its own).
std::mutex& FontOpenMutex();

// Looks fonts up through a fontconfig configuration of its own (not the library's global
// one), released with the finder.
class FontFinder {
  public:
    FontFinder();  // loads fontconfig's configuration and font list
    ~FontFinder();
    FontFinder(const FontFinder&) = delete;
    FontFinder& operator=(const FontFinder&) = delete;

    // The file fontconfig picks for the family (bold where the family has a bold face), or
    // an empty string when it finds nothing at all.
    std::string Find(FontFamily family, bool bold) const;

  private:
    FcConfig* config_ = nullptr;
};

// Measures text as the renderer draws it: lines split at '\n', each in its FontRuns, the fonts
// found by FontFinder. A width is given for a line height and scales with it, so the menus can
// measure in world units: shrink a word to fit its button, or wrap it where a panel has room.
class TextMeasure {
  public:
    TextMeasure();  // SDL_ttf counts its users, so a measure may live beside the text cache
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // Width of the widest line of the text drawn `height` a line (0 for no text or no font).
    float Width(std::string_view utf8, float height, bool bold = false);
    // The line height, at most `height`, at which the widest line fits within `maxWidth`.
    float HeightToFit(std::string_view utf8, float height, float maxWidth, bool bold = false);
    // The characters (line breaks aside) its font has no glyph for; all of them with no font.
    std::u32string MissingGlyphs(std::string_view utf8, bool bold = false);

  private:
    TTF_Font* Font(FontFamily family, bool bold);

    FontFinder finder_;
    bool ttfReady_ = false;
    std::map<int, TTF_Font*> fonts_;  // by family and weight; null when it cannot be opened
};

}  // namespace platform
