// The deck's cards: making them, their identities per style, whole-deck states and facings,
// the hold freeze, depth re-stacking, and the orders and look-ups over all cards.
#include "table/deck.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/room.h"
#include "table/table_context.h"

using platform::Vec3;

// Makes the cards, owns them in cards_ and hands out plain pointers through CardsList, whose order
// fixes each card's identity. The constructor calls Create, so the deck leaves it with identities
// set and cards disabled. Card states then steer the rest: FreezeDeckButThisCard and RestoreDeck
// bracket a hold through deckIsBusy, and ReArangeCardInZ treats cards in the Flying state as free.
// Sorting and shuffling work on copies, because a reordered CardsList would give cards other
// identities at the next style change.
Deck::Deck(TableContext& game, DeckConfig config)
    : _birthPosition(config._birthPosition),
      _birthFacing(config._birthFacing),
      SHOW_POINTS(config.SHOW_POINTS),
      ONLY_ONES(config.ONLY_ONES),
      myDeckStyles{{"SpanishDeck", {"Bastos", "Espadas", "Copas", "Oros"}},
                   {"LegacyDeck", {"Bastos", "Espadas", "Copas", "Oros"}},
                   {"EnglishDeck", {"Diamonds", "Clubs", "Hearts", "Spades"}}},
      game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "Deck"),
      node_(*owner_) {
    Create();
}

Deck::~Deck() {
    // Cards point at their nodes; the nodes go first, the card objects after.
    owner_.Destroy();
}

void Deck::Create() {
    // One card for each of the four suits, to match SetIdentities, which then deals out rank 1
    // only.
    if (ONLY_ONES) numberOfCards = 4;
    DeckState = CardState::Disabled;
    for (int i = 0; i < numberOfCards; ++i) {
        auto card = std::make_unique<Card>(game_, node_, i);
        card->_pointsTag->SetActive(SHOW_POINTS);
        // Smaller z is nearer the viewer. Face down, card 3 lies three gaps behind card 0; face
        // up, three gaps in front of it.
        const float depth = cardsGap * float(i) * (_birthFacing == CardFacing::Down ? 1.f : -1.f);
        card->node().localPosition = _birthPosition + Vec3{0, 0, depth};
        card->Facing = _birthFacing;
        if (_birthFacing == CardFacing::Down) card->node().localEuler = {0, 180, 0};
        CardsList.push_back(card.get());
        cards_.push_back(std::move(card));
    }
    ChangeDeckStyleBaseOnSettings(0, false);
    DisableDeck();
}

void Deck::ChangeDeckStyleBaseOnSettings(float _startDelay, bool _shake) {
    if (_startDelay <= 0) {
        // A delay of zero or less acts at once rather than through a tween, so Create has the
        // cards named before it returns.
        SetIdentities(_shake);
    } else {
        engine_.tweens.DelayedCall(node_, _startDelay, [this, _shake] { SetIdentities(_shake); });
    }
}

// For each suit in the table's order and rank 10 down to 1, the card at list index i gets
// id numberOfCards - i.
void Deck::SetIdentities(bool shake) {
    // The settings pick a style the deck knows, the stored one or their fallback.
    const auto found = myDeckStyles.find(Name(game_.settings().DeckStyleInForce()));
    if (found == myDeckStyles.end()) return;
    size_t index = 0;
    for (const std::string& suit : found->second) {
        for (int32_t rank = ONLY_ONES ? 1 : 10; rank >= 1; --rank) {
            if (index >= CardsList.size()) return;
            Card& card = *CardsList[index];
            if (shake) card.Shake();
            // With ONLY_ONES the four cards get ids 4, 3, 2, 1 in suit order; counting down from
            // numberOfCards keeps ids within 1 to numberOfCards, the range GetCardWithID searches.
            card.SetCard(suit, rank, numberOfCards - int32_t(index));
            card.node().SetName(fmt::format("{}-{}", suit, rank));
            ++index;
        }
    }
}

void Deck::ToggleShowCardPoints() {
    SHOW_POINTS = !SHOW_POINTS;
    for (Card* card : CardsList) card->_pointsTag->SetActive(SHOW_POINTS);
}

void Deck::FlyingDeck() {
    game_.room().EnableGravity();
    game_.sound().PlayAudioWithDelay(Audio::PopLevel3, 0);
    DeckState = CardState::Flying;
    for (Card* card : CardsList) card->SetState(CardState::Flying);
}

void Deck::EnableDeck() {
    DeckState = CardState::Enable;
    for (Card* card : CardsList) card->SetState(CardState::Enable);
}

void Deck::DisableDeck() {
    DeckState = CardState::Disabled;
    for (Card* card : CardsList) card->SetState(CardState::Disabled);
}

void Deck::FaceUp() {
    for (Card* card : CardsList) card->Flip(CardFacing::Up, 0, true, 0, 0);
}

void Deck::FaceDown() {
    for (Card* card : CardsList) card->Flip(CardFacing::Down, 0, true, 0, 0);
}

void Deck::FlipCardWave(CardFacing facing) {
    const std::vector<Card*> cards = SortCardsInX();
    // Sorted by x, the cards turn from left to right: the leftmost at once, the twenty-first 0.1
    // later.
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->Flip(facing, 0.005f * float(i), true, 0, 0);
}

void Deck::FlipCardRandom(CardFacing facing) {
    const std::vector<Card*> cards = ShuffledCardsList();
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->Flip(facing, 0.005f * float(i), true, 0, 0);
}

float Deck::FaceDownRandom() {
    switch (engine_.random.RangeInt(1, 4)) {
        case 1:
            FaceDown();
            return 0.6f;
        case 2:
            FlipCardWave(CardFacing::Down);
            return 0.5f;
        default:
            FlipCardRandom(CardFacing::Down);
            return 0.4f;
    }
}

void Deck::FreezeDeckButThisCard(Card& card) {
    // Holds back Dealer::WaitUntilDeckIsReady, which would otherwise change card states during the
    // hold.
    deckIsBusy = true;
    for (Card* other : CardsList) other->SetState(CardState::Disabled);
    card.SetState(CardState::Enable);
}

void Deck::RestoreDeck() {
    const GameState state = game_.gameManager().gameState();
    if (state != GameState::GameFinished && state != GameState::Idle) {
        for (Card* card : CardsList) card->SetState(CardState::Disabled);
        game_.dealer().UpdatePlayingCardsStatus();
    } else {
        // A finished or idle game gets no status update, so no card becomes playable again here.
        DisableDeck();
    }
    deckIsBusy = false;
}

// Free cards keep their order but close up from depth 0 towards the viewer; cards lying in
// play stay, except the stock's top card, which is lifted above the stock.
void Deck::ReArangeCardInZ() {
    Dealer& dealer = game_.dealer();
    float z = 0;
    // The sorted list is a copy taken farthest first, so writing new depths does not disturb the
    // walk, and three free cards end at 0, -cardsGap and -2 * cardsGap in their old order.
    for (Card* card : SortCardsInZ()) {
        if (card->State() != CardState::Flying) {
            if (dealer.IsThisTheTopPileCard(*card)) card->node().SetWorldZ(-5);
            continue;
        }
        // Flying cards still parented to the centre or the trash keep their depth and use up no
        // step.
        CardSlot* slot = card->parentSlot;
        if (!slot ||
            (slot->SlotType != CardSlotType::Center && slot->SlotType != CardSlotType::Trash)) {
            card->node().SetWorldZ(z);
            z -= cardsGap;
        }
    }
}

void Deck::ShakeCardsWithRank(int32_t rank) {
    if (rank == 0) rank = 10;  // the code entry's digit 0 stands for the tens
    for (Card* card : CardsList) {
        if (card->Rank == rank) card->Shake();
    }
}

std::vector<Card*> Deck::SortCardsInX() const {
    std::vector<Card*> cards = CardsList;
    std::stable_sort(cards.begin(), cards.end(), [](Card* a, Card* b) {
        return a->node().WorldPosition().x < b->node().WorldPosition().x;
    });
    return cards;
}

std::vector<Card*> Deck::SortCardsInZ() const {
    std::vector<Card*> cards = CardsList;
    std::stable_sort(cards.begin(), cards.end(), [](Card* a, Card* b) {
        // Descending z puts the farthest card first and the nearest last.
        return a->node().WorldPosition().z > b->node().WorldPosition().z;
    });
    return cards;
}

std::vector<Card*> Deck::ShuffledCardsList() {
    std::vector<int32_t> indices(CardsList.size());
    std::iota(indices.begin(), indices.end(), 0);
    ShuffleArray(indices);
    std::vector<Card*> cards;
    cards.reserve(indices.size());
    for (int32_t i : indices) cards.push_back(CardsList[size_t(i)]);
    return cards;
}

// Every draw comes from the game's random source, so a seeded game replays exactly.
std::vector<int32_t>& Deck::ShuffleArray(std::vector<int32_t>& array) {
    // Each round swaps a drawn place with the last of the first n, then shrinks n, so a settled
    // entry is not moved again. The round at n = 1 changes nothing but still takes a draw, and
    // dropping it would shift later results of a seeded game.
    for (int n = int(array.size()); n >= 1; --n) {
        const int j = engine_.random.RangeInt(0, n);
        std::swap(array[size_t(j)], array[size_t(n - 1)]);
    }
    return array;
}

Card* Deck::GetCardWithID(int32_t id) const {
    // Ids start at 1, so zero or a negative id matches nothing and ends at the null return below.
    if (id > numberOfCards) return nullptr;
    for (Card* card : CardsList) {
        if (card->CardID == id) return card;
    }
    return nullptr;
}
