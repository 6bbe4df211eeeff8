// The kinds of tween: what each captures when it starts and what it writes as it runs.
#include <cmath>

#include "platform/node.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/tween_impl.h"

namespace platform {
namespace {

// The factor is not clamped, so an eased value past 1 carries the result beyond b: from 0 to 10 at
// 1.1 gives 11.
float Lerp(float a, float b, float e) {
    return a + (b - a) * e;
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float e) {
    return a + (b - a) * e;
}
Color Lerp(const Color& a, const Color& b, float e) {
    return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}

// The signed difference b - a brought into [-180, 180): the short way round.
float ShortestTurn(float a, float b) {
    // fmod keeps the sign of the difference and leaves it within one turn either way, so a single
    // correction by 360 is enough. From 350 to 10 the difference is -340, which becomes +20. An
    // exact half turn comes out as -180, so it turns the negative way.
    float d = std::fmod(b - a, 360.0f);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Brings an angle into one positive turn. fmod leaves negative input negative, hence the added
// 360: -90 becomes 270 and 750 becomes 30.
float Normalized(float a) {
    float n = std::fmod(a, 360.0f);
    return n < 0 ? n + 360 : n;
}

// Common base of every tween here. The closures set by the factories hold a bare reference to the
// node, so the life token is what lets CompleteTween stop before calling them once the node is
// gone. The owner pointer is compared by identity in Kill and IsTweening. A negative duration
// becomes 0, which AdvanceTween finishes on the first step after the delay.
std::shared_ptr<TweenImpl> Make(Node& owner, float duration) {
    auto t = std::make_shared<TweenImpl>();
    t->life = owner.LifeToken();
    t->owner = &owner;
    t->duration = std::max(0.0f, duration);
    return t;
}

// A tween of one Vec3 of the node, read by `get` at the start and written by `set`.
template <typename Get, typename Set>
std::shared_ptr<TweenImpl> MakeVec3(Node& n, Vec3 target, float duration, Get get, Set set) {
    auto t = Make(n, duration);
    t->to = target;
    // Read when the tween starts, not when it is made, so a delayed tween sets out from wherever
    // the node is by then.
    t->begin = [&n, get](TweenImpl& self) { self.from = get(n); };
    t->apply = [&n, set](TweenImpl& self, float e) { set(n, Lerp(self.from, self.to, e)); };
    return t;
}

// A tween of one axis: only that component of `get`/`set` changes, the others stay live.
template <typename Get, typename Set>
std::shared_ptr<TweenImpl> MakeAxis(Node& n, int axis, float target, float duration, Get get,
                                    Set set) {
    // The x slots of from and to hold the animated number whichever axis is chosen; axis only
    // selects the component read and written.
    auto t = Make(n, duration);
    t->to.x = target;
    t->begin = [&n, get, axis](TweenImpl& self) {
        const Vec3 v = get(n);
        self.from.x = axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    t->apply = [&n, get, set, axis](TweenImpl& self, float e) {
        // Read again on every step so that tweens of different axes can run on one node together;
        // writing back a vector kept from the start would undo the other tween's work.
        Vec3 v = get(n);
        const float value = Lerp(self.from.x, self.to.x, e);
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
        set(n, v);
    };
    return t;
}

Vec3 GetWorldPos(const Node& n) {
    return n.WorldPosition();
}
void SetWorldPos(Node& n, const Vec3& v) {
    n.SetWorldPosition(v);
}
Vec3 GetLocalPos(const Node& n) {
    return n.localPosition;
}
void SetLocalPos(Node& n, const Vec3& v) {
    n.localPosition = v;
}
Vec3 GetScale(const Node& n) {
    return n.localScale;
}
void SetScale(Node& n, const Vec3& v) {
    n.localScale = v;
}

// The sprite's tint wins over the text's colour, and a node with neither reads as white.
Color NodeColor(const Node& n) {
    if (n.sprite) return n.sprite->tint;
    if (n.text) return n.text->color;
    return Color::White();
}

// Start captures per axis a start angle, a signed distance and the exact final angle; each step
// then adds a share of the distance. The distance and the final angle are kept apart because they
// can differ by whole turns: Fast from 350 to 10 runs 350 up to 370 and then lands on 10.
std::shared_ptr<TweenImpl> MakeRotate(Node& n, Vec3 euler, float duration, RotateMode mode,
                                      bool world) {
    auto t = Make(n, duration);
    t->begin = [&n, euler, mode, world](TweenImpl& self) {
        const Vec3 now = world ? n.WorldEuler() : n.localEuler;
        const float start[3] = {now.x, now.y, now.z};
        const float target[3] = {euler.x, euler.y, euler.z};
        float from[3], delta[3], end[3];
        for (int i = 0; i < 3; ++i) {
            from[i] = start[i];
            switch (mode) {
                case RotateMode::Fast:
                    delta[i] = ShortestTurn(start[i], target[i]);
                    end[i] = target[i];
                    break;
                case RotateMode::FastBeyond360:
                    // Beyond a full turn the target is taken literally from the present angle
                    // brought into [0, 360): 1080 from rest spins three times.
                    if (std::fabs(target[i]) >= 360) {
                        // From -90 to a target of 720 the start becomes 270 and the distance 450,
                        // so the node turns one and a quarter times. The replaced start describes
                        // the same pose, so nothing jumps.
                        from[i] = Normalized(start[i]);
                        delta[i] = target[i] - from[i];
                    } else {
                        delta[i] = ShortestTurn(start[i], target[i]);
                    }
                    end[i] = target[i];
                    break;
                case RotateMode::LocalAxisAdd:
                    // Not shortened, so an added 720 really turns twice. The start is captured
                    // once, so further loops replay the same turn instead of adding to it.
                    delta[i] = target[i];
                    end[i] = start[i] + target[i];
                    break;
            }
        }
        self.from = {from[0], from[1], from[2]};
        // points[0] is the distance to turn and points[1] the final angles; apply relies on this
        // order.
        self.points = {Vec3{delta[0], delta[1], delta[2]}, Vec3{end[0], end[1], end[2]}};
    };
    t->apply = [&n, world](TweenImpl& self, float e) {
        // Landing exactly on the angles asked for (not an equal angle a turn away) keeps later
        // reads of the rotation the numbers the game set.
        const Vec3 v = e == 1.0f ? self.points[1] : self.from + self.points[0] * e;
        if (world) {
            n.SetWorldEuler(v);
        } else {
            n.localEuler = v;
        }
    };
    return t;
}

}  // namespace

// Add keeps the owning pointer in the set and returns only a weak handle, so dropping the handle
// does not stop the tween.
Tween Tweens::Move(Node& n, Vec3 worldTarget, float duration) {
    return Add(MakeVec3(n, worldTarget, duration, GetWorldPos, SetWorldPos));
}
Tween Tweens::MoveX(Node& n, float x, float duration) {
    return Add(MakeAxis(n, 0, x, duration, GetWorldPos, SetWorldPos));
}
Tween Tweens::MoveY(Node& n, float y, float duration) {
    return Add(MakeAxis(n, 1, y, duration, GetWorldPos, SetWorldPos));
}
Tween Tweens::MoveZ(Node& n, float z, float duration) {
    return Add(MakeAxis(n, 2, z, duration, GetWorldPos, SetWorldPos));
}
Tween Tweens::LocalMove(Node& n, Vec3 localTarget, float duration) {
    return Add(MakeVec3(n, localTarget, duration, GetLocalPos, SetLocalPos));
}
Tween Tweens::LocalMoveX(Node& n, float x, float duration) {
    return Add(MakeAxis(n, 0, x, duration, GetLocalPos, SetLocalPos));
}
Tween Tweens::LocalMoveY(Node& n, float y, float duration) {
    return Add(MakeAxis(n, 1, y, duration, GetLocalPos, SetLocalPos));
}
Tween Tweens::LocalMoveZ(Node& n, float z, float duration) {
    return Add(MakeAxis(n, 2, z, duration, GetLocalPos, SetLocalPos));
}

Tween Tweens::Rotate(Node& n, Vec3 euler, float duration, RotateMode mode) {
    return Add(MakeRotate(n, euler, duration, mode, true));
}
Tween Tweens::LocalRotate(Node& n, Vec3 euler, float duration, RotateMode mode) {
    return Add(MakeRotate(n, euler, duration, mode, false));
}

Tween Tweens::Scale(Node& n, Vec3 scale, float duration) {
    return Add(MakeVec3(n, scale, duration, GetScale, SetScale));
}
Tween Tweens::Scale(Node& n, float uniform, float duration) {
    auto t = Make(n, duration);
    // The z here is a filler that is never read, since apply writes x and y alone.
    t->to = {uniform, uniform, 0};
    t->begin = [&n](TweenImpl& self) { self.from = n.localScale; };
    t->apply = [&n](TweenImpl& self, float e) {
        n.localScale.x = Lerp(self.from.x, self.to.x, e);
        n.localScale.y = Lerp(self.from.y, self.to.y, e);
    };
    return Add(t);
}
Tween Tweens::ScaleX(Node& n, float x, float duration) {
    return Add(MakeAxis(n, 0, x, duration, GetScale, SetScale));
}
Tween Tweens::ScaleY(Node& n, float y, float duration) {
    return Add(MakeAxis(n, 1, y, duration, GetScale, SetScale));
}

Tween Tweens::Fade(Node& n, float alpha, float duration) {
    auto t = Make(n, duration);
    t->to.x = alpha;
    t->begin = [&n](TweenImpl& self) { self.from.x = n.Alpha(); };
    t->apply = [&n](TweenImpl& self, float e) { n.SetAlpha(Lerp(self.from.x, self.to.x, e)); };
    return Add(t);
}

Tween Tweens::ColorTo(Node& n, Color color, float duration) {
    auto t = Make(n, duration);
    t->toColor = color;
    t->begin = [&n](TweenImpl& self) { self.fromColor = NodeColor(n); };
    t->apply = [&n](TweenImpl& self, float e) {
        // All four channels are blended, so alpha is overwritten on each step as well. A node with
        // both a sprite and text gets the same colour on both, starting from the sprite's tint.
        const Color c = Lerp(self.fromColor, self.toColor, e);
        if (n.sprite) n.sprite->tint = c;
        if (n.text) n.text->color = c;
    };
    return Add(t);
}

Tween Tweens::ShakeScale(Node& n, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
    auto t = Make(n, duration);
    // Even steps between the waypoints; an ease would bunch the vibrations together.
    t->ease = Ease::Linear;
    // The begin closure runs later, from Update or a completing kill, so it takes a pointer to the
    // generator, which has to outlive the tween.
    Random* random = &random_;
    const int shakes = std::max(1, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    t->begin = [&n, random, shakes, strength, randomness, fadeOut](TweenImpl& self) {
        self.from = n.localScale;
        // Waypoints of the offset: from rest, `shakes` pushes that swing to the other side
        // (give or take the randomness), back to rest.
        self.points.assign(1, Vec3{});
        float angle = random->Range(0, 360);
        for (int i = 0; i < shakes; ++i) {
            if (i > 0) angle += 180 + random->Range(-randomness, randomness);
            // With fadeOut the pushes shrink evenly: strength 0.3 and three shakes give 0.3, 0.2
            // and 0.1.
            const float size = fadeOut ? strength * float(shakes - i) / float(shakes) : strength;
            self.points.push_back(
                Vec3{std::cos(angle * kDegToRad) * size, std::sin(angle * kDegToRad) * size, 0});
        }
        self.points.push_back(Vec3{});
    };
    t->apply = [&n](TweenImpl& self, float e) {
        // There are shakes + 2 waypoints and so shakes + 1 segments. With 10 shakes, e = 0.5 gives
        // 5.5 of 11, halfway between points 5 and 6. The clamp keeps the index in range if SetEase
        // picks an ease that overshoots, and the min makes e = 1 the end of the last segment,
        // where the offset is zero.
        const int segments = int(self.points.size()) - 1;
        const float at = std::clamp(e, 0.0f, 1.0f) * float(segments);
        const int i = std::min(segments - 1, int(at));
        const Vec3 offset = Lerp(self.points[i], self.points[i + 1], at - float(i));
        // Added to the captured scale rather than the present one, so offsets do not pile up from
        // step to step.
        n.localScale.x = self.from.x + offset.x;
        n.localScale.y = self.from.y + offset.y;
    };
    return Add(t);
}

Tween Tweens::Value(Node& owner, float from, float to, float duration,
                    std::function<void(float)> set) {
    // The start value is given by the caller, so no begin is needed.
    auto t = Make(owner, duration);
    t->from.x = from;
    t->to.x = to;
    t->apply = [set = std::move(set)](TweenImpl& self, float e) {
        if (set) set(Lerp(self.from.x, self.to.x, e));
    };
    return Add(t);
}

Tween Tweens::DelayedCall(Node& owner, float delay, std::function<void()> fn) {
    // A tween that changes nothing and lasts `delay`: its completion is the call.
    auto t = Make(owner, delay);
    // The wait is stored as the duration, so Duration() reports it and a SetDelay comes on top.
    // With no apply there is nothing to write; a plain Kill drops the call, while a completing
    // Kill makes it at once. Even a wait of 0 runs in an Update, not inside this function.
    t->ease = Ease::Linear;
    t->onComplete = std::move(fn);
    return Add(t);
}

}  // namespace platform
