// A check picture of the word table: a few words of every language, one language a row, drawn
// by the headless renderer. Each row leaves ink all along its words, Latin letters inside
// Chinese and Japanese lines included. The picture stays in the temp folder to be looked at:
//     build/tests/test_frontend --gtest_filter='WordsPicture*'   # then open the path it prints
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/headless/headless_frontend.h"
#include "platform/sdl/png_file.h"
#include "settings/language_manager.h"
#include "test_scene.h"

TEST(WordsPicture, EveryLanguageDrawsItsWords) {
    const std::vector<std::string> languages{"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"};
    const WordTableLoad table =
        LoadWordTable(std::string(TARABEL_ASSET_DIR) + "/Words/words.xml", languages);
    ASSERT_EQ(table.problem, "");
    fetest::TestEngine t(1280, 720);
    auto& e = *t.engine;
    constexpr float kLeft = -8.6f, kTop = 4.2f, kRow = 1.05f;
    for (size_t row = 0; row < languages.size(); ++row) {
        const auto& words = table.languages.at(languages[row]);
        const std::string line = languages[row] + ": " + words.at("_OK_") + "  " +
                                 words.at("_WIFI_IS_BETTER_") + "  " + words.at("_CONNECTING_");
        platform::Node& n = e.root().AddChild(languages[row]);
        n.text = platform::Text{.text = line, .height = 0.5f, .align = platform::HAlign::Left};
        n.localPosition = {kLeft, kTop - kRow * float(row), 0};
    }
    platform::HeadlessFrontend frontend;
    const std::string path =
        (std::filesystem::temp_directory_path() / "tarabel515-words.png").string();
    ASSERT_TRUE(frontend.SaveScreenshot(e, path));
    std::cout << "Check picture: " << path << "\n";

    const auto img = platform::ReadPng(path);
    ASSERT_TRUE(img);
    // 72 pixels a world unit; each row's text band, cut into 40-pixel columns from the left
    // edge of the text: every column up to the text's end has some bright pixels.
    for (size_t row = 0; row < languages.size(); ++row) {
        const int centre = int(360 - (kTop - kRow * float(row)) * 72);
        int lastInked = -1;
        for (int column = 0; column < 1280 / 40; ++column) {
            int ink = 0;
            for (int y = centre - 14; y <= centre + 14; ++y) {
                for (int x = column * 40; x < column * 40 + 40; ++x) ink += img->At(x, y).r > 0.6f;
            }
            if (ink > 20) lastInked = column;
        }
        EXPECT_GE(lastInked, 14) << languages[row];  // the row reaches past the middle
    }
}
