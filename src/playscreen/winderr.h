#pragma once
// The end of a game on screen: a burst of particles when the player wins (the suit of the
// last card laid, or a gold crown every tenth win), a coin that spins away when the opponent
// wins, and the board with the stored win, loss and tie counts. Between games the board shows
// the counts after each shuffle.
//
// Nodes, under the engine's root and living the whole run:
//   "Winderr"
//     "Board" (active only while shown; no picture of its own)
//       "Panel" (PlayScreen/ResultBoard), "WinCount", "LoseCount", "DrawCount" (texts)
//     "Coin" (PlayScreen/Coin; waits behind the baize)
//     one emitter node per effect ("particleCorona", "particleOros", ...), parent of its
//     particles (Particles/ParticleCorona, Particles/ParticleSpark, Particles/Particle<suit>)
#include <memory>
#include <string>
#include <vector>

#include "platform/owned_node.h"
#include "platform/particles.h"
#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;

// A particle effect: a few bursts thrown one after another from points of the table.
struct ParticleEffect {
    struct Wave {
        float delay = 0;
        std::vector<platform::Vec3> points;  // world points; one burst from each
        platform::ParticleBurst burst;
        bool upright = false;  // thrown nearly upright instead of at any angle (crowns)
    };
    platform::Node* node = nullptr;  // the emitter: its particles are its children
    std::vector<Wave> waves;
};

class Winderr {
  public:
    explicit Winderr(PlayContext& game);
    ~Winderr();
    Winderr(const Winderr&) = delete;
    Winderr& operator=(const Winderr&) = delete;

    platform::Node* Board = nullptr;
    platform::Node* WinCount = nullptr;
    platform::Node* LoseCount = nullptr;
    platform::Node* DrawCount = nullptr;
    platform::Node* coin = nullptr;
    ParticleEffect particleCorona;
    ParticleEffect particleOros, particleCopas, particleEspadas, particleBastos;
    ParticleEffect particleClubs, particleHearts, particleSpades, particleDiamonds;

    // The three result sequences, run after the counter has been raised.
    void PlayerWins();
    void EnemyWins();
    void NoWinner();

    // Writes the stored counts and shows the board: at once in the middle (quick), or
    // sliding up into the middle (centered) or to the left of it.
    void ShowBoard(bool quick, bool centered);
    void HideBoard(bool quick);
    // The coin back behind the table and the board hidden.
    void Hide();

    // The effect a key names: a suit name, anything else the crown.
    ParticleEffect& EffectFor(const std::string& key);
    void Play(ParticleEffect& effect);

    platform::Node& node() { return node_; }

    // The board's y while it is out of sight below the middle.
    static constexpr float kBoardLowY = -3.6f;

  private:
    // Reacts to the table's phases and changes.
    void WatchTable();
    Subscriptions watch_;
    void MakeBoard();
    void MakeEffects();
    platform::Node& AddCount(const std::string& name, float x);

    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& node_;
    // Owner of the sequences' timed steps (the coin and the board run their own motion).
    platform::Node* steps_ = nullptr;
};
