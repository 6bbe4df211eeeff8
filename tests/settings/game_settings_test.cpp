// The stored forms of the settings, their defaults, the made user name and the changers.
#include "settings/game_settings.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "headless_game.h"
#include "settings/table.h"
#include "table/card.h"
#include "table/deck.h"

namespace {

// Checks that Game_Settings keeps its values as text in the engine's preferences and turns them
// back into typed values when read. Reading a missing key stores its default, the setters write
// straight through, and the changers step on from the stored value and repaint the table or the
// cards. The tests therefore look at both sides, the settings object and the raw text in prefs.
// Where a value must be there when the game starts, it is planted by the callback given to
// HeadlessGame.
struct StoredDefault {
    const char* key;
    std::function<void(Game_Settings&)> read;
    const char* stored;
};

TEST(GameSettings, FirstReadOfEachKeyStoresItsDefault) {
    const StoredDefault cases[] = {
        {"UserName", [](Game_Settings& s) { s.UserName(); }, ""},
        {"SelectedLanguage", [](Game_Settings& s) { s.SelectedLanguage(); }, "es"},
        {"SelectedDeckStyle", [](Game_Settings& s) { s.SelectedDeckStyle(); }, "SpanishDeck"},
        {"SelectedTableColor", [](Game_Settings& s) { s.SelectedTableColor(); }, "Green"},
        {"PlaySounds", [](Game_Settings& s) { s.PlaySounds(); }, "True"},
        {"Deal8Cards", [](Game_Settings& s) { s.Deal8Cards(); }, "False"},
        {"WinCount", [](Game_Settings& s) { s.WinCount(); }, "0"},
        {"LoseCount", [](Game_Settings& s) { s.LoseCount(); }, "0"},
        {"DrawCount", [](Game_Settings& s) { s.DrawCount(); }, "0"},
    };
    for (const auto& c : cases) {
        // Each case gets a game of its own, so a default stored by one read can't be mistaken for
        // the work of another.
        HeadlessGame h;
        auto& prefs = h.engine.prefs;
        prefs.DeleteAll();  // whatever the game's start read, this key is missing now
        // The value read is thrown away; what counts is that reading writes the key.
        c.read(h.game.settings());
        // Presence is asked apart from the text, so a default that is returned but not stored
        // fails here.
        EXPECT_TRUE(prefs.HasKey(c.key)) << c.key;
        EXPECT_EQ(prefs.GetString(c.key), c.stored) << c.key;
    }
}

TEST(GameSettings, ADefaultFieldIsWhatAMissingKeyBecomes) {
    HeadlessGame h;
    auto& settings = h.game.settings();
    // The game's start may have stored these keys already, and a stored value would win over the
    // fields set below.
    h.engine.prefs.DeleteAll();
    settings._selectedLanguage = LanguagesID::ja;
    settings._WinCount = 12;
    settings._playSounds = false;
    EXPECT_EQ(settings.SelectedLanguage(), "ja");
    EXPECT_EQ(settings.WinCount(), 12);
    EXPECT_FALSE(settings.PlaySounds());
    // The read has also stored the field's value in text form, 12 as "12" and false as "False", so
    // changing the field later no longer affects that key.
    EXPECT_EQ(h.engine.prefs.GetString("WinCount"), "12");
    EXPECT_EQ(h.engine.prefs.GetString("PlaySounds"), "False");
}

TEST(GameSettings, OnlyCapitalTrueReadsTrue) {
    // Unrecognised text reads as false and does not bring the default back: "true" silences
    // PlaySounds although a missing key would turn it on.
    const std::pair<const char*, bool> cases[] = {{"True", true},  {"true", false},
                                                  {"TRUE", false}, {"False", false},
                                                  {"1", false},    {"", false}};
    HeadlessGame h;
    for (const auto& [stored, expected] : cases) {
        // Written past the setters, which store only "True" or "False".
        h.engine.prefs.SetString("PlaySounds", stored);
        h.engine.prefs.SetString("Deal8Cards", stored);
        EXPECT_EQ(h.game.settings().PlaySounds(), expected) << stored;
        EXPECT_EQ(h.game.settings().Deal8Cards(), expected) << stored;
    }
}

TEST(GameSettings, SettersWriteTheStoredForm) {
    HeadlessGame h;
    auto& s = h.game.settings();
    auto& prefs = h.engine.prefs;
    s.SetPlaySounds(false);
    s.SetDeal8Cards(true);
    // Counters are not clamped: a negative number is stored as it is, and the largest 32-bit int
    // comes back unchanged below.
    s.SetWinCount(-3);
    s.SetLoseCount(2147483647);
    s.SetDrawCount(0);
    // Styles, colours and languages are stored by name, not by number, so reordering an enum
    // leaves existing preference files readable, while renaming a value does not.
    s.SetSelectedDeckStyle(DeckStyle::EnglishDeck);
    s.SetSelectedTableColor(TableColor::Red);
    s.SetSelectedLanguage(LanguagesID::zh);
    s.SetUserName("Ana");
    EXPECT_EQ(prefs.GetString("PlaySounds"), "False");
    EXPECT_EQ(prefs.GetString("Deal8Cards"), "True");
    EXPECT_EQ(prefs.GetString("WinCount"), "-3");
    EXPECT_EQ(prefs.GetString("LoseCount"), "2147483647");
    EXPECT_EQ(prefs.GetString("DrawCount"), "0");
    EXPECT_EQ(prefs.GetString("SelectedDeckStyle"), "EnglishDeck");
    EXPECT_EQ(prefs.GetString("SelectedTableColor"), "Red");
    EXPECT_EQ(prefs.GetString("SelectedLanguage"), "zh");
    EXPECT_EQ(s.UserName(), "Ana");
    EXPECT_EQ(s.LoseCount(), 2147483647);
    // A toggle turns round what was stored above: sounds go from False to True, eight cards from
    // True to False.
    s.TogglePlaySounds();
    s.ToggleDeal8Cards();
    EXPECT_EQ(prefs.GetString("PlaySounds"), "True");
    EXPECT_EQ(prefs.GetString("Deal8Cards"), "False");
}

TEST(GameSettings, ADamagedCounterIsLoggedAndCountsFromTheDefault) {
    HeadlessGame h;
    h.engine.prefs.SetString("WinCount", "7x");
    // The text is refused as a whole; a parser that stops at the first bad character would have
    // given 7.
    EXPECT_EQ(h.game.settings().WinCount(), 0);
    EXPECT_TRUE(h.engine.log.Contains("WinCount"));
    EXPECT_EQ(h.engine.prefs.GetString("WinCount"), "7x");  // kept for whoever looks at it
}

TEST(GameSettings, AMadeUserNameIsNewAtEachReadAndNeverStored) {
    // Russian shares the English prefix, so a language without a prefix of its own gets "Player_".
    const std::pair<LanguagesID, const char*> cases[] = {
        {LanguagesID::es, "Jugador_"}, {LanguagesID::en, "Player_"}, {LanguagesID::ru, "Player_"}};
    for (const auto& [language, prefix] : cases) {
        HeadlessGame h;
        auto& s = h.game.settings();
        s.SetSelectedLanguage(language);
        s.SetUserName("");
        const std::string first = s.UserName();
        const std::string second = s.UserName();
        // The match covers the whole name, so exactly four digits must follow the prefix; leading
        // zeros are allowed.
        const std::regex form(std::string(prefix) + "[0-9]{4}");
        EXPECT_TRUE(std::regex_match(first, form)) << first;
        EXPECT_TRUE(std::regex_match(second, form)) << second;
        // Two reads give two names, so code that shows a made name in several places has to keep
        // the first one it got.
        EXPECT_NE(first, second);
        EXPECT_EQ(h.engine.prefs.GetString("UserName"), "");
    }
}

TEST(GameSettings, CyclingTheDeckStyleThreeTimesComesBack) {
    HeadlessGame h;
    auto& s = h.game.settings();
    // The cycle sets out from the stored style, here the default, and runs Spanish, Legacy,
    // English and back to Spanish.
    EXPECT_EQ(s.SelectedDeckStyle(), "SpanishDeck");
    s.NextDecktype(0);
    EXPECT_EQ(s.SelectedDeckStyle(), "LegacyDeck");
    s.NextDecktype(0);
    EXPECT_EQ(s.SelectedDeckStyle(), "EnglishDeck");
    s.NextDecktype(0);
    EXPECT_EQ(s.SelectedDeckStyle(), "SpanishDeck");
    h.Run(1);  // the re-skins with their shakes run without trouble
}

TEST(GameSettings, UnknownStoredStyleAndColourAreLeftAlone) {
    HeadlessGame h;
    auto& s = h.game.settings();
    felt::Table& table = h.game.table();
    const std::string picture = table.node().sprite->picture;
    // The text forms of these setters take any name, which is how a style or colour the game does
    // not know gets into the store.
    s.SetSelectedDeckStyle("Tarot");
    s.SetSelectedTableColor("Purple");
    // An unknown name has no successor, so neither changer moves: they don't fall back to the
    // first style or colour, and the baize keeps its picture.
    s.NextDecktype(0);
    s.ChangeTableColor();
    EXPECT_EQ(s.SelectedDeckStyle(), "Tarot");
    EXPECT_EQ(s.SelectedTableColor(), "Purple");
    EXPECT_EQ(table.node().sprite->picture, picture);
}

// Every card back changes with the baize, to the one that stands out on it.
TEST(GameSettings, ChangingTheColourCyclesAndRepaintsTheTableAndTheBacks) {
    HeadlessGame h;
    auto& s = h.game.settings();
    felt::Table& table = h.game.table();
    struct Step {
        const char *color, *table, *back;
    };
    // Each row is the state after one more change. The game starts on Green, so the third change
    // returns to the start and closes the cycle.
    const Step expected[] = {{"Blue", "Table/TableBlue", "CardSprites/CardBackStyle/CardBackAmber"},
                             {"Red", "Table/TableRed", "CardSprites/CardBackStyle/CardBackTeal"},
                             {"Green", "Table/TableGreen", "CardSprites/CardBackStyle/CardBack"}};
    EXPECT_EQ(table.node().sprite->picture, "Table/TableGreen");
    for (const Step& step : expected) {
        s.ChangeTableColor();
        EXPECT_EQ(s.SelectedTableColor(), step.color);
        EXPECT_EQ(table.node().sprite->picture, step.table);
        // ASSERT ends the test at the first wrong back, instead of reporting the same failure for
        // every card in the deck.
        for (Card* card : h.game.deck().CardsList) {
            ASSERT_EQ(card->back().sprite->picture, step.back) << step.color;
        }
    }
}

// A stored colour is read at start: the deck comes out with that baize's back.
TEST(GameSettings, TheDeckStartsWithTheBackOfTheStoredColour) {
    // The colour is planted before the game starts; set afterwards, it would come too late for the
    // backs given to the deck at start.
    HeadlessGame h(1280, 720, {}, [](platform::Engine& engine) {
        engine.prefs.SetString("SelectedTableColor", "Red");
    });
    // With an empty deck the loop below would pass without checking a single card.
    ASSERT_FALSE(h.game.deck().CardsList.empty());
    for (Card* card : h.game.deck().CardsList) {
        EXPECT_EQ(card->back().sprite->picture, "CardSprites/CardBackStyle/CardBackTeal");
    }
}

TEST(GameSettings, ResetSwitchWipesTheStoreAndPrintSwitchLogsOneLine) {
    GameOptions options;
    options.resetSettings = true;
    options.printSettings = true;
    // Both keys are stored before the game starts, so the reset has something to wipe.
    HeadlessGame h(1280, 720, options, [](platform::Engine& engine) {
        engine.prefs.SetString("WinCount", "41");
        engine.prefs.SetString("AlreadyAuthenticated", "True");
    });
    // This key is none of the settings read in the first test, so its absence shows that the wipe
    // goes beyond those keys.
    EXPECT_FALSE(h.engine.prefs.HasKey("AlreadyAuthenticated"));
    EXPECT_EQ(h.game.settings().WinCount(), 0);
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Settings UserName: "));
    // The printed line shows 0 and not the planted 41, so printing reports the settings as they
    // are after the reset.
    EXPECT_TRUE(h.engine.log.Contains("WinCount: 0"));
}

}  // namespace
