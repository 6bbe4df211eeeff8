#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/tween_impl.h"

namespace platform {
namespace {

// Slack for sums of frame times: thirty steps of 1/60 s must complete a 0.5 s tween even
// when the float sum falls a hair short.
constexpr double kTimeSlack = 1e-5;

int Plays(const TweenImpl& t) {
    return std::max(1, t.loops);
}

// Where the tween rests when it is over: the target, or the start after an even number of
// back-and-forth plays.
void ApplyFinal(TweenImpl& t) {
    if (!t.apply) return;
    const bool backAtStart = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
    t.apply(t, backAtStart ? 0.0f : 1.0f);
}

}  // namespace

void CompleteTween(TweenImpl& t) {
    t.done = true;
    if (t.life.expired()) return;
    if (!t.started) {
        t.started = true;
        if (t.begin) t.begin(t);
    }
    ApplyFinal(t);
    if (t.onComplete && !t.life.expired()) t.onComplete();
}

void AdvanceTween(TweenImpl& t, float dt) {
    t.elapsed += dt;
    if (t.elapsed + kTimeSlack < t.delay) return;
    if (!t.started) {
        t.started = true;
        if (t.begin) t.begin(t);
    }
    const double time = std::max(0.0, t.elapsed - t.delay);
    const bool endless = t.loops < 0 && t.duration > 0;
    if (!endless && (t.duration <= 0 || time + kTimeSlack >= double(t.duration) * Plays(t))) {
        // Marked done before the callbacks so that a callback killing this owner's tweens
        // does not complete this one a second time.
        t.done = true;
        ApplyFinal(t);
        if (t.onUpdate && !t.life.expired()) t.onUpdate();
        if (t.onComplete && !t.life.expired()) t.onComplete();
        return;
    }
    const double loop = std::floor(time / t.duration);
    float progress = float((time - loop * t.duration) / t.duration);
    if (t.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) progress = 1 - progress;
    if (t.apply) t.apply(t, Evaluate(t.ease, progress));
    if (t.onUpdate && !t.life.expired()) t.onUpdate();
}

// --- handle ---

Tween& Tween::SetEase(Ease ease) {
    if (auto t = impl_.lock()) t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto t = impl_.lock()) {
        if (!t->started) t->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto t = impl_.lock()) {
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto t = impl_.lock()) t->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto t = impl_.lock()) t->onUpdate = std::move(fn);
    return *this;
}

bool Tween::IsActive() const {
    auto t = impl_.lock();
    return t && t->Alive();
}

void Tween::Kill(bool complete) {
    auto t = impl_.lock();
    if (!t || !t->Alive()) return;
    if (complete) {
        CompleteTween(*t);
    } else {
        t->done = true;
    }
}

float Tween::Duration() const {
    auto t = impl_.lock();
    return t ? t->duration : 0;
}

// --- the set of tweens ---

Tweens::Tweens(Random& random) : random_(random) {}
Tweens::~Tweens() = default;

Tween Tweens::Add(std::shared_ptr<TweenImpl> t) {
    Tween handle{std::weak_ptr<TweenImpl>(t)};
    (updating_ ? added_ : tweens_).push_back(std::move(t));
    return handle;
}

void Tweens::Kill(const Node& owner, bool complete) {
    // Collected first: completion callbacks may start new tweens on the same owner, and
    // those must survive.
    std::vector<std::shared_ptr<TweenImpl>> doomed;
    for (auto* list : {&tweens_, &added_}) {
        for (auto& t : *list) {
            if (t->owner == &owner && t->Alive()) doomed.push_back(t);
        }
    }
    for (auto& t : doomed) t->done = true;
    if (complete) {
        for (auto& t : doomed) {
            t->done = false;
            CompleteTween(*t);
        }
    }
    if (!updating_) std::erase_if(tweens_, [](const auto& t) { return !t->Alive(); });
}

bool Tweens::IsTweening(const Node& owner) const {
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            if (t->owner == &owner && t->Alive()) return true;
        }
    }
    return false;
}

int Tweens::PlayingCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) n += t->Alive() ? 1 : 0;
    }
    return n;
}

void Tweens::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenImpl>> doomed;
    for (auto* list : {&tweens_, &added_}) {
        for (auto& t : *list) {
            if (t->Alive()) doomed.push_back(t);
        }
    }
    for (auto& t : doomed) t->done = true;
    if (complete) {
        for (auto& t : doomed) {
            t->done = false;
            CompleteTween(*t);
        }
    }
    if (!updating_) std::erase_if(tweens_, [](const auto& t) { return !t->Alive(); });
}

void Tweens::Update(float dt) {
    updating_ = true;
    // By index: tweens made in callbacks go to added_, so this list only changes below.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenImpl& t = *tweens_[i];
        if (t.Alive()) AdvanceTween(t, dt);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const auto& t) { return !t->Alive(); });
    for (auto& t : added_) {
        if (t->Alive()) tweens_.push_back(std::move(t));
    }
    added_.clear();
}

}  // namespace platform
