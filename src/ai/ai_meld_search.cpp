// The choices: which meld to lay and with which cards, which hand cards join the melds,
// which card to give away and when to force it onto the opponent. Greedy and fixed in order:
// each step takes the first possibility it finds and never looks ahead.
#include <algorithm>

#include "ai/ai.h"
#include "platform/engine.h"
#include "table/card.h"
#include "table/card_points.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/room.h"
#include "table/table_context.h"

using platform::Vec3;

namespace {

// Compares pointers, not card numbers, so it counts on the deck's queries and the places handing
// out the same Card objects.
bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The query's cards that are candidates, in the query's order.
std::vector<Card*> Among(const std::vector<Card*>& query, const std::vector<Card*>& candidates) {
    std::vector<Card*> out;
    for (Card* card : query) {
        if (Contains(candidates, card)) out.push_back(card);
    }
    return out;
}

}  // namespace

// --- candidates and partners ---

std::vector<Card*> Ai::CandidatesForOfferedCard() const {
    // Unlike CandidatesForHandCard this leaves no card out, because the card on offer is not one
    // of the hand's. The spare cards of the side's own melds count as candidates, so laying a meld
    // may take cards from another one.
    std::vector<Card*> out = OwnHand()->CardsList;
    const std::vector<Card*> spares = SpareCards(Own());
    out.insert(out.end(), spares.begin(), spares.end());
    return out;
}

// The card itself is left out by CardID, since it must not be counted as its own partner.
std::vector<Card*> Ai::CandidatesForHandCard(const Card& card) const {
    std::vector<Card*> out;
    for (Card* other : OwnHand()->CardsList) {
        if (other->CardID != card.CardID) out.push_back(other);
    }
    const std::vector<Card*> spares = SpareCards(Own());
    out.insert(out.end(), spares.begin(), spares.end());
    return out;
}

// Returns two cards for a run, two or more for equal ranks, and an empty list when no meld is
// possible; callers test only for empty. The first complete run wins: with both the two cards
// above and the two below among the candidates, the upper pair is taken.
std::vector<Card*> Ai::FindPartners(const Card& card, const std::vector<Card*>& candidates) const {
    const Deck& deck = game_.deck();
    // Runs before equal ranks; a meld is laid in the order the query gives its cards.
    for (const std::vector<Card*>& run :
         {deck.getSameSuitTwoCardsUpForCard(card), deck.getSameSuitTwoCardsAroundForCard(card),
          deck.getSameSuitTwoCardsDownForCard(card)}) {
        std::vector<Card*> partners = Among(run, candidates);
        if (partners.size() == 2) return partners;
    }
    std::vector<Card*> ranks = Among(deck.getSameRankCardsForCard(card), candidates);
    if (ranks.size() >= 2) return ranks;
    return {};
}

// --- simple choices ---

CardSlot* Ai::getEmptyMeld() const {
    // The first empty place in meld order. When none is empty the third meld comes back, so the
    // result is not null but is no proof of an empty place either.
    for (CardSlot* meld : Own().Melds()) {
        if (meld->Count() == 0) return meld;
    }
    return Own().Melds()[2];
}

Card* Ai::getWorstCardAiHand() const {
    // The first pass finds the lowest points, the second the first card that has them, so a tie
    // goes to the card earlier in the hand. An empty hand gives nullptr.
    float lowest = 100;
    for (const Card* card : OwnHand()->CardsList) lowest = std::min(lowest, card->Points());
    for (Card* card : OwnHand()->CardsList) {
        if (card->Points() == lowest) return card;
    }
    return nullptr;
}

// The returned time doubles as the answer: callers take anything above 0 as joined and wait that
// long before the next state. Only melds of three or more cards are tried, so a card cannot open a
// meld here. PlayingCard is cleared on success only; after a refusal OnJoinToMeld still reads it.
float Ai::TryToInsertCardInMelds(Card* card) {
    if (!card) return 0;
    for (CardSlot* meld : OwnMelds()) {
        if (meld->Count() > 2 && meld->canICameIn(*card)) {
            const float time = MoveCardTo(card, meld, false, false, false);
            PlayingCard = nullptr;
            return time;
        }
    }
    return 0;
}

float Ai::TryToInsertPlayingCardInPlayerMelds() {
    if (!PlayingCard) return 0;
    for (CardSlot* meld : OpponentMelds()) {
        if (meld->Count() > 2 && meld->canICameIn(*PlayingCard)) {
            const float time = MoveCardTo(PlayingCard, meld, true, true, false);
            PlayingCard = nullptr;
            return time;
        }
    }
    return 0;
}

// --- laying melds ---

void Ai::MoveSequence(std::vector<Card*> cards, CardSlot* target, size_t index,
                      std::optional<AiState> whenDone, bool lastIdles) {
    // Needs at least one card. Each call moves one card and books the next for when that move's
    // time is over: with three cards, index 2 is the last, as 2 + 1 == 3, and only then is
    // whenDone entered. The list is captured by value because the caller's copy is gone by the
    // time the delayed call runs.
    const bool last = index + 1 == cards.size();
    const float time = MoveCardTo(cards[index], target, last && lastIdles, false, false);
    engine_.tweens.DelayedCall(node_, time,
                               [this, cards, target, index, whenDone, lastIdles, last] {
                                   if (!last) {
                                       MoveSequence(cards, target, index + 1, whenDone, lastIdles);
                                   } else if (whenDone) {
                                       SetAiState(*whenDone);
                                   }
                               });
}

void Ai::PlaceCursorAbove(const Card& card) {
    // A cursor already in view stays where it is and moves on from there. Otherwise it is put in
    // line with the card, just past the side's edge: with a height of 5 and a sign of -1, y
    // becomes -6.5.
    if (!CursorBeyondOwnEdge()) return;
    const Vec3 c = Cursor->WorldPosition();
    Cursor->SetWorldPosition(
        {card.node().WorldPosition().x, SideSign() * (game_.room().Height() + 1.5f), c.z});
}

void Ai::MeldCardWithParnersCardsToEmptyMeld(Card* firstCard, std::vector<Card*> ParnersCards,
                                             AiState WhenDoneGotoAiState) {
    // The place is chosen once for the whole meld. Asking again for each card would skip this
    // place as soon as the first card lay in it.
    CardSlot* target = getEmptyMeld();
    PlaceCursorAbove(*firstCard);
    std::vector<Card*> cards{firstCard};
    cards.insert(cards.end(), ParnersCards.begin(), ParnersCards.end());
    MoveSequence(cards, target, 0, WhenDoneGotoAiState, false);
}

void Ai::Meld4or3CardsInHandToEmptyMeld(std::vector<Card*> sortedCards) {
    // Chosen before the delay, while nothing has moved, so it is the same place OnHand4or3Cards
    // marks with the kind of meld.
    CardSlot* target = getEmptyMeld();
    engine_.tweens.DelayedCall(node_, 1, [this, sortedCards, target] {
        if (sortedCards.empty()) return;
        PlaceCursorAbove(*sortedCards.front());
        MoveSequence(sortedCards, target, 0, std::nullopt, true);
    });
}

// --- the steps ---

void Ai::OnMakeMeld() {
    // Without a PlayingCard no partners are looked for and the machine falls through to
    // JoinToMeld, which copes with null.
    if (Expert()) return ExpertOffered();
    std::vector<Card*> partners;
    if (PlayingCard) partners = FindPartners(*PlayingCard, CandidatesForOfferedCard());
    if (!partners.empty()) {
        MeldCardWithParnersCardsToEmptyMeld(PlayingCard, partners, AiState::KeepAdding);
    } else {
        SetAiState(AiState::JoinToMeld);
    }
}

// A joined card leads straight to SplitMelds, past KeepAdding, whereas a newly laid meld passes
// through KeepAdding first.
void Ai::OnJoinToMeld() {
    const float time = TryToInsertCardInMelds(PlayingCard);
    if (time > 0) {
        engine_.tweens.DelayedCall(node_, time, [this] { SetAiState(AiState::SplitMelds); });
    } else if (PlayingCard && PlayingCard->parentSlot == game_.dealer().Center) {
        SetAiState(AiState::NoNoNoTakeIt);
    } else {
        // The turned stock card nobody can use becomes the card given away.
        SetAiState(AiState::PayCard);
    }
}

void Ai::OnKeepAdding() {
    PlayingCard = nullptr;
    // The expert chooses which hand cards join its melds with the rest of what it lays.
    if (Expert()) return SetAiState(AiState::SplitMelds);
    // One card joins per visit, then the state is entered again after the move, because a card
    // refused before may fit the grown meld. The loop ends when a full pass places nothing.
    const std::vector<Card*> hand = OwnHand()->CardsList;
    for (Card* card : hand) {
        const float time = TryToInsertCardInMelds(card);
        if (time > 0) {
            engine_.tweens.DelayedCall(node_, time, [this] { SetAiState(AiState::KeepAdding); });
            return;
        }
    }
    SetAiState(AiState::SplitMelds);
}

// Lays one meld per visit and comes back when its last card is down, so each search sees the hand
// and spares as they are then.
void Ai::OnComboMelds() {
    if (Expert()) return ExpertArrange();
    const std::vector<Card*> hand = OwnHand()->CardsList;
    for (Card* card : hand) {
        std::vector<Card*> partners = FindPartners(*card, CandidatesForHandCard(*card));
        if (!partners.empty()) {
            MeldCardWithParnersCardsToEmptyMeld(card, partners, AiState::ComboMelds);
            return;
        }
    }
    SetAiState(AiState::Hand4or3Cards);
}

void Ai::OnHand4or3Cards() {
    // Sorting a copy by CardID puts a suit's cards in rising rank, which the run test needs: ranks
    // 4, 5, 6 match first.Rank + 0, 1, 2.
    std::vector<Card*> sorted = OwnHand()->CardsList;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Card* a, const Card* b) { return a->CardID < b->CardID; });
    CardSlot* target = getEmptyMeld();

    bool sameRank = false, run = false;
    if (sorted.size() == 3 || sorted.size() == 4) {
        const Card& first = *sorted.front();
        sameRank = run = true;
        for (size_t i = 0; i < sorted.size(); ++i) {
            sameRank = sameRank && sorted[i]->Rank == first.Rank;
            run = run && sorted[i]->Suit == first.Suit &&
                  sorted[i]->Rank == first.Rank + static_cast<int>(i);
        }
    }
    if (sameRank || run) {
        Meld4or3CardsInHandToEmptyMeld(sorted);
        target->cardInSlotMeldBy = sameRank ? MeldBy::Rank : MeldBy::Suit;
        ResizeAndMoveOwnSlots();
        // The machine goes idle while the moves run; the table declares the win when the
        // last card lands.
        SetAiState(AiState::AiWins);
    } else {
        // An empty hand has already won, so there is nothing left to pay with.
        SetAiState(sorted.empty() ? AiState::AiWins : AiState::PayCard);
    }
}

void Ai::OnPayCard() {
    // A turned-up stock card the expert passes on has its place chosen already.
    if (Expert() && !PlayingCard) return ExpertPay();
    // A PlayingCard still set here is the turned stock card nobody could use, and it is given away
    // instead of a hand card.
    if (!PlayingCard) PlayingCard = getWorstCardAiHand();
    SetAiState(AiState::ForceCard);
}
