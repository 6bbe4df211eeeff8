#pragma once
// What the table tells the online layer, and the one thing it reads from it. The online layer
// implements this and hands itself to Game_Manager::onlineLink; while no online layer is
// attached (every local game) nothing is reported and no shared order exists.
#include <cstdint>
#include <vector>

#include "table/vocabulary.h"

class OnlineLink {
  public:
    virtual ~OnlineLink() = default;
    // A card added to a slot, for the other device to replay.
    virtual void ReportCardMove(int32_t cardID, CardSlotType slotType) = 0;
    // The player re-ordered a card inside the hand by dropping it at x = dropX.
    virtual void ReportPlayerSortCardInHand(int32_t cardID, float dropX) = 0;
    // The room owner's stock order: 40 values (card id - 1), or empty until it has arrived.
    virtual std::vector<int32_t> shuffledOnlineCards() const = 0;
};
