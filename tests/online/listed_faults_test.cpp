// Two shipped games, headless, through the real room service under the faults that used to
// make them fall out of step: slow and fast devices, latency and jitter on one or both
// connections, cuts down to one every 2 s of game time, and the moment the owner gives its swap
// card last and turns up the stock at once. Each pair must end with the same game lines on both
// devices and no table check that differed.
// (An opponent leaving by the exit button mid-game is in leave_faults_test.cpp; a thrown-back
// card is never played by the computer, so the replay of one is in results/reject_test.cpp.)
#include <ostream>
#include <string>
#include <vector>

#include "headless_pair.h"

namespace online_test {
namespace {

std::vector<std::string> Flags(int games, double speed, long seed,
                               std::vector<std::string> more = {}) {
    std::vector<std::string> f{"--games", std::to_string(games), "--speed", std::to_string(speed),
                               "--seed",  std::to_string(seed)};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

// --drop-every counts wall seconds from the moment the connection is back: this many seconds
// of game time at that speed.
std::vector<std::string> CutEvery(double gameSeconds, double speed) {
    return {"--drop-every", std::to_string(gameSeconds / speed)};
}

// Latency and jitter of a home connection, each way, and nothing else.
std::vector<std::string> Latency(int seed) {
    return {"--seed", std::to_string(seed), "--latency", "20-300"};
}

struct PairCase {
    const char* name;
    PairSetup setup;
    size_t games;
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class ListedFaultsTest : public HeadlessPairTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ListedFaultsTest, BothDevicesEndWithTheSameTables) {
    const PairCase& c = GetParam();
    ExpectMirrored(Play(c.setup), c.games);
}

const PairCase kCases[] = {
    // Slower and faster devices that once fell out of step every time, each as it was seen.
    {"GuestBehindAtTheFirstTurn", {true, {Flags(1, 50, 12)}, {Flags(1, 8, 112)}}, 1},
    {"OwnersSwapCardBeforeTheGuestsPlayScene",
     {true, {Flags(1, 50, 84778)}, {Flags(1, 5, 623324)}},
     1},

    // No network trouble at all.
    {"QuietRandomRoom", {false, {Flags(2, 50, 1)}, {Flags(2, 50, 2)}}, 2},
    {"QuietCodeRoom", {true, {Flags(2, 50, 3)}, {Flags(2, 50, 4)}}, 2},
    {"QuietUnevenSpeeds", {true, {Flags(2, 50, 5)}, {Flags(2, 20, 6)}}, 2},
    {"QuietSlowOwner", {true, {Flags(1, 10, 7)}, {Flags(1, 40, 8)}}, 1},

    // Latency and jitter of 20-300 ms on one connection, then on both.
    {"LatencyOnTheOwner", {true, {Flags(1, 20, 21), Latency(1)}, {Flags(1, 20, 22)}}, 1},
    {"LatencyOnTheGuest", {true, {Flags(1, 20, 23)}, {Flags(1, 20, 24), Latency(2)}}, 1},
    {"LatencyOnBoth", {true, {Flags(1, 20, 25), Latency(3)}, {Flags(1, 20, 26), Latency(4)}}, 1},
    {"LatencyOnBothRandomRoom",
     {false, {Flags(1, 20, 27), Latency(5)}, {Flags(1, 20, 28), Latency(6)}},
     1},

    // Connections cut and coming back by themselves. The owner's cuts start late enough for
    // the guest to have joined, 4 s of wall time even on a busy machine (a cut while it waits
    // alone is the next case).
    {"CutsEvery5sOnTheGuest", {true, {Flags(1, 20, 31)}, {Flags(1, 20, 32, CutEvery(5, 20))}}, 1},
    {"CutsOnBothDownTo2s",
     {true, {Flags(1, 20, 35, CutEvery(80, 20))}, {Flags(1, 20, 36, CutEvery(2, 20))}},
     1},
    {"CutsEvery2sOnASlowGuest", {true, {Flags(1, 40, 37)}, {Flags(1, 10, 38, CutEvery(2, 10))}}, 1},
    // Both cut every 2 s from the start: the lock's room of one holds no seat, so it makes
    // the room again under the same code, and the key types the code again meanwhile.
    {"CutsEvery2sOnBothFromTheStart",
     {true, {Flags(1, 20, 11, CutEvery(2, 20))}, {Flags(1, 20, 12, CutEvery(2, 20))}},
     1},

    // The owner gives its swap card after the guest's and turns up the stock at once: the
    // turn-up reaches a guest still busy with the swap.
    {"OwnerSwapsLastEvenSpeeds", {true, {Flags(1, 20, 2)}, {Flags(1, 20, 102)}}, 1},
    {"OwnerSwapsLastSecondSeed", {true, {Flags(1, 20, 7)}, {Flags(1, 20, 107)}}, 1},

    // Once seen to end apart or take the opponent for gone: a late echo of a replayed
    // two-step meld move, and the owner's goodbye after the last game reaching a guest still
    // replaying its last moves (a slow one, and one cut every 2 s of game time).
    {"LateEchoOfAReplayedTwoStepMeld",
     {true, {Flags(4, 8, 901718)}, {Flags(4, 8, 569898)}, 200},
     4},
    {"AGoodbyeBehindTheLastMovesOfASlowGuest", {true, {Flags(1, 20, 16)}, {Flags(1, 8, 116)}}, 1},
    {"CutsEvery2sOnTheGuest", {true, {Flags(1, 20, 33)}, {Flags(1, 20, 34, CutEvery(2, 20))}}, 1},
};

std::string CaseName(const ::testing::TestParamInfo<PairCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ListedFaultsTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace online_test
