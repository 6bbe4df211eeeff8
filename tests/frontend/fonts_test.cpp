// Font choice by the characters of a string, and fontconfig finding both families.
#include "platform/sdl/fonts.h"

#include <gtest/gtest.h>

using platform::FontFamily;
using platform::FontFamilyFor;

TEST(Fonts, LatinAndCyrillicUseSansCjkUsesTheFallback) {
    struct Case {
        const char* text;
        FontFamily want;
    } cases[] = {
        {"", FontFamily::Sans},
        {"Ganaste 3 partidas", FontFamily::Sans},
        {"Ça a été déjà vu, Größe", FontFamily::Sans},
        {"Победа", FontFamily::Sans},
        {"胜利", FontFamily::Cjk},
        {"カードを引く", FontFamily::Cjk},
        {"ひらがな", FontFamily::Cjk},
        {"Score: 10点", FontFamily::Cjk},  // one CJK character decides
        {"ＡＢＣ", FontFamily::Cjk},       // full-width forms
        {"\xE8\x83", FontFamily::Sans},    // cut-off sequence: no crash, no CJK
        {"\x80\xFF abc", FontFamily::Sans},
    };
    for (const Case& c : cases) EXPECT_EQ(FontFamilyFor(c.text), c.want) << c.text;
}

TEST(Fonts, FontconfigFindsBothFamilies) {
    const platform::FontFinder fonts;
    EXPECT_NE(fonts.Find(FontFamily::Sans, false).find("DejaVuSans"), std::string::npos);
    EXPECT_NE(fonts.Find(FontFamily::Sans, true).find("Bold"), std::string::npos);
    EXPECT_NE(fonts.Find(FontFamily::Cjk, false).find("DroidSansFallback"), std::string::npos);
}
