// The table's single keys press its buttons as a click does, and only while a click would
// reach them.
#include "playscreen/table_keys.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/scene_manager.h"
#include "support/headless_game.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"

namespace {

TEST(TableKeys, AKeyReachesAButtonOnlyWhereAClickWould) {
    support::HeadlessGame h;
    platform::Node& button = h.engine.sceneRoot().AddChild("Button");
    int clicks = 0;
    button.touch = platform::TouchArea{.onClick = [&clicks] { ++clicks; }};
    EXPECT_TRUE(PressLikeAClick(button));
    button.touch->enabled = false;
    EXPECT_FALSE(PressLikeAClick(button));
    button.touch->enabled = true;
    button.SetActive(false);
    EXPECT_FALSE(PressLikeAClick(button));
    EXPECT_EQ(clicks, 1);
}

TEST(TableKeys, InAGameSortsTheHandDuringTheSwapAndEscapeArmsTheExit) {
    support::HeadlessGame h;
    h.game.Start();
    h.Run(20);  // splash and set-up, on to the main menu
    h.game.gameManager().gameLocation = GameLocation::Local;
    h.game.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0);
    for (int i = 0; i < 60 && h.game.gameManager().gameState() != GameState::Swapping; ++i) {
        h.Run(0.5f);
    }
    ASSERT_EQ(h.game.gameManager().gameState(), GameState::Swapping);
    h.Run(3);  // the sort buttons have come in
    CardSlot& hand = *h.game.dealer().PlayerHand;
    const SortBy before = hand.SwapSortBy;
    h.engine.keys.Press(platform::GameKey::Sort);
    h.Run(1);
    EXPECT_NE(hand.SwapSortBy, before);

    // A mouse resting on the sort button shows its key.
    Buttons_Manager_Playing& buttons = h.game.buttonsManagerPlaying();
    platform::Node& sort = buttons.ButtonSortPlayerHandCards;
    platform::Node* caption = sort.Find("KeyCaption");
    ASSERT_TRUE(caption && caption->text);
    EXPECT_FALSE(caption->text->visible);
    sort.touch->onHover(true);
    EXPECT_TRUE(caption->text->visible);
    EXPECT_EQ(caption->text->text, "Tecla S");  // Spanish, the first start's language
    sort.touch->onHover(false);
    EXPECT_FALSE(caption->text->visible);

    const float rest = buttons.ButtonExitGame.localPosition.x;
    h.engine.keys.Press(platform::GameKey::Escape);
    h.Run(0.7f);
    EXPECT_LT(buttons.ButtonExitGame.localPosition.x, rest);  // armed: one more press leaves
}

}  // namespace
