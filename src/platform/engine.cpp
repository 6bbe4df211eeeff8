/*
 * Runs a game frame by frame on one thread, with Post as the way in for other threads. Step
 * advances the clock, drains the posted work, then updates each subsystem in a fixed order with
 * the same scaled dt. Frame updates are tied to their owner by a pointer and a weak life token,
 * and an entry runs only while both hold.
 */
#include "platform/engine.h"

#include <algorithm>

#include "platform/asset_dir.h"

namespace platform {

Vec3 Camera::ScreenToWorld(float px, float py) const {
    // At 1280x720 HalfWidth is about 8.89, so pixel (960, 180) becomes about (4.44, 2.5).
    return {(px / float(screenWidth) - 0.5f) * 2 * HalfWidth(),
            (0.5f - py / float(screenHeight)) * 2 * HalfHeight(), 0};
}

Vec3 Camera::WorldToScreen(const Vec3& w) const {
    return {(w.x / (2 * HalfWidth()) + 0.5f) * float(screenWidth),
            (0.5f - w.y / (2 * HalfHeight())) * float(screenHeight), w.z};
}

// Members initialise in declaration order: ownDesktop_ must precede desktop_, which may point at
// it, and config is moved from only after the others have read it.
Engine::Engine(EngineConfig config, Audio& audio_, Desktop* desktop)
    : random(config.seed),
      log(config.logFile),
      camera{5, config.screenWidth, config.screenHeight},
      resources(config.assetDir.empty() ? DefaultAssetDir() : config.assetDir, log),
      prefs(config.prefsDir, log),
      tweens(random),
      routines(clock),
      touch(*this),
      particles(random),
      audio(audio_),
      ownDesktop_(desktop ? nullptr : std::make_unique<RecordingDesktop>()),
      desktop_(desktop ? desktop : ownDesktop_.get()),
      config_(std::move(config)) {
    root_ = std::make_unique<Node>(*this, "Root");
    sceneRoot_ = &root_->AddChild("Scene");
}

Engine::~Engine() {
    // Cancel what could still call into the nodes, then take the tree down while every
    // subsystem a node's destructor reaches is still alive.
    routines.StopAll();
    tweens.KillAll();
    // Left to member destruction, frameUpdates_ would go before root_, yet Forget still walks it
    // for each dying node.
    root_.reset();
}

void Engine::OnFrame(Node& owner, std::function<void(float dt)> fn) {
    FrameUpdate update{owner.LifeToken(), &owner, std::move(fn)};
    if (runningFrameUpdates_) {
        addedFrameUpdates_.push_back(std::move(update));
    } else {
        frameUpdates_.push_back(std::move(update));
    }
}

void Engine::StopFrameUpdates(const Node& owner) {
    // Entries are only marked here: one of them may be the function running right now.
    for (auto* list : {&frameUpdates_, &addedFrameUpdates_}) {
        for (auto& u : *list) {
            if (u.owner == &owner) u.owner = nullptr;
        }
    }
    if (!runningFrameUpdates_) {
        std::erase_if(frameUpdates_, [](const FrameUpdate& u) { return !u.owner; });
    }
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Engine::Step(float frameDt) {
    clock.Advance(frameDt, pace);
    const float dt = clock.DeltaTime();

    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap, so posted work can itself call Post without deadlocking;
        // what it adds waits for the next Step.
        std::lock_guard<std::mutex> lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& fn : work) fn();

    tweens.Update(dt);
    routines.Update();
    touch.Update(dt);

    runningFrameUpdates_ = true;
    // The vector neither grows nor shrinks during this loop: OnFrame diverts new entries and
    // StopFrameUpdates only marks. So u stays valid while its function runs.
    for (size_t i = 0; i < frameUpdates_.size(); ++i) {
        FrameUpdate& u = frameUpdates_[i];
        if (u.owner && !u.life.expired()) u.fn(dt);
    }
    runningFrameUpdates_ = false;
    std::erase_if(frameUpdates_, [](const FrameUpdate& u) { return !u.owner || u.life.expired(); });
    for (auto& u : addedFrameUpdates_) {
        if (u.owner && !u.life.expired()) frameUpdates_.push_back(std::move(u));
    }
    addedFrameUpdates_.clear();

    particles.Update(dt);
    physics.Step(dt);
}

void Engine::Forget(const Node& node) {
    touch.Forget(node);
    keys.Forget(node);
    physics.RemoveBody(node);
    StopFrameUpdates(node);
}

}  // namespace platform
