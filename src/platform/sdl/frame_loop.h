#pragma once
// The game loop both front ends run: input, one engine step, drawing; a screenshot at a
// chosen simulated time; an end after a chosen simulated time. A real-time front end steps
// by the wall-clock time of each frame (capped, so a stall never throws cards through the
// walls); the others step a fixed 1/60 s as fast as the machine goes.
#include <string>

namespace platform {

class Engine;
class Frontend;

struct LoopOptions {
    double runFor = -1;          // simulated seconds, then the loop ends; negative: no limit
    std::string screenshotPath;  // empty: no screenshot
    double screenshotAt = 0;  // simulated seconds; the loop ends after it unless runFor is longer
    // Later options (self-play, replays) add their fields here.
};

constexpr float kFixedStep = 1.0f / 60;
constexpr float kLongestStep = 1.0f / 15;

// Runs until the options say stop or the user closes the window. Returns the process exit
// code: 0, or 1 when the screenshot could not be written.
int RunFrameLoop(Engine& engine, Frontend& frontend, const LoopOptions& options);

// The simulated end of a run with these options (negative: none).
double LoopEnd(const LoopOptions& options);

}  // namespace platform
