// The end of a local game: the result said in words, then the play-again dialog, whose yes
// deals a new game and whose no goes back to the main menu.
#include <cmath>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/offscreen.h"
#include "playscreen_fixture.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "table/card.h"
#include "table/card_slot.h"

namespace {

// A whole local game played by the computer on both sides, opened as the local-game button
// opens it, to its end.
class PlayAgain : public ::testing::Test {
  protected:
    explicit PlayAgain(int width = 1280, int height = 720, uint64_t seed = 515)
        : t(GameOptions{.autoplay = true}, width, height, seed) {
        t.game.settings().SetSelectedLanguage(LanguagesID::es);
        t.gm.gameLocation = GameLocation::Local;
        t.game.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0);
        EXPECT_TRUE(StepUntil([this] { return t.State() == GameState::GameFinished; }, 600));
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            t.engine.Step(1 / 60.f);
        }
        return done();
    }
    Buttons_Manager_Playing& b() { return t.buttons(); }
    float DialogX() { return b().RematchDialogBox.localPosition.x; }

    PlayScreen t;
};

TEST_F(PlayAgain, TheResultIsSaidInWordsBesideTheArmedExit) {
    Game_Settings& s = t.game.settings();
    const char* want = s.WinCount() ? "_YOU_WIN_" : s.LoseCount() ? "_YOU_LOSE_" : "_TIE_";
    EXPECT_STREQ(b().ResultKey(), want);
    // First the armed exit with its ring, as after any local game.
    t.Run(1);
    EXPECT_EQ(b().ExitButtonPlace(), Buttons_Manager_Playing::ExitPlace::Armed);
    EXPECT_GT(DialogX(), t.W());

    t.Run(5);
    EXPECT_FLOAT_EQ(DialogX(), t.W() - 2.425f);
    // The exit stays armed, below the dialog.
    EXPECT_EQ(b().ExitButtonPlace(), Buttons_Manager_Playing::ExitPlace::Armed);
    EXPECT_LT(b().ButtonExitGame.localPosition.y + 0.6f,
              b().RematchDialogBox.localPosition.y - 2.24f);
    Language_Manager& words = t.game.languageManager();
    EXPECT_EQ(b().RematchTitleText.text->text, words.GetWord(want));
    EXPECT_NE(b().RematchTitleText.text->text, words.GetWord("_REMATCH_"));
    EXPECT_EQ(b().PlayAgainText.text->text, "¿Otra partida?");
    EXPECT_TRUE(b().PlayAgainText.text->visible);
    EXPECT_FALSE(b().RematchDialogBox.Find("Swords")->active());
}

// The title sits in the middle of the dialog's red band (rows 40 to 120 of the 560 of its
// picture), not high in it.
TEST_F(PlayAgain, TheTitleIsCentredOnItsBand) {
    t.Run(6);
    const float height = b().RematchDialogBox.sprite->size.y;
    const float bandCentre = (0.5f - 80.f / 560.f) * height;
    EXPECT_NEAR(b().RematchTitleText.localPosition.y, bandCentre, 0.01f);
    EXPECT_TRUE(b().RematchTitleText.text->visible);
}

TEST_F(PlayAgain, YesDealsANewGame) {
    t.Run(6);
    const int loads = t.game.scenes().LoadCount();
    t.Tap(b().RematchButtonYes);
    t.Tap(b().RematchButtonYes);  // a second tap while it pushes changes nothing
    EXPECT_TRUE(StepUntil([this] { return t.State() == GameState::Swapping; }, 30));
    EXPECT_EQ(t.game.scenes().LoadCount(), loads + 1);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_08_Playing_);
    EXPECT_GT(DialogX(), t.W() + 4);
    EXPECT_FALSE(b().RematchDialogOffered());
    // The new game plays to its end and offers the dialog again.
    EXPECT_TRUE(StepUntil([this] { return t.State() == GameState::GameFinished; }, 600));
    t.Run(6);
    EXPECT_FLOAT_EQ(DialogX(), t.W() - 2.425f);
}

TEST_F(PlayAgain, NoReturnsToTheMainMenu) {
    t.Run(6);
    t.Tap(b().RematchButtonNo);
    t.Run(2);
    EXPECT_EQ(t.State(), GameState::Idle);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
    EXPECT_GT(DialogX(), t.W() + 4);
}

// The keyboard answers the dialog as the mouse does: Enter is its yes, Escape its no.
TEST_F(PlayAgain, EnterIsYes) {
    t.Run(6);
    EXPECT_TRUE(t.engine.keys.Press(platform::GameKey::Enter));
    EXPECT_TRUE(StepUntil([this] { return t.State() == GameState::Swapping; }, 30));
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_08_Playing_);
}

TEST_F(PlayAgain, EscapeIsNo) {
    t.Run(6);
    EXPECT_TRUE(t.engine.keys.Press(platform::GameKey::Escape));
    t.Run(2);
    EXPECT_EQ(t.State(), GameState::Idle);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
}

// The armed exit leaves at once after the game and still once the dialog stands beside it.
class PlayAgainExit : public PlayAgain, public ::testing::WithParamInterface<float> {};

TEST_P(PlayAgainExit, TheArmedExitLeavesBeforeTheDialogAndBesideIt) {
    t.Run(GetParam());
    t.Tap(b().ButtonExitGame);
    t.Run(8);
    EXPECT_EQ(t.State(), GameState::Idle);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
    EXPECT_GT(DialogX(), t.W());
    EXPECT_FALSE(b().RematchDialogOffered());
}

INSTANTIATE_TEST_SUITE_P(Waits, PlayAgainExit, ::testing::Values(1.f, 7.f));

// The result words and the question, measured as they are drawn, fit the dialog in every
// language.
TEST(PlayAgainWords, FitTheDialogInEveryLanguage) {
    PlayScreen t;
    platform::Desktop& desktop = t.engine.desktop();
    Language_Manager& words = t.game.languageManager();
    for (int language = 0; language < kLanguageCount; ++language) {
        t.game.settings().SetSelectedLanguage(LanguagesID(language));
        for (const char* key : {"_YOU_WIN_", "_YOU_LOSE_", "_TIE_", "_REMATCH_", "_PLAY_AGAIN_"}) {
            const bool title = std::string(key) != "_PLAY_AGAIN_";
            const ui::TextBox box = title ? Buttons_Manager_Playing::RematchTitleBox()
                                          : Buttons_Manager_Playing::PlayAgainBox();
            const std::string word = words.GetWord(key);
            SCOPED_TRACE(word);
            EXPECT_NE(word, "NOT_FOUND");
            // At the wanted size, so no shrinking is needed on the phone.
            EXPECT_LE(desktop.TextWidth(word, box.lineHeight, title), box.width);
        }
    }
}

}  // namespace

namespace {

struct Screen {
    const char* name;
    int width, height;
};

class PlayAgainOnScreen : public PlayAgain, public ::testing::WithParamInterface<Screen> {
  protected:
    PlayAgainOnScreen() : PlayAgain(GetParam().width, GetParam().height) {}
};

// The dialog stands between the two rows and hides none of their cards: the last meld of
// either side is still seen beside the result.
TEST_P(PlayAgainOnScreen, TheDialogCoversNoCardOfEitherRow) {
    t.Run(6);
    const platform::Node& box = b().RematchDialogBox;
    ASSERT_FLOAT_EQ(DialogX(), t.W() - 2.425f);
    const platform::Vec3 at = box.WorldPosition();
    const float bw = box.sprite->size.x * box.LossyScale().x / 2;
    const float bh = box.sprite->size.y * box.LossyScale().y / 2;
    Dealer& d = t.dealer;
    for (CardSlot* row : {d.EnemyHand, d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3, d.PlayerHand,
                          d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3}) {
        for (const Card* card : row->CardsList) {
            const platform::Vec3 c = card->node().WorldPosition();
            const float scale = std::abs(card->node().LossyScale().x);
            const float cw = Card::kWidth * scale / 2, ch = Card::kHeight * scale / 2;
            const bool overlap = std::abs(c.x - at.x) < bw + cw && std::abs(c.y - at.y) < bh + ch;
            EXPECT_FALSE(overlap) << card->Suit << card->Rank << " by "
                                  << std::min(bh + ch - std::abs(c.y - at.y),
                                              bw + cw - std::abs(c.x - at.x));
        }
    }
    // Still its picture's shape, and its words in its bands.
    EXPECT_FLOAT_EQ(box.LossyScale().x, box.LossyScale().y);
    EXPECT_TRUE(b().RematchTitleText.text->visible);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayAgainOnScreen,
                         ::testing::Values(Screen{"Phone", 1280, 720}, Screen{"Large", 1920, 1080},
                                           Screen{"Tablet", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Play again: while the table is cleared, shuffled and dealt anew, no empty meld box of the old
// game is left standing on the table, whichever way the game ended (games of several seeds).
class PlayAgainAfter : public PlayAgain, public ::testing::WithParamInterface<uint64_t> {
  protected:
    PlayAgainAfter() : PlayAgain(1280, 720, GetParam()) {}
};

TEST_P(PlayAgainAfter, NoOldMeldBoxStaysThroughTheReshuffle) {
    t.Run(6);
    ASSERT_TRUE(t.engine.keys.Press(platform::GameKey::Enter));
    Dealer& d = t.dealer;
    std::string seen;
    float at = 0;
    for (int frame = 0; frame < 60 * 40 && t.State() != GameState::Swapping; ++frame) {
        t.engine.Step(1 / 60.f);
        at += 1 / 60.f;
        for (CardSlot* meld : {d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3, d.PlayerMeld1,
                               d.PlayerMeld2, d.PlayerMeld3}) {
            const platform::Node& frameNode = meld->frame();
            const float x = frameNode.WorldPosition().x;
            if (meld->Count() == 0 && frameNode.sprite->visible && frameNode.ActiveInHierarchy() &&
                std::abs(x) < t.W() && seen.empty()) {
                seen = std::string(Name(meld->SlotType)) + " in " + Name(t.State()) + " at " +
                       std::to_string(at) + " s";
            }
        }
    }
    EXPECT_EQ(t.State(), GameState::Swapping);
    EXPECT_EQ(seen, "") << "won " << t.game.settings().WinCount() << ", lost "
                        << t.game.settings().LoseCount();
}

// Pictures of the reshuffle after Play again, to look at. Written only when
// TARABEL_PLAY_SHOTS names a folder.
TEST_P(PlayAgainAfter, PicturesOfTheReshuffle) {
    const char* folder = std::getenv("TARABEL_PLAY_SHOTS");
    if (!folder) GTEST_SKIP() << "set TARABEL_PLAY_SHOTS to a folder to write the pictures";
    platform::OffscreenRenderer renderer(t.engine.camera.screenWidth, t.engine.camera.screenHeight,
                                         t.engine.resources, t.engine.log);
    ASSERT_TRUE(renderer.ok());
    t.Run(6);
    renderer.Draw(t.engine);
    const std::string seed = std::to_string(GetParam());
    renderer.SavePng(std::string(folder) + "/reshuffle-" + seed + "-0-dialog.png");
    ASSERT_TRUE(t.engine.keys.Press(platform::GameKey::Enter));
    float at = 0;
    for (float next : {0.2f, 0.7f, 1.1f, 1.4f, 1.7f, 2.f, 3.f, 4.f, 5.5f}) {
        t.Run(next - at);
        at = next;
        renderer.Draw(t.engine);
        char name[64];
        std::snprintf(name, sizeof name, "-%04.1f-%s.png", at, Name(t.State()));
        renderer.SavePng(std::string(folder) + "/reshuffle-" + seed + name);
    }
}

// Seeds whose games end with an empty meld box on the table: won and lost games of each side.
INSTANTIATE_TEST_SUITE_P(Seeds, PlayAgainAfter, ::testing::Values<uint64_t>(2, 4, 7, 9, 10));

}  // namespace

