#pragma once
#include <memory>
#include <string>

namespace platform {

class Node;

// A node an object makes under `parent` and owns for its own life: destroyed with the owner
// unless the engine already took it down (a scene's unload, the engine's end).
class OwnedNode {
  public:
    OwnedNode(Node& parent, const std::string& name);
    ~OwnedNode();
    OwnedNode(const OwnedNode&) = delete;
    OwnedNode& operator=(const OwnedNode&) = delete;

    // Takes the node down now (when it must go before the owner's other members).
    void Destroy();

    Node& operator*() const { return node_; }
    Node* operator->() const { return &node_; }

  private:
    Node& node_;
    std::weak_ptr<void> life_;
};

}  // namespace platform
