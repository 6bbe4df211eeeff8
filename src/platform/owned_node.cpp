/*
 * Ties a node's life to an object, checking the life token before touching a node that may be
 * gone.
 */
#include "platform/owned_node.h"

#include "platform/node.h"

namespace platform {

OwnedNode::OwnedNode(Node& parent, const std::string& name)
    : node_(parent.AddChild(name)), life_(node_.LifeToken()) {}

OwnedNode::~OwnedNode() {
    Destroy();
}

void OwnedNode::Destroy() {
    if (!life_.expired()) node_.Destroy();
    life_.reset();
}

}  // namespace platform
