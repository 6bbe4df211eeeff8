#pragma once
// The game clock: simulated seconds since the engine started, advanced by the frame loop.
// A faster table runs the game's time quicker than the frames' (`pace`); FrameTime counts the
// frames' own seconds, which a fast table spends fewer of on the same game.

namespace platform {

class Clock {
  public:
    double Now() const { return now_; }
    float DeltaTime() const { return dt_; }
    long Frame() const { return frame_; }
    double FrameTime() const { return frameTime_; }
    // `dt` of the frame's time; the game's time advances by dt x pace.
    void Advance(float dt, float pace = 1) {
        dt_ = pace == 1 ? dt : dt * pace;
        now_ += dt_;
        frameTime_ += dt;
        ++frame_;
    }

  private:
    double now_ = 0;
    double frameTime_ = 0;
    float dt_ = 0;
    long frame_ = 0;
};

}  // namespace platform
