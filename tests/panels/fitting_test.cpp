// Every text of the panels, in every language, measured with the fonts it is drawn with
// against the box it is shown in: it fits, stays legible, and is a word, not a key. (The
// panels' pictures come from the menu-shots tool, with the rest of the menus.)
#include <algorithm>

#include "panels_fixture.h"

namespace {

const char* const kLanguages[] = {"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"};

// Below this share of the height a text was given it is too small to read on a phone.
constexpr float kSmallestShare = 0.6f;

struct Fitting : PanelsTest {
    // Each panel's texts as they stand now.
    void Check(const char* language, const char* what, const panels::FittedTexts& fitted) {
        platform::Desktop& desktop = h->engine.desktop();
        for (const panels::FittedTexts::Entry& e : fitted.entries()) {
            const platform::Text& t = *e.node->text;
            SCOPED_TRACE(std::string(language) + " " + what + " " + e.node->name() + ": " + t.text);
            const int lines = 1 + int(std::count(t.text.begin(), t.text.end(), '\n'));
            EXPECT_LE(desktop.TextWidth(t.text, t.height, t.bold), e.box.width * 1.001f);
            EXPECT_LE(float(lines) * t.height, e.box.height * 1.001f);
            EXPECT_GE(t.height, e.box.lineHeight * kSmallestShare);
            EXPECT_EQ(t.text.find("NOT_FOUND"), std::string::npos);
            EXPECT_FALSE(t.text.size() > 2 && t.text.front() == '_' && t.text.back() == '_');
            EXPECT_FALSE(t.text.empty());
        }
    }
};

TEST_F(Fitting, EveryPanelTextFitsItsBoxInEveryLanguage) {
    for (const char* language : kLanguages) {
        settings().SetSelectedLanguage(std::string(language));
        settings().SetWinCount(1234);
        settings().SetLoseCount(567);
        settings().SetDrawCount(89);
        panels->settings.ShowPanel(0);
        Run(1.5f);
        for (const char* option : {"DeckType", "Deal8Cards", "TableColor", "PlaySounds"}) {
            for (int face = 0; face < 3; ++face) {  // every face of every tile
                Check(language, option, panels->settings.fitted);
                Tap(panels->settings.Tile(option)->tile);
                Run(0.6f);
            }
        }
        panels->settings.HidePanel(0);
        Run(1.5f);
        panels->about.Relabel();
        Check(language, "about", panels->about.fitted);
        for (int page = 0; page < HowToPlayPanel::kPages; ++page) {
            panels->howToPlay.ShowPage(page);
            Check(language, ("how to play " + std::to_string(page + 1)).c_str(),
                  panels->howToPlay.fitted);
        }
    }
}

}  // namespace
