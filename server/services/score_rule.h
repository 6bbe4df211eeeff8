#pragma once
// The bounded-rate rule of the boards: a player's counters only go up, and all three together by
// no more than the games that can have been played since the last accepted post. Each player
// holds a credit of games that refills at one game per `gameSeconds`, up to `burst`; a raise
// spends it. A new player starts with a full credit, so games counted before the first sign-in
// still reach the board. A post that rises further than the credit allows takes the whole games
// the credit holds and leaves the rest to later posts: a device that counted more games than
// one post may add (offline, or while the service was away) still reaches its true counts,
// no faster than games can be played.
#include <cstdint>
#include <string_view>

namespace services {

struct ScoreRule {
    double gameSeconds = 20;  // the shortest game
    double burst = 50;        // games a post may add at most, after a long pause
};

enum class ScoreVerdict { Accepted, Lowered, TooFast };

std::string_view ScoreVerdictName(ScoreVerdict verdict);

struct ScoreDecision {
    ScoreVerdict verdict = ScoreVerdict::Accepted;
    double credit = 0;  // the player's credit after the post (unchanged when refused)
};

// `credit` as stored at `creditAt` (seconds); `now` is the post's time. `posted` comes in as
// the score posted and, when the post is accepted, goes out as the score to keep: the posted
// one, or less when only part of the rise is allowed now.
ScoreDecision DecideScore(const ScoreRule& rule, int64_t stored, int64_t& posted, double credit,
                          double creditAt, double now);

}  // namespace services
