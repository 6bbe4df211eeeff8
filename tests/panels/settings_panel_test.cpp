// The settings panel: its flip tiles, the language bar and showing and hiding it.
#include <algorithm>

#include "panels_fixture.h"
#include "table/deck.h"

namespace {

struct SettingsPanelTest : PanelsTest {
    SettingsPanelTest() {
        panel().ShowPanel(0);
        Run(1.5f);  // zoomed in, the bar has dropped, the close button has come
        menu.clear();
        h->engine.log.ClearRecent();
    }
    SettingsPanel& panel() { return panels->settings; }
    SettingsFlipOption& tile(const char* name) { return *panel().Tile(name); }
    int SettingsLines() const { return LogLines("TARABEL515: Settings UserName:"); }
};

TEST_F(SettingsPanelTest, ATapOnATileChangesItsOptionOnceAndShowsTheNewFace) {
    struct Case {
        const char* option;
        std::function<std::string(Game_Settings&)> value;
        const char* picture;  // the face after one tap from a fresh install
        const char* word;
    } cases[] = {
        {"DeckType", [](Game_Settings& s) { return s.SelectedDeckStyle(); }, "Menus/TileDeckLegacy",
         "Vintage"},
        {"Deal8Cards", [](Game_Settings& s) { return std::string(s.Deal8Cards() ? "8" : "9"); },
         "Menus/TileDeal8On", "8 cards"},
        {"TableColor", [](Game_Settings& s) { return s.SelectedTableColor(); },
         "Menus/TileTableBlue", "Blue"},
        {"SoundLevel", [](Game_Settings& s) { return std::string(Name(s.SoundLevelInForce())); },
         "Menus/TileSoundsLoud", "Loud"},
        {"TablePace", [](Game_Settings& s) { return std::string(Name(s.TablePaceInForce())); },
         "Menus/TilePaceFast", "Fast"},
        {"LegalPlaces",
         [](Game_Settings& s) { return std::string(s.ShowLegalPlaces() ? "on" : "off"); },
         "Menus/TileGlowOff", "Off"},
        {"FullScreen", [](Game_Settings& s) { return std::string(s.FullScreen() ? "on" : "off"); },
         "Menus/TileFullScreenOn", "On"},
    };
    const std::string twoFaces[] = {"Deal8Cards", "TablePace", "LegalPlaces", "FullScreen"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        SettingsFlipOption& t = tile(c.option);
        const std::string before = c.value(settings());
        const int lines = SettingsLines();
        Tap(t.tile);
        Run(0.1f);
        Tap(t.tile);  // a double tap: the tile still moves
        Run(0.6f);
        EXPECT_NE(c.value(settings()), before);
        EXPECT_EQ(SettingsLines(), lines + 1);  // the whole record, once a change
        EXPECT_EQ(t.tile.sprite->picture, c.picture);
        EXPECT_EQ(t.faceLabel.text->text, c.word);
        EXPECT_FLOAT_EQ(t.tile.localEuler.y, 0);
        EXPECT_FLOAT_EQ(t.tile.localScale.x, 1);
        Tap(t.tile);  // once it rests, a tap changes it again
        Run(0.6f);
        if (std::find(std::begin(twoFaces), std::end(twoFaces), c.option) != std::end(twoFaces)) {
            EXPECT_EQ(c.value(settings()), before);
        } else {
            EXPECT_NE(c.value(settings()), before);
        }
    }
}

TEST_F(SettingsPanelTest, TheFullScreenTileTakesTheWindowFullScreenAndBack) {
    Tap(tile("FullScreen").tile);
    EXPECT_TRUE(h->desktop.fullScreen);
    Run(0.6f);
    Tap(tile("FullScreen").tile);
    EXPECT_FALSE(h->desktop.fullScreen);
}

TEST_F(SettingsPanelTest, TheSoundTileGoesRoundTheFourLevels) {
    settings().SetSoundLevel(SoundLevel::Off);
    const char* faces[] = {"Menus/TileSoundsQuiet", "Menus/TileSoundsOn", "Menus/TileSoundsLoud",
                           "Menus/TileSoundsOff"};
    for (const char* face : faces) {
        Tap(tile("SoundLevel").tile);
        Run(0.6f);
        EXPECT_EQ(tile("SoundLevel").tile.sprite->picture, face);
    }
}

TEST_F(SettingsPanelTest, TheDeckStyleTileRedrawsTheDeckAndComesRoundInThreeTaps) {
    const platform::Node& card = h->deck.CardsList.front()->node();
    const char* folders[] = {"LegacyDeck", "EnglishDeck", "SpanishDeck"};
    for (const char* folder : folders) {
        Tap(tile("DeckType").tile);
        EXPECT_EQ(settings().SelectedDeckStyle(), std::string(folder));
        Run(1.5f);  // the deck is redrawn half a second after the tap
        EXPECT_NE(card.sprite->picture.find(folder), std::string::npos) << card.sprite->picture;
    }
}

TEST_F(SettingsPanelTest, TheTileClickIsMutedWithSoundsOff) {
    settings().SetPlaySounds(false);
    h->audio.played.clear();
    Tap(tile("TableColor").tile);
    Run(0.6f);
    EXPECT_EQ(h->Played("ButtonPush"), 0);
    settings().SetPlaySounds(true);
    Tap(tile("TableColor").tile);
    Run(0.6f);
    EXPECT_EQ(h->Played("ButtonPush"), 1);
}

// A language button stores its code at once; the frame slides onto it in half a second, and
// only then do the texts change and the menu screen hear of it. Its second press meanwhile is
// ignored.
TEST_F(SettingsPanelTest, ALanguageButtonStoresItsCodeAndRelabelsWhenTheFrameArrives) {
    LanguageBar& bar = panel().languageBar;
    ChangeLanguage& ru = *bar.ButtonFor("ru");
    EXPECT_EQ(panel().labels[0]->text->text, "Deck");
    Tap(ru.button);
    EXPECT_EQ(settings().SelectedLanguage(), "ru");
    Run(0.25f);
    settings().SetSelectedLanguage(LanguagesID::en);
    Tap(ru.button);
    EXPECT_EQ(settings().SelectedLanguage(), "en");
    settings().SetSelectedLanguage(LanguagesID::ru);
    EXPECT_EQ(panel().labels[0]->text->text, "Deck");
    EXPECT_TRUE(calls.empty());
    Run(0.3f);
    EXPECT_FLOAT_EQ(bar.SelectedFrame.localPosition.x, ru.button.localPosition.x);
    EXPECT_EQ(calls, std::vector<std::string>{"language"});
    EXPECT_EQ(panel().labels[0]->text->text, "Колода");
    EXPECT_EQ(panel().languageBar.Toggle.sprite->picture, "Menus/Language_ru");
    EXPECT_EQ(SettingsLines(), 1);
    EXPECT_EQ(h->Played("ButtonPush"), 1);  // the click when the frame arrives
    // Ready for the next press.
    Tap(ru.button);
    EXPECT_FALSE(ru.clickAgain);
}

// Another button pressed while the frame still travels takes the frame; neither button is
// left waiting.
TEST_F(SettingsPanelTest, TwoLanguageButtonsPressedQuicklyEndOnTheSecond) {
    LanguageBar& bar = panel().languageBar;
    Tap(bar.ButtonFor("ru")->button);
    Run(0.2f);
    Tap(bar.ButtonFor("ja")->button);
    Run(1);
    EXPECT_EQ(settings().SelectedLanguage(), "ja");
    EXPECT_FLOAT_EQ(bar.SelectedFrame.localPosition.x, bar.ButtonFor("ja")->button.localPosition.x);
    EXPECT_TRUE(bar.ButtonFor("ru")->clickAgain);
    EXPECT_TRUE(bar.ButtonFor("ja")->clickAgain);
    EXPECT_EQ(panel().labels[0]->text->text, "カード");
}

TEST_F(SettingsPanelTest, TheToggleSlidesTheBarOutAndBackIn) {
    LanguageBar& bar = panel().languageBar;
    const float H = h->engine.camera.HalfHeight();
    EXPECT_TRUE(bar.toggle.isOpen);
    EXPECT_LT(bar.Bar.localPosition.y, H);
    Tap(bar.Toggle);
    EXPECT_FALSE(bar.toggle.isOpen);
    EXPECT_GT(bar.Bar.localPosition.y - 1.275f / 2, H);  // wholly above the screen
    EXPECT_LT(bar.Toggle.localPosition.y, H);            // the toggle still shows
    Tap(bar.Toggle);
    EXPECT_TRUE(bar.toggle.isOpen);
    EXPECT_FLOAT_EQ(bar.Bar.localPosition.y, bar.toggle.BarY(true));
}

TEST_F(SettingsPanelTest, ShowingTwiceIsIgnoredAndHidingBringsTheMenuButtonsBack) {
    panel().ShowPanel(0);
    Run(1);
    EXPECT_TRUE(menu.empty());
    const double closed = Now();
    Tap(panel().closeButton);
    Run(0.3f);
    // The blocker swallows every touch while the panel zooms out.
    EXPECT_TRUE(panel().blocker.Blocking());
    EXPECT_EQ(h->engine.touch.HitTest({-7, -4.5f, 0}), &panel().blocker.node());
    Run(1);
    EXPECT_FALSE(panel().NowShowing());
    EXPECT_FALSE(panel().root.active());
    EXPECT_FALSE(panel().blocker.Blocking());
    ASSERT_EQ(menu.size(), 1u);
    ExpectMenu(0, "back", closed, kPush + 0.75);
    const double opened = Now();
    panel().ShowPanel(0.25f);
    Run(1.5f);
    EXPECT_TRUE(panel().NowShowing());
    ASSERT_EQ(menu.size(), 2u);
    ExpectMenu(1, "out", opened, 0.65);
}

}  // namespace
