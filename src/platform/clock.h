#pragma once
// The game clock: simulated seconds since the engine started, advanced by the frame loop.

namespace platform {

class Clock {
  public:
    double Now() const { return now_; }
    float DeltaTime() const { return dt_; }
    long Frame() const { return frame_; }
    void Advance(float dt) {
        dt_ = dt;
        now_ += dt;
        ++frame_;
    }

  private:
    double now_ = 0;
    float dt_ = 0;
    long frame_ = 0;
};

}  // namespace platform
