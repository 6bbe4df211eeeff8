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
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_vocabulary.h"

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

// The levels of a match between computers: the player's side, then the opponent's.
struct SelfPlayLevels {
    ComputerLevel player = ComputerLevel::Easy;
    ComputerLevel enemy = ComputerLevel::Easy;
};
// "Expert,Easy" -> the two levels; nothing for any other text.
std::optional<SelfPlayLevels> ParseLevels(const std::string& text);

// Plays `games` games; writes one line per game and a summary line to `out`. With levels, the
// two sides play at them and take turns at starting (the player's side in odd games), and a
// last line gives the player's side's record and win share.
SelfPlayReport RunSelfPlay(Game& game, int games, std::ostream& out,
                           std::optional<SelfPlayLevels> levels = std::nullopt);

// "levels A vs B: W wins, L losses, T ties, win share P% (95%: LO-HI%)": the share is of the
// decided games, with its Wilson score interval.
std::string LevelsSummary(const SelfPlayLevels& levels, int wins, int losses, int ties);

// The command `--selfplay N [--levels A,B]`: quiets the log's echo, starts the game, plays,
// prints the lines on stdout and the speed on stderr. Returns the process's exit status:
// non-zero when a game broke.
int SelfPlayMain(Game& game, int games, std::optional<SelfPlayLevels> levels = std::nullopt);
