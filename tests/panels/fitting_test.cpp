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

    // The panel's texts as drawn and its tiles: no two overlap, and all stand on the panel.
    void CheckNoOverlap(const char* language, SettingsPanel& panel) {
        struct Box {
            std::string name;
            float left, bottom, right, top;
        };
        std::vector<Box> boxes;
        platform::Desktop& desktop = h->engine.desktop();
        for (const panels::FittedTexts::Entry& e : panel.fitted.entries()) {
            const platform::Text& t = *e.node->text;
            const platform::Vec3 at = e.node->WorldPosition();
            const int lines = 1 + int(std::count(t.text.begin(), t.text.end(), '\n'));
            const float w = desktop.TextWidth(t.text, t.height, t.bold) / 2;
            const float hgt = float(lines) * t.height / 2;
            boxes.push_back({e.node->name(), at.x - w, at.y - hgt, at.x + w, at.y + hgt});
        }
        for (const auto& tile : panel.tiles) {
            const platform::Vec3 at = tile->tile.WorldPosition();
            const float half = tile->tile.sprite->size.x * tile->tile.localScale.x / 2;
            boxes.push_back(
                {tile->tile.name(), at.x - half, at.y - half, at.x + half, at.y + half});
        }
        const platform::Vec3 p = panel.panel.WorldPosition();
        const platform::Vec3 size = panel.panel.sprite->size;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            SCOPED_TRACE(std::string(language) + " " + a.name);
            // The language's label stands on the panel's top edge, under the bar.
            if (a.name != "LabelLanguage") {
                EXPECT_GE(a.left, p.x - size.x / 2);
                EXPECT_LE(a.right, p.x + size.x / 2);
                EXPECT_GE(a.bottom, p.y - size.y / 2);
                EXPECT_LE(a.top, p.y + size.y / 2);
            }
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom ||
                                   b.top <= a.bottom;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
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
        CheckNoOverlap(language, panels->settings);
        for (const char* option : {"DeckType", "Deal8Cards", "TableColor", "SoundLevel",
                                   "TablePace", "LegalPlaces", "FullScreen"}) {
            for (int face = 0; face < 4; ++face) {  // every face of every tile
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
