#pragma once
// The single keys of the table's buttons: D the stock, U undo, R reject, S sort, Escape the
// exit, and H for the table's hint (the card on offer pulses). A key presses its button
// exactly as a click does, and only while a click would reach
// it (the button shown and its touch area on), so a key can never do what the mouse cannot.
namespace platform {
class Node;
}
class PlayContext;

// Listens for the keys while `owner` (a node of the play scene) lives.
void ListenForTableKeys(PlayContext& game, platform::Node& owner);

// Presses `button` as a click does; false when a click could not reach it now.
bool PressLikeAClick(platform::Node& button);
