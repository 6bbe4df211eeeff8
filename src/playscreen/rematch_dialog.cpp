// The rematch dialog: online with the two swords that cross when both players want another
// game; locally saying the result and asking to play again. And the good-game bubble shown
// when the opponent leaves.
#include <algorithm>
#include <cmath>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/pile_hint.h"
#include "playscreen/play_context.h"
#include "playscreen/winderr.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "ui/dialog_keys.h"
#include "ui/fitted_text.h"

using platform::Ease;
using platform::Node;
using platform::Vec3;

namespace {

constexpr Vec3 kSwordSize{0.6f, 2.25f, 0};
// Where the swords stand in the dialog: the player's at rest at local x 0, the opponent's
// waiting unseen at -4, both in the band between the title and the buttons.
constexpr Vec3 kSwordsPlace{1.05f, 0.3f, -0.01f};
constexpr float kAway = 5;          // the dialog leaves to this far beyond the right edge
constexpr float kDialogX = 2.425f;  // the dialog's centre, in from the right edge
// The question's line: in the middle of the dialog locally, over the swords online.
constexpr float kQuestionY = 0.3f;
constexpr float kRematchQuestionY = 0.95f;
constexpr float kExitBelowDialogY = -3.3f;
// The picture is 480 x 560, drawn 4.48 high; its red title band runs from 40 to 120 down from
// the top: the title is centred on the band.
constexpr float kDialogHeight = 4.48f;
constexpr float kTitleBandY = (280.f - 80.f) / 560.f * kDialogHeight;
constexpr float kRowGap = 0.08f;  // between the dialog and the rows of cards above and below

const platform::Color kInk = platform::Color::FromHex(0x2B2420);

void Sword(Node& sword, const char* picture, float x) {
    sword.localPosition = {x, 0, 0};
    sword.sprite = platform::Sprite{.picture = picture, .size = kSwordSize};
}

}  // namespace

// The red title band of the dialog, and the line where the swords stand online.
ui::TextBox Buttons_Manager_Playing::RematchTitleBox() {
    return {3.3f, 0.42f, 0.42f, false};
}
ui::TextBox Buttons_Manager_Playing::PlayAgainBox() {
    return {3.3f, 0.36f, 0.36f, false};
}

// The dialog stands between the two rows of cards, touching neither: on a screen whose rows
// leave less room than its picture's height, it is drawn smaller.
float Buttons_Manager_Playing::RematchDialogScale() {
    Dealer& d = game_.dealer();
    const float y = RematchDialogBox.WorldPosition().y;
    auto halfCard = [](const CardSlot& row) {
        return Card::kHeight * std::abs(row.node().LossyScale().y) / 2;
    };
    const float above = d.EnemyMeld1->node().WorldPosition().y - halfCard(*d.EnemyMeld1) - y;
    const float below = y - d.PlayerMeld1->node().WorldPosition().y - halfCard(*d.PlayerMeld1);
    const float room = 2 * (std::min(above, below) - kRowGap);
    return std::clamp(room / kDialogHeight, 0.5f, 1.f);
}

void Buttons_Manager_Playing::BuildRematchDialog() {
    RematchDialogBox.localPosition.x = worldScreenWidth + kAway;
    const float scale = RematchDialogScale();
    RematchDialogBox.localScale = {scale, scale, 1};
    RematchTitleText.localPosition = {0, kTitleBandY, -0.01f};
    // Cream on the dialog's red title band.
    RematchTitleText.text = platform::Text{
        .text = "", .height = 0.42f, .color = platform::Color::FromHex(0xFBF6E9), .bold = true};
    PlayAgainText.localPosition = {0, kQuestionY, -0.01f};
    PlayAgainText.text =
        platform::Text{.text = "", .height = 0.36f, .color = kInk, .visible = false};
    RematchDialogBox.Find("Swords")->localPosition = kSwordsPlace;
    Sword(RematchPlayerSword, "PlayScreen/SwordPlayer", 0);
    Sword(RematchEnemySword, "PlayScreen/SwordEnemy", -4);
    RematchEnemySword.SetAlpha(0);
}

// Every result other than the two wins reads as a tie, NoWinner among them.
const char* Buttons_Manager_Playing::ResultKey() const {
    switch (result_) {
        case GameState::PlayerWins:
            return "_YOU_WIN_";
        case GameState::EnemyWins:
            return "_YOU_LOSE_";
        default:
            return "_TIE_";
    }
}

// The result in words: against a person its name wins, when it is known.
std::string Buttons_Manager_Playing::ResultWords(bool local) const {
    Language_Manager& words = game_.languageManager();
    const std::string name = opponentName ? opponentName() : "";
    if (local || result_ != GameState::EnemyWins || name.empty()) return words.GetWord(ResultKey());
    std::string text = words.GetWord("_NAME_WINS_");
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, name);
    return text;
}

void Buttons_Manager_Playing::OfferRematchDialog(bool local) {
    Language_Manager& words = game_.languageManager();
    // The result first, then the question: play again locally, a rematch online, where the
    // swords stand between the two.
    ui::SetFittedText(RematchTitleText, ResultWords(local), RematchTitleBox());
    ui::SetFittedText(PlayAgainText, words.GetWord(local ? "_PLAY_AGAIN_" : "_REMATCH_"),
                      PlayAgainBox());
    PlayAgainText.text->visible = true;
    PlayAgainText.localPosition.y = local ? kQuestionY : kRematchQuestionY;
    RematchDialogBox.Find("Swords")->SetActive(!local);
    for (Node* sword : {&RematchPlayerSword, &RematchEnemySword}) engine_.tweens.Kill(*sword);
    RematchPlayerSword.localPosition.x = 0;
    RematchPlayerSword.localEuler = {0, 0, 0};
    RematchEnemySword.SetAlpha(0);
    RematchEnemySword.localPosition.x = -4;
    RematchEnemySword.localEuler = {0, 0, 0};
    RematchButtonYes.SetAlpha(1);
    RematchButtonYes.touch->enabled = true;
    RematchButtonNo.touch->enabled = true;
    remotePlayerPleaseWaitSpinImage.sprite->visible = false;
    rematchOffered_ = true;
    engine_.tweens.Kill(RematchDialogBox);
    engine_.tweens.DelayedCall(RematchDialogBox, 5, [this, local] {
        SlideX(RematchDialogBox, worldScreenWidth - kDialogX).OnComplete([this, local] {
            if (!local) PutExit(ExitPlace::Hidden);
        });
        // Locally the armed exit stays, moved down out of the dialog's way to where the
        // player's sort button stood: one tap still leaves.
        if (local) engine_.tweens.LocalMoveY(ButtonExitGame, kExitBelowDialogY, 0.5f);
    });
}

bool Buttons_Manager_Playing::RematchDialogUp() const {
    return rematchOffered_ &&
           std::abs(RematchDialogBox.localPosition.x - (worldScreenWidth - kDialogX)) < 0.01f;
}

bool Buttons_Manager_Playing::OnKey(platform::GameKey key) {
    if (RematchDialogUp()) {
        switch (ui::DialogKeyPress(key, true)) {
            case ui::DialogPress::Ok:
                if (RematchButtonYes.touch->enabled) PlayerWantRematch();
                break;
            case ui::DialogPress::Cancel:
                if (RematchButtonNo.touch->enabled) PlayerDoNotWantRematch();
                break;
            case ui::DialogPress::None:
                break;
        }
        return true;
    }
    if (key != platform::GameKey::Escape) return false;
    OnExitGame();
    return true;
}

// Yes goes deaf at once, so a second tap during the push animation can't answer twice. Online, No
// stays active: the player can still back out while waiting for the opponent.
void Buttons_Manager_Playing::PlayerWantRematch() {
    RematchButtonYes.touch->enabled = false;
    PutExit(ExitPlace::Away);
    if (!IsOnline()) {
        RematchButtonNo.touch->enabled = false;
        PushAnimation(RematchButtonYes, [this] { StartLocalRematch(); });
        return;
    }
    PushAnimation(RematchButtonYes, [this] {
        if (OnlineLink* link = game_.gameManager().onlineLink) link->ReportRematch();
    });
}

// A new game against the computer: the table is cleared as for an online rematch and the
// play scene opens again, which shuffles and deals.
void Buttons_Manager_Playing::StartLocalRematch() {
    // The phase has to change before the scene opens, because the opening scene sets ShuffleCards
    // itself. The pile and swap hints also hide on GameRematch.
    game_.gameManager().SetGameState(GameState::GameRematch);
    rematchOffered_ = false;
    engine_.tweens.Kill(RematchDialogBox);
    engine_.tweens.LocalMoveX(RematchDialogBox, worldScreenWidth + kAway, 0.5f)
        .SetEase(Ease::InBack)
        .OnComplete([this] { game_.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0); });
}

// Both buttons stop taking touches before the animation, so a late Yes can't follow the No.
void Buttons_Manager_Playing::PlayerDoNotWantRematch() {
    RematchButtonYes.touch->enabled = false;
    RematchButtonNo.touch->enabled = false;
    PutExit(ExitPlace::Away);
    PushAnimation(RematchButtonNo, [this] { LeaveAfterNoRematch(); });
}

// Takes the game down in order: the refusal is reported while online, both computer players are
// stopped, and only then does the phase go to Idle and the table clear. The main menu waits until
// the dialog has slid out.
void Buttons_Manager_Playing::LeaveAfterNoRematch() {
    OnlineLink* link = game_.gameManager().onlineLink;
    if (IsOnline() && link) link->ReportNoRematch();
    game_.ai().Abort();
    game_.aiPlayer().Abort();
    game_.gameManager().SetGameState(GameState::Idle);
    game_.pileHint().Hide();
    HideButtons(0.125f, false);
    game_.dealer().HideAllSlots();
    game_.winderr().HideBoard(true);
    HideChatButton();
    rematchOffered_ = false;
    engine_.tweens.LocalMoveX(RematchDialogBox, worldScreenWidth + kAway, 0.5f)
        .SetEase(Ease::InBack)
        .OnComplete([this] {
            // The opponent is stopped once more after the half-second slide, just before the main
            // menu takes over.
            game_.ai().Abort();
            game_.dealer().GoToMainMenu(0);
        });
}

// Handles one player's wish at a time, with isMine telling whose it is. The second wish normally
// finds the first one's sword already out, and ShowBothWantRematch counts on that: it brings out
// only the sword of the player who has just answered.
void Buttons_Manager_Playing::RematchRequested(bool isMine) {
    // Whether both players want it is the online layer's to tell; without it there is none.
    const OnlineLink* link = game_.gameManager().onlineLink;
    if (!link) return;
    if (link->IsRoomReadyToRematch()) {
        ShowBothWantRematch(isMine);
    } else {
        ShowFirstRematchWish(isMine);
    }
}

void Buttons_Manager_Playing::ShowBothWantRematch(bool isMine) {
    if (OnlineLink* link = game_.gameManager().onlineLink) link->GetShuffledCardsToPlayOnline();
    platform::Tweens& tweens = engine_.tweens;
    RematchButtonYes.touch->enabled = false;
    RematchButtonNo.touch->enabled = false;
    // The player answered last: the opponent's sword, already tilted and waiting at -2.5, only has
    // to move on to -1.3, while the player's goes from 0 to -0.8.
    if (isMine) {
        game_.sound().PlayAudioWithDelay(Audio::SwordsCross, 0.25f);
        tweens.Fade(RematchButtonYes, 0, 0.5f);
        tweens.LocalMoveX(RematchPlayerSword, -0.8f, 0.5f).SetEase(Ease::OutBack);
        tweens.LocalRotate(RematchPlayerSword, {0, 0, 40}, 0.5f).SetEase(Ease::OutSine);
        tweens.LocalMoveX(RematchEnemySword, -1.3f, 0.5f).SetEase(Ease::OutBack);
    } else {
        // The opponent answered last: the sword fades in for 0.5 s and then moves from -4 to -1.3
        // in another 0.5 s, which ends before the dialog starts to leave at 1.5 s.
        tweens.Fade(RematchEnemySword, 1, 0.5f).OnComplete([this] {
            game_.sound().PlayAudioWithDelay(Audio::SwordsCross, 0.25f);
            engine_.tweens.LocalMoveX(RematchEnemySword, -1.3f, 0.5f).SetEase(Ease::OutBack);
            engine_.tweens.LocalRotate(RematchEnemySword, {0, 0, -40}, 0.5f).SetEase(Ease::OutSine);
        });
    }
    Node& spinner = remotePlayerPleaseWaitSpinImage;
    // The spinner's rotation loops without end, so it has to be killed here; fading alone would
    // leave it turning unseen.
    tweens.Fade(spinner, 0, 0.5f).OnComplete([this, &spinner] {
        engine_.tweens.Kill(spinner);
        spinner.sprite->visible = false;
    });
    // The start is reported when the slide ends, about 2 s after both wishes are known, so the
    // swords are seen to cross first.
    tweens.DelayedCall(RematchDialogBox, 1.5f, [this] {
        rematchOffered_ = false;
        engine_.tweens.LocalMoveX(RematchDialogBox, worldScreenWidth + kAway, 0.5f)
            .SetEase(Ease::InOutBack)
            .OnComplete([this] {
                if (OnlineLink* link = game_.gameManager().onlineLink) link->ReportStartRematch();
            });
    });
}

void Buttons_Manager_Playing::ShowFirstRematchWish(bool isMine) {
    platform::Tweens& tweens = engine_.tweens;
    game_.sound().PlayAudioWithDelay(Audio::SwordSlash, 0.5f);
    if (isMine) {
        tweens.Fade(RematchButtonYes, 0, 0.5f);
        tweens.LocalMoveX(RematchPlayerSword, -0.8f, 0.5f).SetEase(Ease::OutBack);
        tweens.LocalRotate(RematchPlayerSword, {0, 0, 40}, 0.5f).SetEase(Ease::OutSine);
        // The spinner waits with the player for the opponent's answer.
        Node& spinner = remotePlayerPleaseWaitSpinImage;
        // A spin left over from before is stopped first, or two endless rotations would turn the
        // same node.
        engine_.tweens.Kill(spinner);
        spinner.localEuler = {0, 0, 0};
        spinner.SetAlpha(0);
        spinner.sprite->visible = true;
        tweens.Fade(spinner, 1, 0.5f);
        // Each loop adds a full turn of 360 degrees in one second.
        tweens.LocalRotate(spinner, {0, 0, -360}, 1, platform::RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, platform::LoopType::Restart)
            .SetDelay(0.333f);
    } else {
        tweens.Fade(RematchEnemySword, 1, 0.5f);
        // The sword stops at -2.5, short of the crossing place at -1.3, and waits there for the
        // player's answer.
        tweens.LocalMoveX(RematchEnemySword, -2.5f, 0.5f).SetEase(Ease::OutBack);
        tweens.LocalRotate(RematchEnemySword, {0, 0, -40}, 0.5f).SetEase(Ease::OutSine);
    }
}

// Killing the dialog's tweens first keeps an unfinished slide from working against this one. The
// exit and its hint come back only when the dialog is out of the way.
void Buttons_Manager_Playing::EnemyDoNotWantRematch() {
    HideChatButton();
    ShowGoodGameByeMessageBubble();
    rematchOffered_ = false;
    engine_.tweens.Kill(RematchDialogBox);
    engine_.tweens.LocalMoveX(RematchDialogBox, worldScreenWidth + kAway, 0.5f)
        .SetEase(Ease::InBack)
        .OnComplete([this] {
            SlideExit(ExitPlace::Rest);
            ShowExitHint();
        });
}

// Leaving the table while the dialog stands (a lost connection's Back or Retry): it goes with it.
void Buttons_Manager_Playing::SendRematchDialogAway() {
    if (RematchDialogBox.localPosition.x >= worldScreenWidth + kAway - 0.01f) return;
    rematchOffered_ = false;
    engine_.tweens.Kill(RematchDialogBox);
    engine_.tweens.LocalMoveX(RematchDialogBox, worldScreenWidth + kAway, 0.5f)
        .SetEase(Ease::InBack);
}

// Unlike the other ways out, nothing follows this slide: the exit button and the scene stay as
// they are.
void Buttons_Manager_Playing::HideRematchDialogBox() {
    rematchOffered_ = false;
    engine_.tweens.Kill(RematchDialogBox);
    engine_.tweens.LocalMoveX(RematchDialogBox, worldScreenWidth + kAway, 0.5f)
        .SetEase(Ease::InOutBack)
        .SetDelay(1.5f);
}

// The words are looked up at each showing, so they follow the current language. With
// worldScreenHeight at 5 the bubble drops from 7 to 3.8; a hide still waiting is killed first, or
// it would pull the bubble up again.
void Buttons_Manager_Playing::ShowGoodGameByeMessageBubble() {
    Node& bubble = GoodGameByeMessageBubble;
    bubble.Find("Words")->text->text = game_.languageManager().GetWord("_GOOD_GAME_BYE_");
    engine_.tweens.Kill(bubble);
    bubble.localPosition.x = worldScreenWidth - 2.2f;
    bubble.localPosition.y = worldScreenHeight + 2;
    engine_.tweens.LocalMoveY(bubble, worldScreenHeight - 1.2f, 0.5f).SetEase(Ease::OutBack);
}

// The bubble rises from wherever it is, since the kill may cut its drop short. The delay holds
// back only the rise, not the kill.
void Buttons_Manager_Playing::HideGoodGameByeMessageBubble(float hideDelay) {
    Node& bubble = GoodGameByeMessageBubble;
    engine_.tweens.Kill(bubble);
    engine_.tweens.LocalMoveY(bubble, worldScreenHeight + 2, 0.5f)
        .SetEase(Ease::InBack)
        .SetDelay(hideDelay);
}
