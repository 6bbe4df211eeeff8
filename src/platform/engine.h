#pragma once
// One engine per game: its clock, random source, tweens, routines, physics, touch layer, keys,
// resources, preference store, log, sound output, desktop and the node tree. Nothing here is
// global, so two complete games can run in one process.
//
// A frame (Step(dt)): first the clock advances by dt, then queued main-thread work (room
// notices, web answers), tweens, routines, the touch layer's drags, per-frame updates,
// particles, physics. Input comes before it from the front end; drawing after it.
//
// Because the clock advances first, everything started before a Step sees that frame's time:
// a tween of duration d (or a routine waiting d seconds) started now has finished after
// d / dt Steps, e.g. a 0.5 s tween after 30 Steps of 1/60 s. Work started during a Step
// (a tween made in a completion callback) begins with the next Step.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/keys.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/touch.h"
#include "platform/tween.h"

namespace platform {

struct EngineConfig {
    int screenWidth = 1280;  // virtual screen in pixels: its aspect decides the table's width
    int screenHeight = 720;
    uint64_t seed = 1;
    std::string assetDir;  // empty: the one found from the binary (DefaultAssetDir)
    std::string prefsDir;  // empty: memory-only preferences
    // Also log to this file. Opened before anything else starts, so the preference store's
    // notices about a damaged file reach it too.
    std::string logFile;
};

// Orthographic camera centred on the table: half-height 5 world units.
struct Camera {
    float orthographicSize = 5;
    int screenWidth = 1280, screenHeight = 720;
    float Aspect() const { return float(screenWidth) / float(screenHeight); }
    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * Aspect(); }
    Vec3 ScreenToWorld(float px, float py) const;  // pixels, y down -> world, y up
    Vec3 WorldToScreen(const Vec3& w) const;
};

class Engine {
  public:
    // `desktop` null: an engine of its own that records every request (no fonts).
    explicit Engine(EngineConfig config, Audio& audio, Desktop* desktop = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }

    Clock clock;
    Random random;
    Log log;
    Camera camera;
    Resources resources;
    Prefs prefs;
    Tweens tweens;
    Routines routines;
    Physics physics;
    Touch touch;
    Particles particles;
    Keys keys;
    Audio& audio;

    Desktop& desktop() { return *desktop_; }

    // Objects that live for the whole run (the table, the deck, ...).
    Node& root() { return *root_; }
    // The present scene's own objects; emptied at every scene change.
    Node& sceneRoot() { return *sceneRoot_; }

    // A per-frame update bound to an owner; removed when the owner dies or by StopFrameUpdates.
    void OnFrame(Node& owner, std::function<void(float dt)> fn);
    void StopFrameUpdates(const Node& owner);

    // Runs fn on the main thread at the start of the next frame. Safe from any thread.
    void Post(std::function<void()> fn);

    // One frame of dt simulated seconds; the game's time (clock, tweens, routines, drags,
    // physics) advances by dt x pace.
    void Step(float dt);
    // How much quicker than the frames the game's time runs: 1 except at a fast table.
    float pace = 1;

    // Called by Node's destructor: cancels everything bound to the node.
    void Forget(const Node& node);

  private:
    std::unique_ptr<RecordingDesktop> ownDesktop_;
    Desktop* desktop_;
    EngineConfig config_;
    std::unique_ptr<Node> root_;
    Node* sceneRoot_ = nullptr;
    struct FrameUpdate {
        std::weak_ptr<void> life;
        const Node* owner;
        std::function<void(float)> fn;
    };
    std::vector<FrameUpdate> frameUpdates_;
    std::vector<FrameUpdate> addedFrameUpdates_;  // made during the frame updates: run next frame
    bool runningFrameUpdates_ = false;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace platform
