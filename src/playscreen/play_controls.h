#pragma once
// The play screen's controls lent to the computer players: the sort buttons, the stock button
// and the goodbye bubble, pressed as a finger would.
#include "ai/ai_controls.h"

class PlayContext;

class PlayControls final : public AiControls {
  public:
    explicit PlayControls(PlayContext& game) : game_(game) {}

    platform::Vec3 SortButtonPosition(AiSide side) const override;
    void PressSortButton(AiSide side) override;
    void PressStockButton() override;
    void HideGoodGameByeMessageBubble(float hideDelay) override;

  private:
    PlayContext& game_;
};
