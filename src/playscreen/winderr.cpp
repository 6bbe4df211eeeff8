/*
 * Plays the end of a game: an effect of particles for a win, a spinning coin for a loss, and a
 * board with the win, loss and draw counts for every result. The nodes and bursts are built once
 * in the constructor, and the table's events then start one of three timed sequences. The delays
 * of a sequence hang on the steps_ node, while the board and the coin carry their own tweens, so
 * each can be stopped separately. Hide stops all three and must run before another scene is shown.
 * ShowBoard and HideBoard are also used around the shuffle and the deal.
 */
#include "playscreen/winderr.h"

#include <algorithm>

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/game_settings.h"
#include "table/dealer.h"
#include "table/room.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Vec3;

namespace {

// The board's picture is 720 x 300: one world unit is 120 of its pixels.
constexpr float kBoardWidth = 6;
constexpr float kBoardHeight = 2.5f;
// The three white boxes of the picture, relative to its centre.
constexpr float kCountX = 230.f / 120.f;
// The picture's y is turned to point up here: 34 pixels below the centre become about -0.28 units.
constexpr float kCountY = -34.f / 120.f;
constexpr float kCountHeight = 0.62f;
const platform::Color kInk{0.169f, 0.141f, 0.125f, 1};  // #2B2420

// In front of the cards; the particles fly in front of the board, the board covers the coin.
constexpr float kBoardDepth = -30;
constexpr float kParticleDepth = -35;
constexpr float kCoinRestScale = 1.525f;
constexpr float kCoinSize = 2;
constexpr float kCoinHiddenDepth = 50;  // behind the baize
constexpr float kCoinDepth = -20;
// A tie leaves the board to the left of the middle, over the empty stock and centre.
constexpr float kAsideX = -4.5f;

const char* const kSpark = "Particles/ParticleSpark";

platform::ParticleBurst Pips(const std::string& picture, int count, float size) {
    platform::ParticleBurst b;
    b.pictures = {picture};
    b.count = count;
    b.size = {size, size, 0};
    b.minSpeed = 6;
    b.maxSpeed = 10.5f;
    b.minAngle = 62;  // a fountain, mostly upwards
    b.maxAngle = 118;
    b.minSpin = -160;
    b.maxSpin = 160;
    b.minLife = 1.8f;
    b.maxLife = 2.8f;
    b.gravity = {0, -8, 0};
    return b;
}

// The angles stay at the burst's defaults; only the speeds and the count differ between callers.
platform::ParticleBurst Sparks(int count, float minSpeed, float maxSpeed) {
    platform::ParticleBurst b;
    b.pictures = {kSpark};
    b.count = count;
    b.size = {0.38f, 0.38f, 0};
    b.minSpeed = minSpeed;
    b.maxSpeed = maxSpeed;
    b.minSpin = -360;
    b.maxSpin = 360;
    b.minLife = 0.6f;
    b.maxLife = 1.3f;
    b.gravity = {0, -1.5f, 0};
    return b;
}

}  // namespace

Winderr::Winderr(PlayContext& game)
    : game_(game), engine_(game.engine()), owner_(game.engine().root(), "Winderr"), node_(*owner_) {
    WatchTable();
    steps_ = &node_.AddChild("Steps");
    MakeBoard();
    coin = &node_.AddChild("Coin");
    coin->sprite =
        platform::Sprite{.picture = "PlayScreen/Coin", .size = {kCoinSize, kCoinSize, 0}};
    MakeEffects();
    // Hide uses steps_, coin and Board, so it can only run after all of them have been made.
    Hide();
}

Winderr::~Winderr() = default;

platform::Node& Winderr::AddCount(const std::string& name, float x) {
    platform::Node& count = Board->AddChild(name);
    // Smaller z is nearer the viewer, so the small negative z keeps the number in front of the
    // panel. As a child of Board it moves and shrinks with it.
    count.localPosition = {x, kCountY, -0.05f};
    count.text = platform::Text{.text = "0", .height = kCountHeight, .color = kInk, .bold = true};
    return count;
}

void Winderr::MakeBoard() {
    Board = &node_.AddChild("Board");
    Board->localPosition = {0, kBoardLowY, kBoardDepth};
    // Small enough to stay on screen when it stands aside for a tie.
    const float W = game_.room().WorldScreenWidth;
    // The board's centre stands 4.5 from the middle and half its width is 3, so this is the share
    // of that half which fits before the edge, less a margin of 0.05. With W = 7 it is 2.45 / 3,
    // about 0.82, and the board's left side comes to -6.95. From W = 7.55 up the board keeps its
    // full size, and it never goes below half.
    const float fit = std::clamp((W - std::abs(kAsideX) - 0.05f) / (kBoardWidth / 2), 0.5f, 1.f);
    Board->localScale = {fit, fit, 1};
    platform::Node& panel = Board->AddChild("Panel");
    panel.sprite = platform::Sprite{.picture = "PlayScreen/ResultBoard",
                                    .size = {kBoardWidth, kBoardHeight, 0}};
    WinCount = &AddCount("WinCount", -kCountX);
    LoseCount = &AddCount("LoseCount", 0);
    DrawCount = &AddCount("DrawCount", kCountX);
}

void Winderr::MakeEffects() {
    const float W = game_.room().WorldScreenWidth;
    const float z = kParticleDepth;
    struct Suit {
        ParticleEffect* effect;
        const char* name;
    };
    const Suit suits[] = {{&particleOros, "Oros"},       {&particleCopas, "Copas"},
                          {&particleEspadas, "Espadas"}, {&particleBastos, "Bastos"},
                          {&particleClubs, "Clubs"},     {&particleHearts, "Hearts"},
                          {&particleSpades, "Spades"},   {&particleDiamonds, "Diamonds"}};
    for (const Suit& s : suits) {
        ParticleEffect& e = *s.effect;
        e.node = &node_.AddChild(std::string("particle") + s.name);
        const std::string pip = std::string("Particles/Particle") + s.name;
        // Three fountains of the suit's pips with sparks, then a last one in the middle.
        const std::vector<Vec3> three{{-0.55f * W, -2.2f, z}, {0, -2.6f, z}, {0.55f * W, -2.2f, z}};
        // Pips and sparks go in pairs with the same delay and points. A burst is emitted once for
        // each point, so its count is per point: the first wave throws 3 x 11 = 33 pips, the
        // second 2 x 12 = 24 and the last 16.
        e.waves = {
            {0, three, Pips(pip, 11, 1.05f)},
            {0, three, Sparks(16, 2, 6)},
            {0.45f, {{-0.28f * W, -2.4f, z}, {0.28f * W, -2.4f, z}}, Pips(pip, 12, 0.9f)},
            {0.45f, {{-0.28f * W, -2.4f, z}, {0.28f * W, -2.4f, z}}, Sparks(12, 2, 5)},
            {0.9f, {{0, -1.6f, z}}, Pips(pip, 16, 1.2f)},
            {0.9f, {{0, -1.6f, z}}, Sparks(36, 3, 9)},
        };
    }

    // The crown: one large crown rising slowly out of a gold burst, rings of sparks, and
    // smaller crowns thrown out and raining down.
    particleCorona.node = &node_.AddChild("particleCorona");
    const char* const crown = "Particles/ParticleCorona";
    platform::ParticleBurst big;
    big.pictures = {crown};
    big.count = 1;
    big.size = {3.2f, 3.2f, 0};
    big.minSpeed = 0.5f;
    big.maxSpeed = 0.6f;
    big.minAngle = 90;
    big.maxAngle = 90;
    big.minSpin = big.maxSpin = 0;
    big.minLife = big.maxLife = 3.2f;
    big.gravity = {0, 0, 0};
    platform::ParticleBurst crowns;
    crowns.pictures = {crown};
    crowns.count = 16;
    crowns.size = {1.5f, 1.5f, 0};
    crowns.minSpeed = 2.5f;
    crowns.maxSpeed = 6.5f;
    crowns.minSpin = -35;
    crowns.maxSpin = 35;
    crowns.minLife = 2.2f;
    crowns.maxLife = 3.2f;
    crowns.gravity = {0, -2, 0};
    // Nearly equal speeds and no gravity keep these sparks at about the same distance from the
    // centre, which makes the burst read as a ring.
    platform::ParticleBurst ring = Sparks(48, 6.5f, 7.5f);
    ring.gravity = {0, 0, 0};
    ring.minLife = 1;
    ring.maxLife = 1.2f;
    // Copied once crowns is complete: the picture, spin and life are kept, and the rest is set
    // anew below.
    platform::ParticleBurst rain = crowns;
    rain.count = 8;
    rain.size = {1.1f, 1.1f, 0};
    rain.minAngle = 65;
    rain.maxAngle = 115;
    rain.minSpeed = 6;
    rain.maxSpeed = 9.5f;
    rain.gravity = {0, -8, 0};
    const Vec3 middle{0, 0.3f, z};
    const std::vector<Vec3> sides{{-0.5f * W, -2.5f, z}, {0.5f * W, -2.5f, z}};
    // The single large crown is one unit nearer than the other bursts, so they pass behind it. The
    // last wave starts at 1.05 s, before PlayerWins brings up the board at 1.5 s.
    particleCorona.waves = {
        {0, {{0, 0, z - 1}}, big}, {0, {middle}, crowns},     {0, {middle}, Sparks(60, 3, 11)},
        {0.35f, {middle}, ring},   {0.7f, sides, rain},       {0.7f, sides, Sparks(24, 2, 6)},
        {1.05f, {middle}, ring},   {1.05f, {middle}, crowns},
    };
}

ParticleEffect& Winderr::EffectFor(const std::string& key) {
    if (key == "Oros") return particleOros;
    if (key == "Copas") return particleCopas;
    if (key == "Espadas") return particleEspadas;
    if (key == "Bastos") return particleBastos;
    if (key == "Clubs") return particleClubs;
    if (key == "Hearts") return particleHearts;
    if (key == "Spades") return particleSpades;
    if (key == "Diamonds") return particleDiamonds;
    // "Corona" has no test of its own and arrives here, as does a key that names no suit.
    return particleCorona;
}

void Winderr::Play(ParticleEffect& effect) {
    for (const ParticleEffect::Wave& wave : effect.waves) {
        platform::Node* emitter = effect.node;
        // The delayed call keeps a pointer into effect.waves, so the waves must not be changed or
        // reallocated after they are built.
        const ParticleEffect::Wave* w = &wave;
        engine_.tweens.DelayedCall(*emitter, wave.delay, [this, emitter, w] {
            for (const Vec3& point : w->points) {
                // New particles are added after the existing children, so the ones from this index
                // on belong to this burst and older ones keep their angle.
                const size_t before = emitter->children().size();
                engine_.particles.Emit(*emitter, point, w->burst);
                if (!w->upright) continue;
                // A crown upside down reads as a zigzag.
                const auto& particles = emitter->children();
                for (size_t i = before; i < particles.size(); ++i) {
                    particles[i]->localEuler.z = engine_.random.Range(-20, 20);
                }
            }
        });
    }
}

void Winderr::PlayerWins() {
    Dealer& dealer = game_.dealer();
    // A count of 20 gives the crown and 21 the suit of the last move. The count is read as it
    // stands when the phase is announced.
    const bool tenth = game_.settings().WinCount() % 10 == 0;
    Play(EffectFor(tenth ? "Corona" : dealer.LastMovedSuit));
    engine_.tweens.DelayedCall(*steps_, 1.5f, [this] {
        game_.dealer().HideCenter();
        ShowBoard(true, true);
        // Started from inside the first step, so the board leaves 4.833 s after the win. Both
        // steps hang on steps_, and Hide can cancel whichever is pending.
        engine_.tweens.DelayedCall(*steps_, 3.333f, [this] {
            HideBoard(false);
            game_.dealer().RevealCardsInPile(0.33f);
            game_.dealer().RevealCardsInEnemyHand(0.33f);
        });
    });
}

void Winderr::EnemyWins() {
    game_.dealer().HideCenter();
    auto& tweens = engine_.tweens;
    // Tweens left from an earlier loss would go on writing over the starting pose set below.
    tweens.Kill(*coin);
    // Upright again: the last loss left it edge-on.
    coin->localEuler = {0, 0, 0};
    coin->localScale = {kCoinRestScale, kCoinRestScale, 1};
    coin->localPosition = {0, 0, kCoinDepth};
    // Three turns the long way while it tips over, grows, and bounces away upwards.
    tweens.LocalRotate(*coin, {90, 0, 1080}, 3, platform::RotateMode::FastBeyond360)
        .SetDelay(1)
        .SetEase(Ease::OutQuad);
    // The three motions overlap: the coin turns from 1 to 4 s, grows from 1.25 to 2.25 s and moves
    // off from 1.5 to 3.5 s. The board comes at 2 s, in front of the coin.
    tweens.Scale(*coin, 3.5f, 1).SetDelay(1.25f).SetEase(Ease::OutQuad);
    tweens.LocalMove(*coin, {0, 20, kCoinDepth}, 2).SetDelay(1.5f).SetEase(Ease::OutBounce);

    tweens.DelayedCall(*steps_, 2, [this] {
        ShowBoard(false, true);
        engine_.tweens.DelayedCall(*steps_, 2.333f, [this] {
            HideBoard(false);
            game_.dealer().RevealCardsInPile(0.333f);
        });
    });
}

// No step here takes the board away again: it stays aside until Hide or a later HideBoard.
void Winderr::NoWinner() {
    engine_.tweens.DelayedCall(*steps_, 2.333f, [this] {
        ShowBoard(false, false);
        game_.dealer().HideTrash();
        game_.dealer().RevealCardsInEnemyHand(0.33f);
    });
}

void Winderr::ShowBoard(bool quick, bool centered) {
    Game_Settings& settings = game_.settings();
    WinCount->text->text = std::to_string(settings.WinCount());
    LoseCount->text->text = std::to_string(settings.LoseCount());
    DrawCount->text->text = std::to_string(settings.DrawCount());
    // An earlier HideBoard may still be sliding, and its ending would switch off the board that is
    // being shown now.
    engine_.tweens.Kill(*Board);
    Board->SetActive(true);
    // A quick show has no slide and puts the board in the middle, whatever `centered` says.
    if (quick) {
        Board->localPosition.x = 0;
        Board->localPosition.y = 0;
        return;
    }
    Board->localPosition.x = centered ? 0 : kAsideX;
    Board->localPosition.y = kBoardLowY;
    engine_.tweens.LocalMoveY(*Board, 0, 0.333f).SetEase(Ease::OutBack);
}

void Winderr::HideBoard(bool quick) {
    engine_.tweens.Kill(*Board);
    if (quick) {
        Board->SetActive(false);
        return;
    }
    // The board is switched off only when the slide has ended, so that it is seen leaving.
    engine_.tweens.LocalMoveY(*Board, kBoardLowY, 0.333f).SetEase(Ease::InBack).OnComplete([this] {
        Board->SetActive(false);
    });
}

void Winderr::Hide() {
    // Steps still pending from the last result would show the board over the next scene.
    engine_.tweens.Kill(*steps_);
    // Killed before the coin is moved, or a running tween would bring it back from behind the
    // baize. The board needs no new position, since ShowBoard sets x and y each time.
    engine_.tweens.Kill(*coin);
    coin->localPosition = {0, 0, kCoinHiddenDepth};
    coin->localScale = {kCoinRestScale, kCoinRestScale, 1};
    engine_.tweens.Kill(*Board);
    Board->SetActive(false);
}

void Winderr::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(events.SubscribePhases({GameState::Idle, GameState::GameRematch},
                                      [this](GameState) { Hide(); }));
    // The board with the counters shows while the deck is shuffled and goes with the deal.
    watch_.Add(
        events.Subscribe<DeckShuffled>([this](const DeckShuffled&) { ShowBoard(true, true); }));
    watch_.Add(events.Subscribe<HandsSpread>([this](const HandsSpread&) { HideBoard(false); }));
    watch_.Add(events.SubscribePhases(
        {GameState::PlayerWins, GameState::EnemyWins, GameState::NoWinner}, [this](GameState s) {
            if (s == GameState::PlayerWins) {
                PlayerWins();
            } else if (s == GameState::EnemyWins) {
                EnemyWins();
            } else {
                NoWinner();
            }
        }));
}
