#include "platform/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/clock.h"
#include "platform/node.h"

namespace platform {
namespace {
// Slack for sums of frame times, as for tweens.
constexpr double kTimeSlack = 1e-5;
}  // namespace

// --- the routine object and its promise ---

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // The game never throws across its loop; a routine that does simply ends, loudly.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "TARABEL515: A routine ended with an exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "TARABEL515: A routine ended with an exception\n");
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds s) {
    condition = nullptr;
    frame = clock ? clock->Frame() : 0;
    nextFrame = s.seconds <= 0;
    wakeAt = nextFrame ? (clock ? clock->Now() : 0) : resumedAt + double(s.seconds);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    return await_transform(Seconds{0});
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    if (!w.pred || w.pred()) return {true};
    frame = clock ? clock->Frame() : 0;
    nextFrame = false;
    condition = std::move(w.pred);
    return {};
}

// --- the scheduler ---

struct Routines::Entry {
    Routine::Handle handle;
    std::weak_ptr<void> life;
    const Node* owner;
    bool running = false;    // inside resume() right now: its frame must not be destroyed
    bool cancelled = false;  // stopped; destroyed at the next suspension point

    ~Entry() {
        if (handle) handle.destroy();
    }
    bool Finished() const { return !handle || handle.done(); }
};

Routines::Routines(const Clock& clock) : clock_(clock) {}

Routines::~Routines() {
    StopAll();
}

void Routines::Start(Node& owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->handle = routine.Release();
    if (!entry->handle) return;
    entry->life = owner.LifeToken();
    entry->owner = &owner;
    entry->handle.promise().clock = &clock_;
    entry->handle.promise().resumedAt = clock_.Now();
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    // Up to the first wait, at once.
    e->running = true;
    e->handle.resume();
    e->running = false;
    if (e->Finished() || e->cancelled) RemoveEnded();
}

void Routines::Stop(const Node& owner) {
    for (auto& e : entries_) {
        if (e->owner == &owner) e->cancelled = true;
    }
    RemoveEnded();
}

void Routines::RemoveEnded() {
    if (updating_) return;
    // A routine inside resume() right now is kept; it goes once it has suspended.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        return !e->running && (e->cancelled || e->Finished() || e->life.expired());
    });
}

void Routines::StopAll() {
    for (auto& e : entries_) e->cancelled = true;
    RemoveEnded();
}

bool Routines::IsRunning(const Node& owner) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Entry>& e) {
        return e->owner == &owner && !e->cancelled && !e->Finished() && !e->life.expired();
    });
}

int Routines::Count() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) {
        return !e->cancelled && !e->Finished() && !e->life.expired();
    }));
}

void Routines::Update() {
    const long frame = clock_.Frame();
    const double now = clock_.Now();
    // By index and up to the present count: routines started during this update wait for the
    // next one (they already ran up to their first wait). Entries are unique_ptrs, so a push
    // from inside a routine never moves the one being resumed.
    const size_t count = entries_.size();
    updating_ = true;
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->cancelled || e->Finished() || e->running) continue;
        if (e->life.expired()) {
            e->cancelled = true;
            continue;
        }
        // Timed waits that fell due within this frame all end now, each counted from the
        // one before, so a routine catches up with the clock.
        auto& p = e->handle.promise();
        while (!e->cancelled && !e->Finished() && !e->life.expired()) {
            if (p.condition) {
                if (p.frame >= frame || !p.condition()) break;
                p.condition = nullptr;
                p.resumedAt = now;
            } else if (p.nextFrame) {
                if (p.frame >= frame) break;
                p.resumedAt = now;
            } else {
                if (now + kTimeSlack < p.wakeAt) break;
                p.resumedAt = p.wakeAt;
            }
            e->running = true;
            e->handle.resume();
            e->running = false;
        }
    }
    updating_ = false;
    RemoveEnded();
}

}  // namespace platform
