#pragma once
// What the table and the play screen tell the online layer, and what they read from it. The
// online layer implements this and hands itself to Game_Manager::onlineLink; while no online
// layer is attached (every local game) nothing is reported and no shared order exists.
#include <cstdint>
#include <vector>

#include "table/vocabulary.h"

class OnlineLink {
  public:
    virtual ~OnlineLink() = default;
    // The player re-ordered a card inside the hand by dropping it at x = dropX.
    virtual void ReportPlayerSortCardInHand(int32_t cardID, float dropX) = 0;
    // The room owner's stock order: 40 values (card id - 1), or empty until it has arrived.
    virtual std::vector<int32_t> shuffledOnlineCards() const = 0;
    // This device made the room: it deals first to its own hand and takes the first turn.
    // The rest have do-nothing defaults, so a stand-in link needs only the two above.
    virtual bool RoomOwner() const { return true; }

    // --- what the local player did that the other device acts out ---
    virtual void ReportTopCardFlipped() {}
    virtual void ReportMeldUndo() {}
    virtual void ReportKnockKnockKnock() {}
    virtual void ReportSortCards() {}

    // --- the rematch and the goodbye ---
    virtual void ReportRematch() {}
    virtual bool IsRoomReadyToRematch() const { return false; }
    // Takes the room's latest stock order for the next game.
    virtual void GetShuffledCardsToPlayOnline() {}
    virtual void ReportStartRematch() {}
    // The player declined the rematch: goodbye, and the room is left.
    virtual void ReportNoRematch() {}
    // The player left the game with the exit button: goodbye, the room is left, the replay of
    // the other player's moves stops.
    virtual void LeaveOnlineGame() {}
};
