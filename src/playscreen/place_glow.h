#pragma once
// While the player holds a card (under the mouse or a finger) or has one highlighted by the
// keyboard, the places that would take it glow softly; the place Enter would play it on glows
// brightest. The places come from the same question the keyboard's Tab asks, so a glowing
// place always takes the card. The setting "LegalPlaces" turns the glow off.
#include <vector>

namespace platform {
class Node;
}
class Card;
class KeyboardPlay;
class PlayContext;

class PlaceGlow {
  public:
    PlaceGlow(PlayContext& game, platform::Node& owner, const KeyboardPlay& keyboard);

    // The card the glow is for now, or null.
    Card* FocusCard() const;
    // The places glowing now (for tests and the contact sheet).
    const std::vector<platform::Node*>& lights() const { return lights_; }
    int Lit() const;

  private:
    void Update();

    PlayContext& game_;
    const KeyboardPlay& keyboard_;
    std::vector<platform::Node*> lights_;
};
