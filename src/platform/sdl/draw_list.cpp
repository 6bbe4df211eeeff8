/*
 * Flattens the node tree into a list of sprites and texts, then sorts it for drawing. Walk goes
 * depth first and hands each node's world matrix down to its children, so a parent's items precede
 * theirs. BuildDrawList joins the walks from the engine's roots before sorting.
 */
#include "platform/sdl/draw_list.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/node.h"

namespace platform {
namespace {

void Walk(const Node& node, const Mat4& parentWorld, std::vector<DrawItem>& out) {
    if (!node.active()) return;
    // One multiplication per node instead of asking every node for its WorldMatrix(),
    // which would climb to the root each time.
    const Mat4 world = parentWorld * node.LocalMatrix();
    const float z = world.Translation().z;
    if (node.sprite && node.sprite->visible && node.sprite->tint.a > 0) {
        out.push_back({DrawItem::Kind::Sprite, &node, world, z, int(out.size())});
    }
    if (node.text && node.text->visible && node.text->color.a > 0 && !node.text->text.empty()) {
        out.push_back({DrawItem::Kind::Text, &node, world, z, int(out.size())});
    }
    for (const auto& child : node.children()) Walk(*child, world, out);
}

bool IsUnder(const Node* node, const Node* ancestor) {
    for (; node; node = node->parent()) {
        if (node == ancestor) return true;
    }
    return false;
}

}  // namespace

void CollectDrawables(const Node& root, std::vector<DrawItem>& out) {
    const Mat4 parentWorld = root.parent() ? root.parent()->WorldMatrix() : Mat4::Identity();
    Walk(root, parentWorld, out);
}

void BuildDrawList(Engine& engine, std::vector<DrawItem>& out) {
    out.clear();
    CollectDrawables(engine.root(), out);
    // A scene root below the engine's root was covered by the first walk; walking it again would
    // list its drawables twice.
    if (!IsUnder(&engine.sceneRoot(), &engine.root())) CollectDrawables(engine.sceneRoot(), out);
    for (int i = 0; i < int(out.size()); ++i) out[i].order = i;
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.z != b.z) return a.z > b.z;
        // std::sort is not stable, so equal depths need this tie-break: orders 4 and 7 at the same
        // z stay in that sequence.
        return a.order < b.order;
    });
}

}  // namespace platform
