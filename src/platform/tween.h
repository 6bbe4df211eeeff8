#pragma once
// Tweens bound to an owner node. Every animation and every "after t seconds, do s" of the game
// is a tween: killing an owner's tweens cancels its pending steps. A tween aimed at a node that
// has been destroyed does nothing.
//
// Semantics (the usual ones of tweening libraries):
// - A tween waits `delay` seconds, then captures its start value and runs for `duration`.
// - Loops: `loops` = -1 for endless; Restart jumps back to the start value, Yoyo goes back
//   and forth. A loop count of n plays the tween n times in all.
// - Completion callbacks run once, after the last loop, on the main thread inside Update().
// - Kill(owner, complete=true) first sets every target value at once and runs the completion
//   callbacks, then removes the tweens.
// - The ease is OutQuad unless set (ShakeScale and DelayedCall: Linear).
// - A tween made during Update (in a callback) starts advancing at the next Update, so a
//   chain of steps loses no time and gains none.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"

namespace platform {

class Node;
class Random;

enum class LoopType { Restart, Yoyo };

// Rotation paths: Fast takes the shortest way to the target angles; FastBeyond360 goes the
// long way for targets beyond a full turn (a z of 1080 spins three times); LocalAxisAdd adds
// the given angles to the current ones.
// FastBeyond360 decides per axis: a target of 360 or more (or -360 or less) is reached from the
// present angle brought into [0, 360), literally; smaller targets take the short way. Every
// mode ends on exactly the angles asked for (LocalAxisAdd: present + given).
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

struct TweenImpl;

// A handle to a tween; stays safe to use after the tween has ended or was killed.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenImpl> impl) : impl_(std::move(impl)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);  // only before the tween has started
    // 0 and 1 both mean one play; any negative count plays forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);
    // Runs every frame while the tween advances (after its delay).
    Tween& OnUpdate(std::function<void()> fn);

    bool IsActive() const;  // not yet finished nor killed
    void Kill(bool complete = false);
    float Duration() const;  // of one play, without the delay

  private:
    std::weak_ptr<TweenImpl> impl_;
};

class Tweens {
  public:
    explicit Tweens(Random& random);
    ~Tweens();

    // --- position: world or local space, all axes or one ---
    Tween Move(Node& n, Vec3 worldTarget, float duration);
    Tween MoveX(Node& n, float x, float duration);
    Tween MoveY(Node& n, float y, float duration);
    Tween MoveZ(Node& n, float z, float duration);
    Tween LocalMove(Node& n, Vec3 localTarget, float duration);
    Tween LocalMoveX(Node& n, float x, float duration);
    Tween LocalMoveY(Node& n, float y, float duration);
    Tween LocalMoveZ(Node& n, float z, float duration);

    // --- rotation (Euler degrees; world rotation for Rotate, local for LocalRotate) ---
    Tween Rotate(Node& n, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Node& n, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);

    // --- scale (local) ---
    Tween Scale(Node& n, Vec3 scale, float duration);
    Tween Scale(Node& n, float uniform, float duration);  // x and y; z unchanged
    Tween ScaleX(Node& n, float x, float duration);
    Tween ScaleY(Node& n, float y, float duration);

    // --- picture and text: opacity (alpha) or whole colour ---
    Tween Fade(Node& n, float alpha, float duration);
    Tween ColorTo(Node& n, Color color, float duration);

    // Shakes the scale around its present value: `strength` the largest offset, `vibrato`
    // oscillations over the duration, `randomness` 0..180 degrees of direction jitter,
    // `fadeOut` lets the shake die away. Ends on the scale it started from.
    Tween ShakeScale(Node& n, float duration, float strength, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);

    // Animates any float of the owner's from -> to; `set` receives the eased value.
    Tween Value(Node& owner, float from, float to, float duration, std::function<void(float)> set);

    // "After `delay` seconds, do fn", bound to the owner.
    Tween DelayedCall(Node& owner, float delay, std::function<void()> fn);

    // --- control ---
    void Kill(const Node& owner, bool complete = false);
    bool IsTweening(const Node& owner) const;
    int PlayingCount() const;  // tweens running or waiting for their delay
    void KillAll(bool complete = false);

    // Advances every tween by dt seconds (called once a frame by the engine).
    void Update(float dt);

  private:
    Random& random_;
    std::vector<std::shared_ptr<TweenImpl>> tweens_;
    std::vector<std::shared_ptr<TweenImpl>> added_;  // made during Update, start next frame
    bool updating_ = false;
    Tween Add(std::shared_ptr<TweenImpl> t);
};

}  // namespace platform
