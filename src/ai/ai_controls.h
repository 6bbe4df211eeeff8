#pragma once
// The play-screen controls the computer presses like a finger: its side's sort button, the
// stock button and the goodbye bubble. Declared here, below the play screen, and provided by
// it, so the computer players never reach up to the widgets themselves.
#include "ai/ai_state.h"
#include "platform/math.h"

class AiControls {
  public:
    virtual ~AiControls() = default;
    virtual platform::Vec3 SortButtonPosition(AiSide side) const = 0;
    virtual void PressSortButton(AiSide side) = 0;
    virtual void PressStockButton() = 0;
    virtual void HideGoodGameByeMessageBubble(float hideDelay) = 0;
};
