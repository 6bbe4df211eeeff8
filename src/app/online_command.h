#pragma once
// Headless online play: `--headless --autoplay --online random|lock|key:CODE --server URL
// --games N --speed X`. The game meets an opponent through the room service, plays N games in
// the room (rematches) with the computer on the local side, and prints one line a game:
//     game K: RESULT, T turns, table DIGEST
// RESULT (OwnerWins, GuestWins, NoWinner) and DIGEST (a hash of every place's card ids) are
// written from the room owner's point of view, so the two processes of one room print the same
// lines. Lock mode first prints "room code: NNNN". The simulated clock is paced to the wall
// clock times the speed, so two processes stay in step while messages travel in real time.
// `--drop-every SECONDS` (a developer switch) cuts the connection under the client SECONDS of
// wall time after it was last there (in the room, connected); the client comes back by itself
// and the lines must not change. `--drop-hold SECONDS` keeps the network down that many wall
// seconds after each cut (its notices stay up for a screenshot, or outlast the service's grace
// time).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

class Game;

struct OnlineCommand {
    std::string mode;    // "random", "lock" or "key:CODE"
    std::string server;  // empty: the game config's room server
    int games = 1;
    double speed = 1;      // simulated seconds per wall second
    double dropEvery = 0;  // wall seconds from a connection's return to the next cut (0: none)
    double dropHold = 0;   // wall seconds the network stays down after a cut
    // A screenshot of the frame `at` simulated seconds after the start, written by `save`.
    std::string screenshot;
    double at = 0;
    std::function<bool(const std::string& path)> save;
};

// "random", "lock", "key:1234": empty when valid, else what is wrong.
std::string CheckOnlineMode(const std::string& mode);

// The owner's-view digest of the table as it stands: Pile, Center, Trash, then the owner's hand
// and melds, then the guest's; a hand counts as the set of its cards (its order is the player's
// arrangement), every other place in its order.
std::string TableDigest(Game& game, bool roomOwner);

struct OnlineRunResult {
    int exitCode = 0;
    int gamesPlayed = 0;
};

// Runs the command on a started game; writes the game lines to `out` and the one-line reasons
// of a failure to `err`. `pace` (wall pacing) is off in tests that step two games in turn.
OnlineRunResult RunOnline(Game& game, const OnlineCommand& command, std::ostream& out,
                          std::ostream& err);

// The whole command for main(): quiets the log's echo, starts the game and runs.
int OnlineMain(Game& game, const OnlineCommand& command);
