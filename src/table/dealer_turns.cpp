// The stock during the turns and after the game: turning its top card up beside it, and the
// reveals of the opponent's hand and of the rest of the stock when a game ends.
#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/table_context.h"
#include "table/table_events.h"

using platform::Vec3;

namespace {

constexpr float kTurnUpOffsetX = 0.8f;  // the turned-up card lies this far right of the stock
constexpr float kTurnUpSlide = 0.125f;
constexpr float kTurnUpSettle = 0.5f;  // from the flip until the card may be taken

}  // namespace

bool Dealer::FlipTopPileCard() {
    // A side at its limit must give a card before another is offered.
    if (side(SideId::Enemy).AtLimit() || side(SideId::Player).AtLimit()) return false;
    // The stock button stays enabled through the player's turn; an empty stock has nothing
    // to turn up.
    Card* card = Pile->TopCard();
    if (!card) return false;
    TopPileCardAnimationRunningNotToFaceUp = true;
    // Online, the other device turns the same card up.
    Game_Manager& gm = game_.gameManager();
    if (gm.IsOnline() && gm.onlineLink) gm.onlineLink->ReportTopCardFlipped();

    // A card on offer that nobody took is discarded when the next one is turned up.
    if (Center->Count() == 1) {
        Card* waiting = Center->CardsList.front();
        waiting->SetState(CardState::Disabled);
        Trash->AddCard(waiting);
    }
    game_.events().Publish(StockCardTurnedUp{card, Pile->Count() == 1});
    if (card->Facing == CardFacing::Down) {
        game_.sound().PlayAudioWithDelay(Audio::CardSlice, 0);
    }

    const Vec3 pile = Pile->node().WorldPosition();
    const Vec3 to{pile.x + kTurnUpOffsetX, pile.y, card->node().WorldPosition().z};
    engine_.tweens.Move(card->node(), to, kTurnUpSlide)
        .SetEase(platform::Ease::OutSine)
        .OnComplete([this, card] {
            card->Flip(CardFacing::Up, 0, true, card->LiftScale, card->RestScale);
            // On the dealer's node: picking the card up must not cancel the end of the
            // turn-up.
            engine_.tweens.DelayedCall(node_, kTurnUpSettle, [this, card] {
                card->CastShadow(true);
                TopPileCardAnimationRunningNotToFaceUp = false;
                const bool programsTurn =
                    EnemyIsAI && game_.gameManager().gameState() == GameState::EnemysTurn;
                card->SetState(programsTurn ? CardState::Disabled : CardState::Enable);
                ShowAllMleds(1.333f);
            });
        });

    if (gm.gameState() == GameState::SwappingDone) gm.SetGameState(GameState::FlipTheCoin);
    return true;
}

void Dealer::RevealCardsInEnemyHand(float wait) {
    for (size_t i = 0; i < EnemyHand->CardsList.size(); ++i) {
        Card& card = *EnemyHand->CardsList[i];
        // Half a turn in the plane of the table, so the face reads the right way up.
        card.node().localEuler.z += 180;
        card.Flip(CardFacing::Up, 0.125f * float(i) + wait, true, 1, card.node().localScale.x);
    }
}

void Dealer::RevealCardsInPile(float wait) {
    game_.events().Publish(StockRevealed{});
    engine_.tweens.DelayedCall(node_, wait, [this] {
        const int32_t n = Pile->Count();
        for (int32_t i = 0; i < n; ++i) {
            engine_.tweens.DelayedCall(node_, 0.075f * float(i),
                                       [this] { PileRevealed->AddCard(Pile->TopCard()); });
        }
        engine_.tweens.DelayedCall(node_, Pile->AddSpeed + float(n) * 0.1f,
                                   [this] { PileRevealed->SpreadCardsInPileRevealed(); });
    });
}
