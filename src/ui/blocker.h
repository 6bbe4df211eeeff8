#pragma once
// An invisible (or dimming) full-screen layer that swallows every touch behind it while a
// dialog or panel is up or animating.
#include "platform/owned_node.h"

class SettingsContext;

namespace ui {

class Blocker {
  public:
    // `z` the depth it lies at: touches to anything behind it are taken.
    Blocker(SettingsContext& game, platform::Node& parent, float z, float dim = 0);

    void Block(bool on);
    bool Blocking() const;
    platform::Node& node() const { return *node_; }

  private:
    platform::OwnedNode node_;
};

}  // namespace ui
