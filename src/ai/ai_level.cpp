// The computer's level: which one plays each game, the record of the results at each level,
// and the expert's steps. The expert moves with the same gestures and the same states as the
// easy computer; only its choices come from its search (expert_search.h), asked for on a
// worker thread when the table shows what the choice is about.
#include "ai/ai.h"
#include "ai/expert_mind.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/move_check.h"
#include "table/table_context.h"
#include "table/table_events.h"

using expert::Decision;
using expert::Move;

// Called from the constructor for either side. The level is chosen once per game, at Dealing, and
// level_ keeps it until the next deal. Only the enemy side goes on to record results, so one game
// is never counted by both machines.
void Ai::WatchLevel() {
    const bool enemy = AI_PLAYING_SIDE == AiSide::ENEMY;
    watch_.Add(game_.events().SubscribePhases({GameState::Dealing}, [this, enemy](GameState) {
        const bool online = game_.gameManager().IsOnline();
        ComputerLevel level = ComputerLevel::Easy;
        if (levelOverride_) {
            level = *levelOverride_;
        } else if (enemy) {
            level = game_.settings().ComputerLevelInForce();
        }
        // Online play overrides both the settings and levelOverride_.
        level_ = online ? ComputerLevel::Easy : level;
        if (level_ != ComputerLevel::Expert) return;
        // The mind is built for the first expert game and then reused; NewGame gives it a fresh
        // 64-bit seed made of two draws, one for each half.
        if (!mind_) mind_ = std::make_unique<expert::Mind>(game_, Own().Id());
        // Only an expert draws from the game's random source, so an easy game replays as
        // it always has.
        mind_->NewGame(uint64_t(engine_.random.Next()) << 32 | engine_.random.Next());
    }));
    if (!enemy) return;
    // The player's record at the level of its computer opponent, for local games.
    watch_.Add(game_.events().SubscribePhases(
        {GameState::PlayerWins, GameState::EnemyWins, GameState::NoWinner}, [this](GameState s) {
            if (game_.gameManager().IsOnline() || !game_.dealer().EnemyIsAI) return;
            using R = Game_Settings::Result;
            // Only three phases are subscribed to, so what is neither win is NoWinner.
            const R result = s == GameState::PlayerWins  ? R::Win
                             : s == GameState::EnemyWins ? R::Loss
                                                         : R::Tie;
            // level_ still holds the choice made at Dealing, so a setting changed during the game
            // does not shift the result to another level.
            game_.settings().CountLevelResult(level_, result);
        }));
}

// Both parameters are taken by value because they must outlive the caller while the routine is
// suspended. Callers start it on node_, so Abort stops the wait and the continuation never runs.
platform::Routine Ai::AwaitAnswer(Decision decision, std::function<void(const Move&)> then) {
    const bool wait = !game_.options().thinkingPolls;
    co_await platform::WaitUntil{[this, decision, wait] { return mind_->Ready(decision, wait); }};
    then(mind_->Answer());
}

bool Ai::TableTakes(const Card* card, const CardSlot* to) const {
    // A missing card, a card in no slot or a missing target counts as a refusal, without the log
    // line below.
    if (!card || !card->parentSlot || !to) return false;
    const MoveVerdict v =
        CheckMove(TableView::Of(game_.dealer()), card->CardID, card->parentSlot->SlotType,
                  to->SlotType, game_.gameManager().gameState());
    if (!v.allowed) {
        // Never played: the easy choice is made instead. A test looks for this line.
        engine_.log.Line("TARABEL515: the expert's move is refused by the move check");
    }
    return v.allowed;
}

// Turns a card id from the search into the card on the table now. The result may lie in the hand
// or in an own meld, so callers that need a hand card test parentSlot as well; null means this
// side does not hold it.
Card* Ai::OwnCard(int id) const {
    for (Card* card : OwnHand()->CardsList) {
        if (card->CardID == id) return card;
    }
    for (CardSlot* meld : Own().Melds()) {
        for (Card* card : meld->CardsList) {
            if (card->CardID == id) return card;
        }
    }
    return nullptr;
}

// Called before the opening wait of OnIsAiTurn and again right after the stock button is pressed,
// so the search runs while the hand is still pausing or moving. With nothing on offer no search is
// asked for.
void Ai::PrepareOffered() {
    Dealer& d = game_.dealer();
    if (d.TopcardPileIsFaceUp() || d.TopPileCardAnimationRunningNotToFaceUp ||
        d.Center->Count() > 0) {
        mind_->Prepare(Decision::Offered);
    }
}

void Ai::ExpertSwap() {
    // Asked for ahead of the one-second pause, which then doubles as thinking time.
    mind_->Prepare(Decision::Swap);
    engine_.tweens.DelayedCall(node_, 1, [this] {
        engine_.routines.Start(node_, AwaitAnswer(Decision::Swap, [this](const Move& move) {
                                   Card* card = OwnCard(move.card);
                                   if (!card || card->parentSlot != OwnHand() ||
                                       !TableTakes(card, game_.dealer().Swap)) {
                                       card = getWorstCardAiHand();
                                   }
                                   // Ending in Idle matters: TurnUpStockAfterSwap waits for that
                                   // state before it turns up the first stock card.
                                   MoveCardTo(card, game_.dealer().Swap, true, false, true);
                               }));
    });
}

void Ai::ExpertOffered() {
    engine_.routines.Start(
        node_, AwaitAnswer(Decision::Offered, [this](const Move& move) { PlayOffered(move); }));
}

// Each case either starts a gesture or state and returns, or breaks to the easy computer's
// JoinToMeld step at the end.
void Ai::PlayOffered(const Move& move) {
    const std::vector<CardSlot*> own = OwnMelds();
    const std::vector<CardSlot*> others = OpponentMelds();
    if (!PlayingCard || PlayingCard->CardID != move.card) {
        // The table moved on from what was weighed: play as the easy computer would.
        return SetAiState(AiState::JoinToMeld);
    }
    switch (move.kind) {
        case Move::Kind::NewMeld: {
            if (!TableTakes(PlayingCard, getEmptyMeld())) break;
            std::vector<Card*> partners;
            for (int i = 0; i < move.partnerCount; ++i)
                partners.push_back(OwnCard(move.partners[i]));
            // OwnCard gives null for a partner no longer held; one such gap drops the whole meld.
            if (std::find(partners.begin(), partners.end(), nullptr) != partners.end()) break;
            return MeldCardWithParnersCardsToEmptyMeld(PlayingCard, partners, AiState::KeepAdding);
        }
        case Move::Kind::JoinMeld: {
            if (!TableTakes(PlayingCard, own[move.meld])) break;
            const float time = MoveCardTo(PlayingCard, own[move.meld], false, false, false);
            PlayingCard = nullptr;
            // The gesture does not end in Idle here, so this call carries the chain on. The
            // returned time covers approach, lift, carry, AddSpeed and settling: with no distance
            // to fly and AddSpeed 0 it is 0.333 + 0.5 + 0.01 + 0.333 = 1.176 s, later than the
            // forced-drop check 0.1 s after landing.
            engine_.tweens.DelayedCall(node_, time, [this] { SetAiState(AiState::SplitMelds); });
            return;
        }
        // The meld index, not the kind, picks the target: a negative one means the centre, others
        // index the opponent's melds.
        case Move::Kind::ForceOffered:
        case Move::Kind::OfferedToCentre:
            if (!TableTakes(PlayingCard,
                            move.meld < 0 ? game_.dealer().Center : others[move.meld])) {
                break;
            }
            // PlayingCard must stay set here, since OnAddToCenter carries it.
            if (move.meld < 0) return SetAiState(AiState::AddToCenter);
            MoveCardTo(PlayingCard, others[move.meld], true, true, false);
            PlayingCard = nullptr;
            return;
        case Move::Kind::TurnUpStock:
            // TryCardInPile copes with an empty stock by going to TrashGame.
            return SetAiState(AiState::TryCardInPile);
        case Move::Kind::Pay:
        case Move::Kind::Swap:
        case Move::Kind::HandMeld:
        case Move::Kind::AddFromHand:
        case Move::Kind::KeepHand:
            break;
    }
    SetAiState(AiState::JoinToMeld);
}

void Ai::ExpertArrange() {
    engine_.routines.Start(
        node_, AwaitAnswer(Decision::Arrange, [this](const Move& move) { PlayArrange(move); }));
}

// A meld laid from the hand leads to ComboMelds, and a single added card gets there through
// SplitMelds. Any other answer, or a move that no longer fits, goes on to Hand4or3Cards.
void Ai::PlayArrange(const Move& move) {
    Card* card = OwnCard(move.card);
    const bool inHand = card && card->parentSlot == OwnHand();
    switch (move.kind) {
        case Move::Kind::HandMeld: {
            if (!inHand || !TableTakes(card, getEmptyMeld())) break;
            std::vector<Card*> partners;
            for (int i = 0; i < move.partnerCount; ++i)
                partners.push_back(OwnCard(move.partners[i]));
            if (std::find(partners.begin(), partners.end(), nullptr) != partners.end()) break;
            return MeldCardWithParnersCardsToEmptyMeld(card, partners, AiState::ComboMelds);
        }
        case Move::Kind::AddFromHand: {
            CardSlot* meld = OwnMelds()[move.meld];
            if (!inHand || !TableTakes(card, meld)) break;
            const float time = MoveCardTo(card, meld, false, false, false);
            engine_.tweens.DelayedCall(node_, time, [this] { SetAiState(AiState::SplitMelds); });
            return;
        }
        default:
            break;
    }
    SetAiState(AiState::Hand4or3Cards);
}

void Ai::ExpertPay() {
    engine_.routines.Start(node_,
                           AwaitAnswer(Decision::Pay, [this](const Move& move) { PlayPay(move); }));
}

// Pays with a hand card, to the centre or to an opponent's meld. If the answer does not hold, the
// worst hand card goes through ForceCard, which tries the opponent's melds when that side still
// has hand cards, and otherwise the centre.
void Ai::PlayPay(const Move& move) {
    PlayingCard = OwnCard(move.card);
    CardSlot* to = move.meld < 0 ? game_.dealer().Center : OpponentMelds()[move.meld];
    if (!PlayingCard || PlayingCard->parentSlot != OwnHand() || !TableTakes(PlayingCard, to)) {
        PlayingCard = getWorstCardAiHand();
        return SetAiState(AiState::ForceCard);
    }
    if (move.meld < 0) return SetAiState(AiState::AddToCenter);
    MoveCardTo(PlayingCard, OpponentMelds()[move.meld], true, true, false);
    PlayingCard = nullptr;
}
