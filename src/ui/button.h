#pragma once
// A screen button: a picture and/or a label on a face that lifts a little under a resting
// mouse, a hand cursor over it, and a press through the touch layer. A press plays the push
// sound and pulses the button (to ScalePush over 0.1 s and back, out-quad) before the owner's
// action runs; a button is not touchable while it moves unless its owner says so.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/owned_node.h"
#include "platform/tween.h"
#include "ui/fitted_text.h"

class SettingsContext;

namespace ui {

struct ButtonLook {
    std::string picture;                   // resource path; empty: no picture
    platform::Vec3 size{2, 2, 0};          // the picture's size in world units
    bool round = true;                     // a round touch area (else the picture's box)
    std::string label;                     // a word key or plain text; empty: no label
    TextBox labelBox{1.8f, 0.6f, 0.5f};    // where the label must fit
    platform::Vec3 labelAt{0, 0, -0.01f};  // the label's place on the face
    std::string labelPlate;                // a picture behind the label (reads over cards)
    platform::Vec3 labelPlateSize{2, 0.7f, 0};
    platform::Color labelColor = platform::Color::FromHex(0x2B2420);
    bool bold = true;
};

class Button {
  public:
    Button(SettingsContext& game, platform::Node& parent, const std::string& name,
           const ButtonLook& look);
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    // The button itself: its place, scale and touch area.
    platform::Node& node() const { return *node_; }
    // What is drawn: the picture and the label; lifted on hover.
    platform::Node& face() const { return face_; }
    platform::Node* label() const { return label_; }

    // Runs on a click (the touch layer's press released over the button).
    std::function<void()> onClick;

    float ScaleNormal = 1;
    float ScalePush = 1.2f;

    void SetTouchable(bool on);
    bool Touchable() const;
    // Shown and touchable, or hidden (neither drawn nor touched).
    void SetShown(bool shown);
    bool Shown() const;

    // The push: sound, pulse, then `then` when the pulse is over.
    void Push(std::function<void()> then = {});
    // The pulse alone, without the sound.
    void Pulse(std::function<void()> then = {});
    bool Pulsing() const { return pulse_.IsActive(); }
    // A new label, looked up when it is a key, fitted to the label box.
    void SetLabel(const std::string& keyOrText);

    // How far the face rises under the mouse, world units.
    static constexpr float kHoverLift = 0.08f;

  private:
    void Hover(bool over);

    SettingsContext& game_;
    platform::OwnedNode node_;
    platform::Node& face_;
    platform::Node* label_ = nullptr;
    TextBox labelBox_;
    platform::Tween pulse_;
    platform::Tween lift_;
};

}  // namespace ui
