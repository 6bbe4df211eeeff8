#pragma once
// The inside of a tween, shared by the tween factories and the update loop. Not for game code.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace platform {

class Node;

struct TweenImpl {
    std::weak_ptr<void> life;  // the owner's: once expired the tween does nothing
    const Node* owner = nullptr;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;  // the default of tweening libraries
    int loops = 1;              // plays in all; -1 endless
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete, onUpdate;

    // Captures the start value once the delay is over, and writes the value for an eased
    // progress (0 = start, 1 = target; the "back" curves go a little beyond).
    std::function<void(TweenImpl&)> begin;
    std::function<void(TweenImpl&, float eased)> apply;

    // Scratch values of the factories: start and target, a colour pair, shake waypoints.
    Vec3 from, to;
    Color fromColor, toColor;
    std::vector<Vec3> points;

    double elapsed = 0;  // seconds since creation, delay included
    bool started = false;
    bool done = false;  // finished or killed

    bool Alive() const { return !done && !life.expired(); }
};

// Advances one tween by dt, running its callbacks.
void AdvanceTween(TweenImpl& t, float dt);
// Captures the start if needed, sets the final value and runs the completion callback.
void CompleteTween(TweenImpl& t);

}  // namespace platform
