#pragma once
// Waiting routines on the game clock, written as C++20 coroutines:
//
//   platform::Routine Dealer::DealRoutine(int count) {
//       for (int i = 0; i < count; ++i) {
//           DealOne();
//           co_await platform::Seconds(0.2f);
//       }
//   }
//   engine.routines.Start(ownerNode, DealRoutine(9));
//
// A routine is bound to an owner node: it is cancelled (its frame destroyed at the next
// suspension point) when the owner is destroyed or its routines are stopped. Write routines
// as member functions or free functions taking their arguments by value; never as capturing
// lambdas (the lambda object dies before the routine resumes).
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Node;
class Clock;

// co_await Seconds(t): resume once t seconds of game time have passed (t <= 0: next frame).
// The time is counted from the moment the previous wait was due, not from the frame that
// noticed it: a wait shorter than a frame is not rounded up to one, and several short waits
// may end within one frame, so a chain of waits keeps to the clock.
struct Seconds {
    float seconds;
};
// co_await NextFrame{}: resume at the next frame.
struct NextFrame {};
// co_await WaitUntil{pred}: resume at the first frame on which pred() is true (checked once a
// frame, and at once when awaited).
struct WaitUntil {
    std::function<bool()> pred;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    struct promise_type {
        // What the routine waits for at its current suspension point.
        double wakeAt = 0;                // game time
        std::function<bool()> condition;  // when set, waits for it instead of wakeAt
        bool nextFrame = false;           // waits for the next frame instead of wakeAt
        long frame = 0;  // the frame it suspended in: a frame or condition wait ends later
        // The game time the routine last went on at: when its timed wait was due, or the
        // frame's time for other resumptions. Timed waits count from here.
        double resumedAt = 0;
        const Clock* clock = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool ready = false;  // a WaitUntil whose condition already holds goes straight on
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(Seconds s);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitUntil w);
    };

  private:
    Handle handle_ = nullptr;
};

class Routines {
  public:
    explicit Routines(const Clock& clock);
    ~Routines();

    // Starts a routine bound to `owner`; it runs up to its first wait at once.
    void Start(Node& owner, Routine routine);
    void Stop(const Node& owner);
    void StopAll();
    bool IsRunning(const Node& owner) const;
    int Count() const;

    // Resumes every routine whose wait is over (called once a frame by the engine).
    void Update();

  private:
    struct Entry;
    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;  // Update is walking entries_: stopped ones are only marked
    void RemoveEnded();
};

}  // namespace platform
