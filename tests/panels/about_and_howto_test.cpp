// The about panel with the player's record, and the how-to-play pages.
#include "panels_fixture.h"

namespace {

using AboutPanelTest = PanelsTest;

// Each row sets all three counters, so no row depends on the one before it. Ties count as games
// played: one win, one loss and one tie give 1/3, shown as 33%, and two wins with a tie give 2/3,
// rounded up to 67%. With no games there is nothing to divide by, so the rate is a dash.
TEST_F(AboutPanelTest, TheRecordComesFromTheStoredCountersWithoutASignIn) {
    struct Case {
        int wins, losses, ties;
        const char* rate;
    } cases[] = {{0, 0, 0, "-"}, {3, 1, 0, "75%"}, {1, 1, 1, "33%"}, {2, 0, 1, "67%"}};
    for (const Case& c : cases) {
        settings().SetWinCount(c.wins);
        settings().SetLoseCount(c.losses);
        settings().SetDrawCount(c.ties);
        const std::string want = "Wins: " + std::to_string(c.wins) +
                                 "\nLosses: " + std::to_string(c.losses) +
                                 "\nTies: " + std::to_string(c.ties) + "\nWin rate: " + c.rate;
        EXPECT_EQ(RecordText(h->game), want);
    }
    // Checked before the panel opens, so the record text is known to need no stored sign-in mark.
    EXPECT_FALSE(h->engine.prefs.HasKey("AlreadyAuthenticated"));
    panels->about.ShowPanel(0);
    EXPECT_EQ(panels->about.record.text->text, RecordText(h->game));
}

// Expert is counted first but Easy is listed first, so the text does not follow the order in which
// results came in.
TEST_F(AboutPanelTest, TheRecordOfEachLevelComesFromItsOwnCounters) {
    settings().SetSelectedLanguage(LanguagesID::en);
    settings().CountLevelResult(ComputerLevel::Expert, Game_Settings::Result::Loss);
    settings().CountLevelResult(ComputerLevel::Expert, Game_Settings::Result::Loss);
    settings().CountLevelResult(ComputerLevel::Easy, Game_Settings::Result::Tie);
    EXPECT_EQ(LevelRecordText(h->game),
              "Easy: Wins 0, Losses 0, Ties 1\nExpert: Wins 0, Losses 2, Ties 0");
    panels->about.ShowPanel(0);
    EXPECT_EQ(panels->about.levelRecord.text->text, LevelRecordText(h->game));
}

TEST_F(AboutPanelTest, ThePagesFanOutWithTheirTextsAndLabels) {
    settings().SetSelectedLanguage(LanguagesID::es);
    settings().SetSelectedTableColor(TableColor::Red);
    AboutPanel& about = panels->about;
    const double start = Now();
    about.ShowPanel(0);
    // A second call while the panel is still opening must change nothing: the menu is expected to
    // have moved out just once below.
    about.ShowPanel(0);
    // Long enough for the opening movement to end, since the angles below are compared with their
    // final values.
    Run(1.5f);
    EXPECT_FLOAT_EQ(about.page1.localEuler.z, 7);
    EXPECT_FLOAT_EQ(about.page2.localEuler.z, -7);
    EXPECT_LT(about.page1.localPosition.x, 0);
    EXPECT_GT(about.page2.localPosition.x, 0);
    EXPECT_EQ(about.texts[0]->text->text, "Acerca de Tarabel 515");
    EXPECT_EQ(about.versionLabel.text->text, "Versión " + h->game.versions().ThisVersion);
    EXPECT_EQ(about.buildLabel.text->text, "Build " + h->game.config().buildVersion);
    EXPECT_FALSE(h->game.config().buildVersion.empty());
    EXPECT_EQ(about.page1.sprite->tint, platform::Color::FromHex(0x7A1F2A));
    ASSERT_EQ(menu.size(), 1u);
    ExpectMenu(0, "out", start, 0.4);
    // Taken before the tap, because the menu's return is timed from the moment of closing.
    const double closed = Now();
    Tap(about.closeButton);
    Run(1.5f);
    EXPECT_FALSE(about.NowShowing());
    ASSERT_EQ(menu.size(), 2u);
    ExpectMenu(1, "back", closed, kPush + 1);
}

using HowToPlay = PanelsTest;

TEST_F(HowToPlay, NextAndBackTurnThePagesAndTheVideoLinkStaysOnThePanel) {
    HowToPlayPanel& how = panels->howToPlay;
    how.ShowPanel(0);
    Run(1.5f);
    EXPECT_EQ(how.page, 0);
    EXPECT_FALSE(how.buttonBack.Shown());
    // The panel opens on page 0, so kPages - 1 taps reach the last page. The counter shown is one
    // more than the index: page 1 reads as 2.
    for (int i = 1; i < HowToPlayPanel::kPages; ++i) {
        Tap(how.buttonNext);
        Run(0.3f);
        EXPECT_EQ(how.page, i);
        EXPECT_EQ(how.pageCounter.text->text,
                  std::to_string(i + 1) + " / " + std::to_string(HowToPlayPanel::kPages));
    }
    EXPECT_FALSE(how.buttonNext.Shown());
    Tap(how.buttonBack);
    Run(0.3f);
    EXPECT_EQ(how.page, HowToPlayPanel::kPages - 2);
    Tap(how.buttonVideo);
    Run(0.3f);
    EXPECT_EQ(calls.back(), "video");
}

// Each page's picture is the game's own cards in the chosen deck style; the winning page
// holds one card more than a hand of nine, in three melds. The last page, the keys, is words
// only.
TEST_F(HowToPlay, ThePicturesAreDrawnWithTheChosenDeck) {
    settings().SetSelectedDeckStyle(DeckStyle::EnglishDeck);
    HowToPlayPanel& how = panels->howToPlay;
    how.ShowPanel(0);
    const int keysPage = HowToPlayPanel::kPages - 1;
    for (int page = 0; page < HowToPlayPanel::kPages; ++page) {
        // Pages are set directly, with no frames run in between, so the picture's children must
        // already be the new page's when they are counted.
        how.ShowPage(page);
        int cards = 0;
        for (const auto& child : how.picture.children()) {
            // A child without a sprite is no card, and reading its picture would follow a null
            // pointer.
            if (!child->sprite) continue;
            ++cards;
            const std::string& p = child->sprite->picture;
            EXPECT_TRUE(p.find("EnglishDeck") != std::string::npos ||
                        p.find("CardBack") != std::string::npos)
                << p;
        }
        if (page == keysPage) {
            EXPECT_EQ(cards, 0);
            // The keys page has no cards and would fail the minimum of three below.
            continue;
        }
        EXPECT_GE(cards, 3) << page;
        if (page == keysPage - 1) {
            EXPECT_EQ(cards, 10);
        }
    }
}

}  // namespace
