// The machine: construction, the dispatcher, Abort, the turn start and the steps of the states
// that are not choices (those are in ai_meld_search.cpp).
#include <string>

#include "ai/ai.h"
#include "ai/expert_mind.h"
#include "platform/engine.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/room.h"
#include "table/table_context.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Vec3;

namespace {

// In front of every card, a held one (at -2 x the deck's top depth) included.
constexpr float kCursorZ = -45;
// The pictures are 100 x 140 pixels with the fingertip at the top centre.
constexpr Vec3 kCursorSize{1.2f, 1.68f, 0};

}  // namespace

Ai::Ai(TableContext& game, AiSide side, const std::string& name)
    : AI_PLAYING_SIDE(side),
      game_(game),
      engine_(game.engine()),
      node_(game.engine().root().AddChild(name)) {
    WatchTable();
    WatchLevel();
    platform::Node& root = engine_.root();
    Pivot = &root.AddChild(name + "Pivot");
    Cursor = &root.AddChild(name + "Cursor");
    Cursor->sprite = platform::Sprite{.picture = HandUp, .size = kCursorSize};
    // The enemy's hand reaches down from the top edge, the player's up from the bottom.
    if (side == AiSide::ENEMY) Cursor->localEuler = {0, 0, 180};
    Cursor->localPosition = {0, SideSign() * (game.room().Height() + 1.5f), kCursorZ};

    _aiStateText = &root.AddChild(name + "StateText");
    _aiStateText->localPosition = {-6.5f, SideSign() * 4.6f, kCursorZ};
    _aiStateText->text =
        platform::Text{.text = "", .height = 0.35f, .align = platform::HAlign::Left};

    engine_.OnFrame(node_, [this](float) { Update(); });
    SetAiPlayingSide();
    _aiStateText->text->text = SHOW_AI_STATE_TEXT ? std::string("Ai: ") + Name(_aiState) : "";
}

Ai::~Ai() {
    // The cursor may hang under the pivot in the middle of a wag.
    if (Cursor->parent() != Pivot) Cursor->Destroy();
    Pivot->Destroy();
    _aiStateText->Destroy();
    node_.Destroy();
}

float Ai::SideSign() const {
    return AI_PLAYING_SIDE == AiSide::ENEMY ? 1.f : -1.f;
}

void Ai::SetAiPlayingSide() {
    const SideId id = AI_PLAYING_SIDE == AiSide::ENEMY ? SideId::Enemy : SideId::Player;
    own_ = &game_.dealer().side(id);
    others_ = &game_.dealer().side(Other(id));
}

std::vector<CardSlot*> Ai::OwnMelds() const {
    const auto& melds = Own().Melds();
    return {melds.begin(), melds.end()};
}
std::vector<CardSlot*> Ai::OpponentMelds() const {
    const auto& melds = Others().Melds();
    return {melds.begin(), melds.end()};
}

bool Ai::IsOwnMeld(const CardSlot* slot) const {
    return Own().IsMeld(slot);
}

bool Ai::IsOwnTurn() const {
    const GameState s = game_.gameManager().gameState();
    return AI_PLAYING_SIDE == AiSide::ENEMY ? s == GameState::EnemysTurn
                                            : s == GameState::PlayersTurn;
}

bool Ai::SplitOwnMelds() {
    return game_.dealer().SplitMelds(Own().Id());
}

void Ai::ResizeAndMoveOwnSlots() {
    Dealer& d = game_.dealer();
    if (AI_PLAYING_SIDE == AiSide::ENEMY) {
        d.ResizeAndMoveEnemySlots();
    } else {
        d.ResizeAndMovePlayerSlots();
    }
}

void Ai::SetAiState(AiState state) {
    _aiState = state;
    if (stateWatcher) stateWatcher(state);
    Think();
}

void Ai::Think() {
    if (idleWhenOnline_ && game_.gameManager().IsOnline()) return;
    _aiStateText->text->text = SHOW_AI_STATE_TEXT ? std::string("Ai: ") + Name(_aiState) : "";

    switch (_aiState) {
        case AiState::Idle:
            return OnIdle();
        case AiState::Swap:
            return OnSwap();
        case AiState::SortCards:
            return OnSortCards();
        case AiState::AddCardToSwap:
            return OnAddCardToSwap();
        case AiState::IsAiTurn:
            return engine_.routines.Start(node_, OnIsAiTurn());
        case AiState::AiWasForced:
            return OnAiWasForced();
        case AiState::CardInCenter:
            return OnCardInCenter();
        case AiState::CardInPile:
            return OnCardInPile();
        case AiState::MakeMeld:
            return OnMakeMeld();
        case AiState::KeepAdding:
            return OnKeepAdding();
        case AiState::SplitMelds:
            return OnSplitMelds();
        case AiState::JoinToMeld:
            return OnJoinToMeld();
        case AiState::NoNoNoTakeIt:
            return SetAiState(TryToInsertPlayingCardInPlayerMelds() > 0 ? AiState::Idle
                                                                        : AiState::TryCardInPile);
        case AiState::TryCardInPile:
            return OnTryCardInPile();
        case AiState::ComboMelds:
            return OnComboMelds();
        case AiState::Hand4or3Cards:
            return OnHand4or3Cards();
        case AiState::PayCard:
            return OnPayCard();
        case AiState::ForceCard:
            return OnForceCard();
        case AiState::AddToCenter:
            return OnAddToCenter();
        case AiState::EndTurn:
        case AiState::AiWins:
            return SetAiState(AiState::Idle);
        case AiState::TrashGame:
            return OnTrashGame();
    }
}

void Ai::Abort() {
    // The turn start's wait is stopped too, so the machine cannot resume afterwards.
    StopOwnAnimations();
    engine_.routines.Stop(node_);
    SetAiState(AiState::Idle);
    HoldingCard = nullptr;
}

// The wag's turns and its grip run on the pivot: stopping them too is what keeps the machine
// from gripping a card afterwards.
void Ai::StopOwnAnimations() {
    engine_.tweens.Kill(node_);
    engine_.tweens.Kill(*Cursor);
    engine_.tweens.Kill(*Pivot);
    if (Cursor->parent() == Pivot) Cursor->SetParent(engine_.root());
    Pivot->localEuler = {0, 0, 0};
}

// Cards still on their way are put in their places at once; their landing steps run now
// rather than being lost.
void Ai::SettleCards() {
    for (Card* card : game_.deck().CardsList) {
        if (engine_.tweens.IsTweening(card->node())) engine_.tweens.Kill(card->node(), true);
    }
}

void Ai::Update() {
    const Vec3 c = Cursor->WorldPosition();
    if (HoldingCard) {
        platform::Node& card = HoldingCard->node();
        card.SetWorldPosition({c.x + 0.2f, c.y - 0.45f, card.WorldPosition().z});
    }
    if (Cursor->parent() != Pivot) Pivot->SetWorldPosition({c.x, c.y + SideSign(), c.z});
}

platform::Routine Ai::OnIsAiTurn() {
    if (Expert()) PrepareOffered();
    co_await platform::Seconds{1.333f};
    if (engine_.tweens.PlayingCount() > 0) {
        int inMelds = 0;
        for (CardSlot* meld : OwnMelds()) inMelds += meld->Count();
        if (inMelds == OwnHand()->MaxNumberOfCards + 1) {
            engine_.log.Line("TARABEL515: AI wins thanks to Player ");
            SetAiState(AiState::AiWins);
            co_return;
        }
        // Only what the machine is about to play over: the buttons around the table and the
        // table's own timed steps go on (an exit the player is arming stays armed).
        StopOwnAnimations();
        SettleCards();
    }
    Dealer& d = game_.dealer();
    if (d.TopcardPileIsFaceUp()) {
        SetAiState(AiState::CardInPile);
    } else if (d.Center->Count() > 0) {
        SetAiState(AiState::CardInCenter);
    } else {
        SetAiState(AiState::AiWasForced);
    }
}

// --- the plain steps ---

void Ai::OnIdle() {
    PlayingCard = nullptr;
    HoldingCard = nullptr;
    engine_.tweens.Move(*Cursor, CursorOutsideScreen_Position(0, 0), CursorOutsideScreen_Time())
        .SetEase(Ease::InOutSine);
}

void Ai::OnSwap() {
    engine_.tweens.DelayedCall(node_, 2.5f, [this] { SetAiState(AiState::SortCards); });
    if (turnsUpFirstStockCard_) engine_.routines.Start(node_, TurnUpStockAfterSwap());
}

platform::Routine Ai::TurnUpStockAfterSwap() {
    co_await platform::WaitUntil{[this] {
        return game_.gameManager().gameState() != GameState::Swapping &&
               _aiState == AiState::Idle && !game_.deck().deckIsBusy;
    }};
    if (game_.gameManager().gameState() == GameState::SwappingDone) TurnUpFirstStockCard();
}

// As the turned stock card is taken in a turn, without taking it: the hand flies over the
// stock, presses it, and parks again.
void Ai::TurnUpFirstStockCard() {
    const float s = SideSign();
    const Vec3 pile = game_.dealer().Pile->node().WorldPosition();
    Cursor->SetWorldPosition(CursorOutsideScreenfromPosition_Position(pile, 0, 0));
    const Vec3 over = CursorOverPosition_Position(pile, 0, s);
    engine_.tweens.Move(*Cursor, over, CursorToPosition_Time(over)).OnComplete([this, pile, s] {
        // The other device may have turned the first card up while the hand flew: a press
        // now would turn up a card of the first turn.
        if (game_.gameManager().gameState() == GameState::SwappingDone) PressStockButton();
        const Vec3 aside{pile.x + 0.8f, pile.y + s * 1.25f, Cursor->WorldPosition().z};
        engine_.tweens.Move(*Cursor, aside, 0.125f).SetEase(Ease::OutSine);
        // By now the first turn may be the machine's own: then its turn start leads on.
        engine_.tweens.DelayedCall(node_, 1, [this] {
            if (_aiState == AiState::Idle) OnIdle();
        });
    });
}

void Ai::OnSortCards() {
    const int presses = engine_.random.Range(0, 1) > 0.5f ? 2 : 1;
    const Vec3 button = OwnSortButtonPosition();
    const float s = SideSign();
    Cursor->SetWorldPosition(CursorOutsideScreenfromPosition_Position(button, 0, 0));
    engine_.tweens
        .Move(*Cursor, CursorOverPosition_Position(button, s * -0.25f, s * 0.5f),
              CursorToPosition_Time(button))
        .SetEase(Ease::OutSine)
        .OnComplete([this, presses] { PressSortButton(presses); });
}

void Ai::PressSortButton(int pressesLeft) {
    TouchAnimation(0.25f, false);
    PressOwnSortButton();
    if (pressesLeft > 1) {
        engine_.tweens.DelayedCall(node_, 1,
                                   [this, pressesLeft] { PressSortButton(pressesLeft - 1); });
    } else {
        SetAiState(AiState::AddCardToSwap);
    }
}

void Ai::OnAddCardToSwap() {
    if (Expert()) return ExpertSwap();
    engine_.tweens.DelayedCall(node_, 1, [this] {
        MoveCardTo(getWorstCardAiHand(), game_.dealer().Swap, true, false, true);
    });
}

void Ai::OnAiWasForced() {
    PlayingCard = nullptr;
    if (SplitOwnMelds()) {
        engine_.tweens.DelayedCall(node_, 1, [this] { SetAiState(AiState::KeepAdding); });
    } else {
        SetAiState(AiState::KeepAdding);
    }
}

void Ai::OnCardInCenter() {
    PlayingCard = game_.dealer().Center->TopCard();
    SetAiState(AiState::MakeMeld);
}

void Ai::OnCardInPile() {
    Dealer& d = game_.dealer();
    const float offset = d.TopcardPileIsFaceUp() ? 0.8f : 0;
    const float s = SideSign();
    const Vec3 pile = d.Pile->node().WorldPosition();
    Cursor->SetWorldPosition(CursorOutsideScreenfromPosition_Position(pile, offset, 0));
    const Vec3 over = CursorOverPosition_Position(pile, offset, s);
    engine_.tweens.Move(*Cursor, over, CursorToPosition_Time(over)).OnComplete([this, pile, s] {
        PressStockButton();
        if (Expert()) PrepareOffered();
        const Vec3 aside{pile.x + 0.8f, pile.y + s * 1.25f, Cursor->WorldPosition().z};
        engine_.tweens.Move(*Cursor, aside, 0.125f).SetEase(Ease::OutSine);
        engine_.tweens.DelayedCall(node_, 1, [this] {
            PlayingCard = game_.dealer().Pile->TopCard();
            SetAiState(AiState::MakeMeld);
        });
    });
}

void Ai::OnSplitMelds() {
    if (SplitOwnMelds()) {
        engine_.tweens.DelayedCall(node_, 1, [this] { SetAiState(AiState::ComboMelds); });
    } else {
        SetAiState(AiState::ComboMelds);
    }
}

void Ai::OnTryCardInPile() {
    SetAiState(game_.dealer().Pile->Count() == 0 ? AiState::TrashGame : AiState::CardInPile);
}

void Ai::OnForceCard() {
    if (Others().Hand().Count() > 0 && TryToInsertPlayingCardInPlayerMelds() > 0) return;
    SetAiState(AiState::AddToCenter);
}

void Ai::OnAddToCenter() {
    MoveCardTo(PlayingCard, game_.dealer().Center, true, true, false);
}

void Ai::OnTrashGame() {
    MoveCardTo(PlayingCard, game_.dealer().Trash, true, true, false);
}

// The computer opponent plays when the opponent is the computer's; the player's side only
// with --autoplay.
void Ai::WatchTable() {
    const bool enemy = AI_PLAYING_SIDE == AiSide::ENEMY;
    const GameState ownTurn = enemy ? GameState::EnemysTurn : GameState::PlayersTurn;
    watch_.Add(
        game_.events().SubscribePhases({GameState::Swapping, ownTurn}, [this, enemy](GameState s) {
            const bool plays = enemy ? game_.dealer().EnemyIsAI : game_.options().autoplay;
            if (!plays) return;
            SetAiState(s == GameState::Swapping ? AiState::Swap : AiState::IsAiTurn);
        }));
}
