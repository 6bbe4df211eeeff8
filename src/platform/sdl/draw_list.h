#pragma once
// The drawing order of a frame: every visible sprite and text of the active node tree with
// its world matrix, sorted far to near by world z (larger z is farther, so it is drawn first
// and nearer things cover it). Knows nothing of SDL, so the order can be tested on its own.
#include <vector>

#include "platform/math.h"

namespace platform {

class Engine;
class Node;

struct DrawItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    const Node* node = nullptr;
    Mat4 world;
    float z = 0;    // world depth of the node's origin
    int order = 0;  // position in a depth-first walk: equal depths keep the tree's order
};

// Appends the drawables under `root` (skipping inactive subtrees) in tree order.
void CollectDrawables(const Node& root, std::vector<DrawItem>& out);

// The whole frame of an engine: its root, plus the scene root when it hangs elsewhere.
// Clears `out` first and returns it sorted far to near.
void BuildDrawList(Engine& engine, std::vector<DrawItem>& out);

}  // namespace platform
