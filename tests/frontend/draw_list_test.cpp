// Drawing order: far to near by world depth, the tree's order among equals, inactive
// subtrees and hidden parts left out, and a turned card showing its back.
#include "platform/sdl/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_scene.h"

using platform::DrawItem;
using platform::Node;

namespace {

std::vector<std::string> Order(platform::Engine& e) {
    std::vector<DrawItem> items;
    platform::BuildDrawList(e, items);
    std::vector<std::string> names;
    for (const DrawItem& i : items) names.push_back(i.node->name());
    return names;
}

Node& Card(Node& parent, const std::string& name) {
    Node& face = parent.AddChild(name);
    face.sprite = platform::Sprite{"Test/White", {2.6f, 4, 0}};
    Node& back = face.AddChild(name + "-back");
    back.sprite = platform::Sprite{"Test/Blue", {2.6f, 4, 0}};
    back.localEuler = {0, 180, 0};
    back.localPosition = {0, 0, 0.001f};  // a hair behind the face
    return face;
}

}  // namespace

TEST(DrawList, FarThingsFirstWhateverTheTreeOrder) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    fetest::AddSquare(e, "near", {0, 0, -2}, 1);
    fetest::AddSquare(e, "far", {0, 0, 3}, 1);
    fetest::AddSquare(e, "middle", {0, 0, 0}, 1);
    EXPECT_EQ(Order(e), (std::vector<std::string>{"far", "middle", "near"}));
}

TEST(DrawList, EqualDepthKeepsTreeOrderAndChildrenCoverParents) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    Node& a = fetest::AddSquare(e, "a", {0, 0, 0}, 1);
    Node& label = a.AddChild("a-label");
    label.text = platform::Text{"7"};
    fetest::AddSquare(e, "b", {0, 0, 0}, 1);
    EXPECT_EQ(Order(e), (std::vector<std::string>{"a", "a-label", "b"}));
}

TEST(DrawList, InactiveSubtreesHiddenPartsAndEmptyTextsAreLeftOut) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    Node& off = fetest::AddSquare(e, "off", {0, 0, 0}, 1);
    fetest::AddSquare(e, "x", {0, 0, 0}, 1).SetParent(off, false);
    off.SetActive(false);
    fetest::AddSquare(e, "hidden", {0, 0, 0}, 1).sprite->visible = false;
    fetest::AddSquare(e, "clear", {0, 0, 0}, 1).SetAlpha(0);
    e.root().AddChild("blank").text = platform::Text{""};
    fetest::AddSquare(e, "shown", {0, 0, 0}, 1);
    EXPECT_EQ(Order(e), (std::vector<std::string>{"shown"}));
}

TEST(DrawList, WorldDepthComesFromTheParents) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    Node& deck = e.root().AddChild("deck");
    deck.localPosition = {0, 0, 5};
    Node& top = fetest::AddSquare(e, "top", {0, 0, -1}, 1);  // world z -1
    Node& inDeck = fetest::AddSquare(e, "in-deck", {0, 0, -2}, 1);
    inDeck.SetParent(deck, false);  // world z 3: behind `top` though its local z is smaller
    (void)top;
    EXPECT_EQ(Order(e), (std::vector<std::string>{"in-deck", "top"}));
}

TEST(DrawList, ATurnedCardShowsItsBack) {
    fetest::TestEngine t;
    auto& e = *t.engine;
    Node& up = Card(e.root(), "up");
    up.localPosition = {-3, 0, 0};
    Node& down = Card(e.root(), "down");
    down.localPosition = {3, 0, 0};
    down.localEuler = {0, 180, 0};
    const auto order = Order(e);
    auto pos = [&](const std::string& n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_LT(pos("up-back"), pos("up"));      // face up: the face is drawn over its back
    EXPECT_LT(pos("down"), pos("down-back"));  // face down: the back is drawn over the face
}
