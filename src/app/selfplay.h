#pragma once
// Self-play: games back to back with the computer on both sides, on a headless engine stepped
// at a fixed 1/60 s. Each game runs from the play scene's start through the result and the
// exit to the main menu. While it runs, every frame from the swap to the end of the game is
// checked: each card lies in exactly one place; and every meld of the final table must follow
// the meld rule. A game that takes longer than 30 simulated minutes is broken off.
//
// The game must have been made with GameOptions::autoplay and started (Game::Start). With the
// same seed the printed lines are the same.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class Game;
class Card;

struct SelfPlayReport {
    int games = 0;
    int playerWins = 0;
    int enemyWins = 0;
    int ties = 0;
    int broken = 0;  // games that broke an invariant or did not finish
    long turns = 0;
    double simulatedSeconds = 0;  // from the first play scene to the last exit
};

// The meld rule for a whole meld, read from the cards' ranks and suits: at most one card, or
// cards of one rank, or one suit's cards of consecutive ranks.
bool FollowsMeldRule(const std::vector<const Card*>& cards);

// Plays `games` games; writes one line per game and a summary line to `out`.
SelfPlayReport RunSelfPlay(Game& game, int games, std::ostream& out);

// The command `--selfplay N`: quiets the log's echo, starts the game, plays, prints the lines
// on stdout and the speed on stderr. Returns the process's exit status: non-zero when a game
// broke.
int SelfPlayMain(Game& game, int games);
