/*
 * Shows the offline notice and takes it away again. ShowOfflineMessage brings the table's baize
 * forward, fits the words, blocks touches and starts one tween on the words; when that tween ends,
 * TakeAway undoes these steps and calls the main menu's buttons in. showing_ covers the time
 * between, so a second request meanwhile changes nothing.
 */
#include "menus/cashier.h"

#include "menus/buttons_manager_main_menu.h"
#include "menus/menus.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/language_manager.h"
#include "settings/table.h"
#include "ui/fitted_text.h"

Cashier::Cashier(PlayContext& game, Menus& menus)
    : game_(game),
      menus_(menus),
      root_(game.engine().root(), "Cashier"),
      blocker_(game, *root_, 0),
      sign_(root_->AddChild("StopSign")),
      text_(root_->AddChild("OfflineText")) {
    // Smaller z is nearer the viewer: -40.5 - 0.5 = -41 puts the notice just before the raised
    // baize.
    root_->localPosition = {0, 0, kBaizeFront - 0.5f};
    sign_.localPosition = {0, 1.3f, 0};
    sign_.sprite = platform::Sprite{.picture = "Menus/StopSign", .size = {3.4f, 3.4f, 0}};
    text_.localPosition = {0, -1.6f, 0};
    text_.text =
        platform::Text{.text = "", .color = platform::Color::FromHex(0xFBF6E9), .bold = true};
    root_->SetActive(false);
}

void Cashier::ShowOfflineMessage() {
    if (showing_) return;
    showing_ = true;
    game_.table().node().localPosition.z = kBaizeFront;
    const float width = 2 * game_.engine().camera.HalfWidth() - 2;
    ui::SetFittedText(text_, game_.languageManager().GetWord("_ONLINE_MESSAGE_"),
                      {width, 2.2f, 0.55f, true});
    // The last showing left the words at 1.1; without this reset they would not grow again.
    text_.localScale = {1, 1, 1};
    root_->SetActive(true);
    blocker_.Block(true);
    game_.engine()
        .tweens.Scale(text_, 1.1f, 4.5f)
        .SetEase(platform::Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([this] { TakeAway(); });
}

void Cashier::TakeAway() {
    game_.table().node().localPosition.z = felt::Table::kDepth;
    root_->SetActive(false);
    blocker_.Block(false);
    showing_ = false;
    menus_.mainMenu().ShowButtons();
}
