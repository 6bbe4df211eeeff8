// The addresses the menus hand to the desktop.
#include "menus/outside_links.h"

#include <gtest/gtest.h>

#include "settings/game_config.h"

namespace {

TEST(OutsideLinks, EscapingKeepsUnreservedCharactersAndWritesSpacesAsPercentTwenty) {
    // The brackets are escaped as well, though some encoders leave them as they are.
    EXPECT_EQ(links::EscapeForAddress("Ayuda con Tarabel 515 (Linux)"),
              "Ayuda%20con%20Tarabel%20515%20%28Linux%29");
    EXPECT_EQ(links::EscapeForAddress("a+b c"), "a%2Bb%20c");  // a real plus stays a plus
    // Escaping works on bytes: í is two bytes in UTF-8, C3 and AD, and each gets its own percent
    // sign, while the line break becomes %0A.
    EXPECT_EQ(links::EscapeForAddress("Día\nDos"), "D%C3%ADa%0ADos");
    EXPECT_EQ(links::EscapeForAddress("A-z_0.9~"), "A-z_0.9~");
}

TEST(OutsideLinks, TheHelpVideoFollowsTheDeckAndTheLanguage) {
    // The three values differ, so an answer taken from the wrong field shows up.
    GameConfig c;
    c.helpVideoEs = "es-video";
    c.helpVideoEn = "en-video";
    c.helpChannel = "channel";
    struct Case {
        DeckStyle style;
        const char* language;
        const char* address;
    };
    // For the Spanish and English decks the language decides: "es" gets the Spanish video, and
    // "ja" shows that a language without its own falls back to the English one. For the legacy
    // deck the channel is expected in Spanish and French alike.
    for (const Case k : {Case{DeckStyle::SpanishDeck, "es", "es-video"},
                         Case{DeckStyle::SpanishDeck, "ja", "en-video"},
                         Case{DeckStyle::EnglishDeck, "es", "es-video"},
                         Case{DeckStyle::EnglishDeck, "en", "en-video"},
                         Case{DeckStyle::LegacyDeck, "es", "channel"},
                         Case{DeckStyle::LegacyDeck, "fr", "channel"}}) {
        EXPECT_EQ(links::HelpVideoAddress(c, k.style, k.language), k.address) << k.language;
    }
}

TEST(OutsideLinks, TheShareTextGreetsInSpanishOrEnglishAndEndsWithTheDownloadAddress) {
    const std::string es = links::ShareText("es", "https://d");
    EXPECT_EQ(es.rfind("Hola, ", 0), 0u);
    const std::string end = "aqui:\nhttps://d";
    // Compares the last 15 characters. A text shorter than that would make the subtraction wrap
    // round and substr throw, which also fails the test.
    EXPECT_EQ(es.substr(es.size() - end.size()), end);
    // Portuguese stands for the languages without a greeting of their own and gets the English
    // one.
    EXPECT_EQ(links::ShareText("pt", "X").rfind("Hi, I found", 0), 0u);
    EXPECT_EQ(links::MailSubject("Ayuda", "Linux"), "Ayuda (Linux)");
}

}  // namespace
