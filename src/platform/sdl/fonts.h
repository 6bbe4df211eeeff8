#pragma once
// Which font file draws a string. Latin and Cyrillic text uses DejaVu Sans; a string with any
// Chinese or Japanese character uses Droid Sans Fallback, which also has the Latin letters
// mixed into such strings. The files are found through fontconfig.
#include <string>
#include <string_view>

typedef struct _FcConfig FcConfig;

namespace platform {

enum class FontFamily { Sans, Cjk };

// Decodes the UTF-8 text and looks for characters only the CJK font has (Han, kana, CJK
// punctuation, full-width forms). Malformed bytes are skipped.
FontFamily FontFamilyFor(std::string_view utf8);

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

}  // namespace platform
