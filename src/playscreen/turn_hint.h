#pragma once
// The turn arrow at the left screen edge: it slides in beside the hand whose turn it is, and in
// an online game it knocks at the local player who lets 12 s pass without moving a card, then
// every 5 s until a card lands or the turn changes. Every step of it (slides, knocks, the
// countdown) is a tween on the arrow, so stopping the arrow's tweens cancels whatever is
// pending. It lives the whole run and takes no input.
#include <string>

#include "platform/owned_node.h"
#include "playscreen/playscreen_nodes.h"
#include "table/table_events.h"
#include "table/vocabulary.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;

class TurnHint {
  public:
    explicit TurnHint(PlayContext& game);
    ~TurnHint();
    TurnHint(const TurnHint&) = delete;
    TurnHint& operator=(const TurnHint&) = delete;

    // How far in from the left edge the arrow stands (wide screens: half width above 9), and
    // its distance below the top edge (the opponent's row) and above the bottom edge (the
    // player's row).
    float InsideNormalScreen = 0.45f;
    float InsideWideScreen = 0.7f;
    float TopOffset = 1.7f;
    float BottomOffset = 1.7f;
    std::string PixelatedArrow = "PlayScreen/PixelatedArrow";  // against the computer
    std::string SmoothArrow = "PlayScreen/SmoothArrow";        // a person's turn
    // Seconds before the next knock: 15 at first, 12 when a countdown restarts, 5 after a knock.
    float KnockKnockKnockDelay = 15;

    TurnState State() const { return _state; }
    // Slides the arrow out and in beside the row of `v` (off screen for Nobody); a value equal
    // to the present one replays the slides.
    void SetState(TurnState v);
    // A card landed in an online game during the local player's turn: the countdown starts
    // over from 12 s.
    void ResetKnockKnockKnockDelay();
    // Online, in the local player's turn: the next knock comes after KnockKnockKnockDelay.
    void StartCounter();
    // Three knocks of the arrow against the edge, in the row of the side whose turn it is.
    void KnockKnockKnockAnimation();

    platform::Node& Arrow() { return arrow_; }

  private:
    // Reacts to the table's phases and changes.
    void WatchTable();
    Subscriptions watch_;
    struct Row {
        float W, y, inset;
    };
    float Inset(float W) const;
    float PlayerY(float H) const { return BottomOffset - H; }
    float EnemyY(float H) const { return H - TopOffset; }
    void SlideIn(Row row, bool playerRow);
    void Knock(int move, Row row, TurnState remembered, bool playersTurn);
    bool IsOnline() const;

    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& arrow_;
    TurnState _state = TurnState::Nobody;
};
