// Font choice by the characters of a string, fontconfig finding both families, and measuring
// text as it is drawn.
#include "platform/sdl/fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/soft_backend.h"
#include "platform/sdl/text_cache.h"
#include "settings/language_manager.h"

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

TEST(Fonts, AMixedLineIsSplitIntoRunsOfOneFontEach) {
    using Runs = std::vector<std::pair<FontFamily, std::string>>;
    struct Case {
        const char* line;
        Runs want;
    } cases[] = {
        {"", {}},
        {"Wi-Fi…", {{FontFamily::Sans, "Wi-Fi…"}}},
        {"确定", {{FontFamily::Cjk, "确定"}}},
        {"Tarabel 515について", {{FontFamily::Sans, "Tarabel 515"}, {FontFamily::Cjk, "について"}}},
        {"在线 Wi-Fi！",
         {{FontFamily::Cjk, "在线"}, {FontFamily::Sans, " Wi-Fi"}, {FontFamily::Cjk, "！"}}},
        {"9枚", {{FontFamily::Sans, "9"}, {FontFamily::Cjk, "枚"}}},
        {"ok\xE8\x83", {{FontFamily::Sans, "ok"}}},  // a cut-off sequence is dropped
    };
    for (const Case& c : cases) {
        Runs got;
        for (const platform::FontRun& run : platform::FontRuns(c.line)) {
            got.emplace_back(run.family, run.text);
        }
        EXPECT_EQ(got, c.want) << c.line;
    }
}

TEST(Fonts, FontconfigFindsBothFamilies) {
    const platform::FontFinder fonts;
    EXPECT_NE(fonts.Find(FontFamily::Sans, false).find("DejaVuSans"), std::string::npos);
    EXPECT_NE(fonts.Find(FontFamily::Sans, true).find("Bold"), std::string::npos);
    EXPECT_NE(fonts.Find(FontFamily::Cjk, false).find("DroidSansFallback"), std::string::npos);
}

namespace {

WordTables ShippedWords() {
    const std::vector<std::string> languages{"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"};
    WordTableLoad table =
        LoadWordTable(std::string(TARABEL_ASSET_DIR) + "/Words/words.xml", languages);
    EXPECT_EQ(table.problem, "");
    return std::move(table.languages);
}

}  // namespace

// Every word of every language, measured through the fonts the renderer picks: each character
// has a glyph (no boxes in any script) and each word has a width.
TEST(Fonts, EveryWordOfEveryLanguageHasItsGlyphs) {
    platform::TextMeasure measure;
    int words = 0;
    for (const auto& [language, map] : ShippedWords()) {
        for (const auto& [key, word] : map) {
            for (bool bold : {false, true}) {
                const std::u32string missing = measure.MissingGlyphs(word, bold);
                EXPECT_TRUE(missing.empty())
                    << language << " " << key << ": no glyph for U+" << std::hex
                    << uint32_t(missing.empty() ? 0 : missing[0]) << " in " << word;
            }
            EXPECT_GT(measure.Width(word, 1), 0) << language << " " << key;
            ++words;
        }
    }
    EXPECT_GT(words, 9 * 100);
}

// What the menus measure is what the screen shows: the text cache's texture, scaled to the
// line height as the renderer scales it, is as wide as the measure says, for every word.
TEST(Fonts, TheMeasuredWidthIsTheDrawnWidth) {
    platform::SoftBackend backend(1);
    platform::Log log;
    log.SetEchoToStderr(false);
    platform::TextCache cache(backend, log);
    platform::TextMeasure measure;
    for (const auto& [language, words] : ShippedWords()) {
        for (const auto& [key, word] : words) {
            for (const float linePixels : {30.f}) {
                const platform::Text text{.text = word, .height = 1};
                const auto* drawn = cache.Get(text, linePixels);
                ASSERT_NE(drawn, nullptr) << language << " " << key;
                const float width = float(drawn->width) / drawn->linePixels;
                EXPECT_NEAR(measure.Width(word, 1), width, 0.04f * width + 0.15f)
                    << language << " " << key << " at " << linePixels;
            }
        }
    }
}

TEST(Fonts, AWidthIsThatOfTheWidestLineAndScalesWithTheHeight) {
    platform::TextMeasure m;
    EXPECT_EQ(m.Width("", 1), 0);
    const float ab = m.Width("Aceptar", 1);
    EXPECT_GT(ab, 1.5f);  // seven letters are wider than one line is high
    EXPECT_NEAR(m.Width("Aceptar", 0.5f), ab / 2, 1e-4f);
    EXPECT_GT(m.Width("Aceptar todo", 1), ab);
    EXPECT_FLOAT_EQ(m.Width("Good game!\nBye!", 1), m.Width("Good game!", 1));
    EXPECT_FLOAT_EQ(m.Width("Bye!\nGood game!", 1), m.Width("Good game!", 1));
    EXPECT_GT(m.Width("Aceptar", 1, true), ab);  // bold is wider
    // Han and kana are about a line height wide each.
    EXPECT_NEAR(m.Width("确定", 1), 2, 0.6f);
    EXPECT_NEAR(m.Width("キャンセル", 1), 5, 1.5f);
}

TEST(Fonts, AWordTooWideForItsBoxIsShrunkToFit) {
    platform::TextMeasure m;
    struct Case {
        const char* text;
        float height, box;
    } cases[] = {
        {"OK", 0.5f, 4},  // fits: unchanged
        {"Porcentaje de victorias", 0.5f, 3},
        {"Einladung in die Zwischenablage kopiert", 0.4f, 5},
        {"招待文をクリップボードにコピーしました", 0.4f, 4},
        {"Хорошая игра!\nПока!", 0.6f, 2},
    };
    for (const Case& c : cases) {
        const float h = m.HeightToFit(c.text, c.height, c.box);
        EXPECT_LE(h, c.height) << c.text;
        EXPECT_LE(m.Width(c.text, h), c.box * 1.0001f) << c.text;
        // Shrunk no more than needed.
        if (h < c.height) {
            EXPECT_GT(m.Width(c.text, h), c.box * 0.999f) << c.text;
        }
    }
}
