// The shuffle the dealer asks the deck for, and the deal: the hand size, the hands turned over
// while one card goes to each every 0.2 s, and the hands turned up 2.5 s after the start.
#include <array>

#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/table_context.h"
#include "table/table_events.h"

namespace {

// The fixed hands of the developer deal, seven cards each whatever the hand size.
constexpr std::array<int32_t, 7> kCustomEnemyCards{5, 6, 7, 15, 16, 17, 25};
constexpr std::array<int32_t, 7> kCustomPlayerCards{11, 12, 32, 33, 35, 38, 29};

constexpr float kDealStep = 0.2f;      // between two pairs of cards
constexpr float kHandsUpAfter = 2.5f;  // from the deal's start, whatever the hand size
constexpr float kSpreadAfterUp = 0.1f;

}  // namespace

void Dealer::ShuffleJumping() {
    if (SHUFFLE_NO_DELAY) {
        ShufflePile();
    } else {
        Center->OffLine();
        game_.deck().ShuffleJumping(0, ShuffleProReadyPile, Pile);
    }
    DealIsDone = false;
}

void Dealer::ShufflePro() {
    if (SHUFFLE_NO_DELAY) {
        ShufflePile();
    } else {
        Center->OffLine();
        game_.deck().ShufflePro(0, ShuffleProLeftHand, ShuffleProRightHand, ShuffleProReadyPile,
                                Pile);
    }
    DealIsDone = false;
}

void Dealer::ShufflePile() {
    Center->OffLine();
    // The deck stays busy until the stock is built, so the deal waits for it.
    game_.deck().ShufflePile(Pile);
}

void Dealer::EnemyHandCardSlotUp() {
    EnemyHand->node().localEuler = {0, 0, 180};
}

void Dealer::EnemyHandCardSlotDown() {
    EnemyHand->node().localEuler = {0, 180, 180};
}

void Dealer::PlayerHandCardSlotUp() {
    PlayerHand->node().localEuler = {0, 0, 0};
}

void Dealer::PlayerHandCardSlotDown() {
    PlayerHand->node().localEuler = {0, 180, 0};
}

void Dealer::ShowBadge(const std::string& picture) {
    EnemyHandIcon->sprite->picture = picture;
    EnemyHandIcon->sprite->visible = true;
}

void Dealer::DealCardsToPlayers() {
    CARD_IDS_IN_SWAP.clear();
    Game_Manager& gm = game_.gameManager();
    if (gm.IsOnline()) {
        // Each device deals once per shuffle.
        if (DealIsDone) {
            engine_.log.Line("TARABEL515: FIXED! Card already dealt.");
            return;
        }
        ShowBadge(HumanHandSprite);
    } else {
        ShowBadge(PixelatedHandSprite);
    }
    UpdateMaxNumberOfCardsInHands();
    HideSwapCenterAndMeldSlots();

    EnemyHand->node().localPosition.x = 0;
    PlayerHand->node().localPosition.x = 0;
    EnemyHandCardSlotDown();
    PlayerHandCardSlotDown();
    for (CardSlot* hand : {EnemyHand, PlayerHand}) {
        hand->ShowIcon(true);
        hand->acceptDrops = true;
    }
    game_.sound().PlayAudioWithDelay(Audio::Serving16Cards, 0);

    auto& tweens = engine_.tweens;
    if (DEAL_CUSTOM_CARDS) {
        for (size_t i = 0; i < kCustomEnemyCards.size(); ++i) {
            const float at = kDealStep * float(i);
            const int32_t enemyId = kCustomEnemyCards[i];
            const int32_t playerId = kCustomPlayerCards[i];
            tweens.DelayedCall(node_, at, [this, enemyId] {
                EnemyHand->AddCard(game_.deck().GetCardWithID(enemyId));
            });
            tweens.DelayedCall(node_, at, [this, playerId] {
                PlayerHand->AddCard(game_.deck().GetCardWithID(playerId));
            });
        }
    } else {
        // The first card off the shared stock goes to the room's owner on both devices; in
        // a local game the player is served first.
        const bool guest = gm.IsOnline() && gm.onlineLink && !gm.onlineLink->RoomOwner();
        CardSlot* first = guest ? EnemyHand : PlayerHand;
        CardSlot* second = guest ? PlayerHand : EnemyHand;
        // Online both devices deal in the shared order the stock was built in, whether or not
        // its cards have landed yet (a guest that waited for the order deals while they fly).
        const bool online = gm.IsOnline();
        auto next = [this, online] {
            if (!online) return Pile->TopCard();
            return Pile->CardsList.empty() ? nullptr : Pile->CardsList.front();
        };
        for (int32_t i = 0; i < PlayerHand->MaxNumberOfCards; ++i) {
            tweens.DelayedCall(node_, kDealStep * float(i), [first, second, next] {
                first->AddCard(next());
                second->AddCard(next());
            });
        }
    }
    tweens.DelayedCall(node_, kHandsUpAfter, [this] { TurnHandsUp(); });
    DealIsDone = true;
}

void Dealer::TurnHandsUp() {
    EnemyHand->ShowIcon(false);
    PlayerHand->ShowIcon(false);
    if (!EnemyIsAI || SHOW_ENEMY_CARDS) {
        EnemyHandCardSlotUp();
        for (Card* card : EnemyHand->CardsList) card->SetState(CardState::Enable);
    }
    PlayerHandCardSlotUp();
    for (Card* card : PlayerHand->CardsList) card->SetState(CardState::Enable);
    game_.deck().deckIsBusy = false;
    engine_.tweens.DelayedCall(node_, kSpreadAfterUp, [this] {
        EnemyHand->SpreadCardsInHand(SortBy::PositionX);
        PlayerHand->SpreadCardsInHand(SortBy::PositionX);
        game_.sound().PlayAudioWithDelay(Audio::CardInHandFlip, 0);
        game_.events().Publish(HandsSpread{});
    });
}
