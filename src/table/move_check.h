#pragma once
// Whether one card may move from one place to another, judged on a plain picture of the table
// (which cards lie where, the meld kinds, whether the turned-up stock card faces up) and the
// phase. Nothing here touches the engine, sound, hints or the network, so the same check
// serves a drop, the computer, the remote player and anyone who wants to know where a card
// could go.
//
//   const TableView view = TableView::Of(game.dealer());
//   const MoveVerdict v = CheckMove(view, card.CardID, CardSlotType::Pile, CardSlotType::Center,
//                                   game.gameManager().gameState());
//   if (v.allowed) ...   // v.turn says whether the move ends or forces the turn
#include <array>
#include <cstdint>
#include <vector>

#include "table/vocabulary.h"

class Dealer;

// Why a move was refused; the drop path picks its hint by it.
enum class MoveRefusal : int32_t {
    None = 0,
    Full,             // the destination holds all it may
    SwapClosed,       // the swap is over
    SwapNotFromHand,  // only a hand gives to the swap
    SwapSameHand,     // each side gives one card
    CardOnOffer,      // a card is turned up or in the centre: take it or pass it first
    NothingTaken,     // a side discards or forces from its hand only after taking a card
    IncompleteMelds,  // a side with a meld of one or two cards may not give a card away
    SideAtLimit,      // the receiving side holds every card it may
    NotOwnTurn,       // a meld is opened only in its side's turn
    CannotOpenFrom,   // a card out of another meld joins a meld but does not open one
    Direction,        // no such way between the two places
    MeldRule,         // the card does not fit the meld
};

// What an accepted move does to the turn.
enum class TurnEffect : int32_t {
    None = 0,
    Pass,    // a card laid on the centre ends the turn
    Forced,  // a card forced onto the other side's meld gives that side the turn
};

struct MoveVerdict {
    bool allowed = false;
    MoveRefusal reason = MoveRefusal::None;
    TurnEffect turn = TurnEffect::None;
    // The destination meld's kind once the card is in (NA for other places).
    MeldBy meldKind = MeldBy::NA;
    // A card released over its own hand only takes a new place in it.
    bool reorder = false;
};

// The table as the rules read it. Places are indexed by their CardSlotType value; cards by id.
struct TableView {
    static constexpr int kPlaces = 18;
    std::array<std::vector<int32_t>, kPlaces> cards{};  // arrival order
    std::array<MeldBy, kPlaces> meldKind{};
    std::array<int32_t, kPlaces> capacity{};
    bool stockTopFaceUp = false;
    // The hand the single card on the swap came from (None while it holds 0 or 2 cards).
    CardSlotType swapGivenFrom = CardSlotType::None;

    // An empty table: every place holds up to 40 cards, a hand `handSize` (8 or 9).
    static TableView Empty(int32_t handSize = 9);
    // The dealer's table as it is now.
    static TableView Of(const Dealer& dealer);

    const std::vector<int32_t>& In(CardSlotType place) const { return cards[Index(place)]; }
    std::vector<int32_t>& In(CardSlotType place) { return cards[Index(place)]; }
    MeldBy& KindOf(CardSlotType place) { return meldKind[Index(place)]; }
    MeldBy KindOf(CardSlotType place) const { return meldKind[Index(place)]; }
    int32_t Count(CardSlotType place) const { return int32_t(In(place).size()); }
    static int Index(CardSlotType place) { return static_cast<int>(place); }
};

// The check of a move of `cardId` from `from` to `to` in `phase`. Where a card lies on the
// screen is not part of it: the caller finds the place under the card first.
MoveVerdict CheckMove(const TableView& table, int32_t cardId, CardSlotType from, CardSlotType to,
                      GameState phase);

// The meld rule alone: the kind the meld has with the card in, or nothing when it does not fit.
// An empty meld takes any card (kind NA).
bool FitsMeld(const TableView& table, int32_t cardId, CardSlotType meld, MeldBy* kindAfter);

// The places a card may be sent from `from` (the direction table).
const std::vector<CardSlotType>& Destinations(CardSlotType from);
