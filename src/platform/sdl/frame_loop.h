#pragma once
// The game loop both front ends run: input, one engine step, drawing; a screenshot at a
// chosen simulated time; an end after a chosen simulated time. A real-time front end steps
// by the wall-clock time of each frame (capped, so a stall never throws cards through the
// walls); the others step a fixed 1/60 s as fast as the machine goes.
#include <string>
#include <vector>

namespace platform {

class Engine;
class Frontend;

struct LoopOptions {
    double runFor = -1;          // simulated seconds, then the loop ends; negative: no limit
    std::string screenshotPath;  // empty: no screenshot
    double screenshotAt = 0;  // simulated seconds; the loop ends after it unless runFor is longer
    // When set, receives the wall seconds of each frame's work: input, step and drawing,
    // without the wait for the next step (benchmarks).
    std::vector<float>* frameSeconds = nullptr;
    // Later options (self-play, replays) add their fields here.
};

constexpr float kFixedStep = 1.0f / 60;
constexpr float kLongestStep = 1.0f / 15;

// Runs until the options say stop or the user closes the window. Returns the process exit
// code: 0, or 1 when the screenshot could not be written.
int RunFrameLoop(Engine& engine, Frontend& frontend, const LoopOptions& options);

// The simulated end of a run with these options (negative: none).
double LoopEnd(const LoopOptions& options);

// When a real-time loop's steps are due: one every period on an absolute schedule, so the
// millisecond grain of the wait does not slow the average rate; a frame that runs more than
// a period late starts a new schedule.
class StepSchedule {
  public:
    explicit StepSchedule(double period) : period_(period) {}
    // Called once a frame's work is done at `now` (seconds): when the next step is due.
    double Next(double now);
    // Forgets the schedule: the next step follows a full period after the next call.
    void Restart() { due_ = -1; }
    // Whole milliseconds to wait at `now` for a step due at `due`: never short of it, so
    // the wait does not spin through its last fraction of a millisecond; 0 once it is due.
    static int TimeoutMs(double now, double due);

  private:
    double period_;
    double due_ = -1;
};

}  // namespace platform
