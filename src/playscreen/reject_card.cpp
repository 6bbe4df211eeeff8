/*
 * Puts a button beside a meld onto which a card is being forced, and takes it away again. The
 * table's events drive it: a forced card leads to PopForMeld, a card played from the hand or the
 * game's end to Hide. currentMeld links these steps, and a tap without one rejects nothing.
 */
#include "playscreen/reject_card.h"

#include "playscreen/buttons_manager_playing.h"
#include "playscreen/play_context.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"

rejectCard::rejectCard(PlayContext& game)
    : game_(game),
      button_(game, "RejectCard", "PlayScreen/ButtonReject", [this] { OnClick(false); }) {
    WatchTable();
}

void rejectCard::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(events.Subscribe<CardForced>([this](const CardForced& e) { PopForMeld(*e.slot); }));
    watch_.Add(events.Subscribe<CardPlayed>([this](const CardPlayed& e) {
        if (e.from == CardSlotType::PlayerHand && hintShowingNow) Hide();
    }));
    watch_.Add(
        events.SubscribePhases({GameState::PlayerWins, GameState::EnemyWins, GameState::NoWinner},
                               [this](GameState) { Hide(); }));
}

rejectCard::~rejectCard() = default;

void rejectCard::PopForMeld(CardSlot& meld) {
    Dealer& dealer = game_.dealer();
    if (!dealer.RejectedDestinationCardSlot()) {
        Hide();
        return;
    }
    if (dealer.EnemyIsAI && game_.gameManager().gameState() == GameState::EnemysTurn) return;
    game_.buttonsManagerPlaying().MoveExitButtonOutOfTheScreen();
    button_.ResetRotation();
    // The count is taken before the forced card joins: only a meld that stays complete
    // without it may give it back.
    if (meld.Count() > 2) {
        // The old currentMeld is compared before it is replaced, which tells the button whether it
        // already stands by this meld.
        button_.PopBeside(meld, &meld == currentMeld);
        currentMeld = &meld;
        hintShowingNow = true;
        return;
    }
    Hide();
}

void rejectCard::Hide() {
    if (currentMeld) button_.SlideAway(*currentMeld);
    currentMeld = nullptr;
    hintShowingNow = false;
    game_.buttonsManagerPlaying().ShowExitButtonForUndoMeld();
}

void rejectCard::OnSceneStart() {
    Hide();
    button_.ParkAtOnce();
}

void rejectCard::OnClick(bool online) {
    // Offline the flag is forced to true, whatever the caller passed.
    if (!game_.gameManager().IsOnline()) online = true;
    game_.buttonsManagerPlaying().ShowExitButtonForUndoMeld();
    if (!currentMeld) return;
    button_.ClickAway(*currentMeld, [this, online] {
        // The meld is copied and both fields are cleared before RejectCard, so whatever that sets
        // off finds no meld current.
        CardSlot* meld = currentMeld;
        currentMeld = nullptr;
        hintShowingNow = false;
        game_.dealer().RejectCard(meld, online);
    });
}
