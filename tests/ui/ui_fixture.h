#pragma once
// A headless game with nothing loaded, a scene root to build widgets under, and a finger and
// a mouse that act through the touch layer.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/table.h"
#include "support/headless_game.h"

namespace uitest {

class UiTest : public support::HeadlessGameTest {
  public:
    platform::Node& Scene() { return engine.sceneRoot(); }

    // A finger's tap where the node is drawn.
    void Tap(const platform::Node& node) {
        const platform::Vec3 at = node.WorldPosition();
        engine.touch.PointerDown(at);
        engine.touch.PointerUp(at);
    }
    void Hover(const platform::Node& node) { engine.touch.PointerHover(node.WorldPosition()); }
    bool Press(platform::GameKey key) { return engine.keys.Press(key); }

    std::string Text(const platform::Node& node) { return node.text ? node.text->text : ""; }
};

}  // namespace uitest
