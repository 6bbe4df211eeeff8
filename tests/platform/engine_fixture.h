#pragma once
// A headless engine for the engine layer's tests, stepped at the game's fixed 1/60 s.
#include <memory>

#include "platform/engine.h"

namespace platform::testing {

constexpr float kFrame = 1.0f / 60.0f;

struct EngineFixture {
    RecordingAudio audio;
    std::unique_ptr<Engine> engine;

    explicit EngineFixture(EngineConfig config = {}) {
        engine = std::make_unique<Engine>(std::move(config), audio);
        engine->log.SetEchoToStderr(false);
    }
    Engine& e() { return *engine; }
    Node& Make(const std::string& name) { return engine->sceneRoot().AddChild(name); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
};

}  // namespace platform::testing
