#pragma once
// A small particle emitter for celebrations: bursts of sprites thrown from a point with random
// speed, direction, spin and lifetime, pulled by gravity and fading out over their life. Each
// particle is a child node of the emitting owner, so it is drawn like any sprite and dies with
// the owner. The engine advances the particles once a frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

class Node;
class Random;

struct ParticleBurst {
    std::vector<std::string> pictures;  // each particle takes one of these at random
    int count = 20;
    Vec3 size{0.4f, 0.4f, 0};
    float minSpeed = 2, maxSpeed = 6;      // world units per second
    float minAngle = 0, maxAngle = 360;    // direction of travel, degrees (0 = +x, 90 = +y)
    float minSpin = -360, maxSpin = 360;   // degrees per second about z
    float minLife = 0.8f, maxLife = 1.6f;  // seconds
    Vec3 gravity{0, -6, 0};                // world units per second squared
    Color tint = Color::White();
};

class Particles {
  public:
    explicit Particles(Random& random) : random_(random) {}
    ~Particles();

    // Throws a burst from `worldPoint`; the particles become children of `owner`.
    void Emit(Node& owner, Vec3 worldPoint, const ParticleBurst& burst);
    // Removes the owner's living particles at once.
    void Clear(const Node& owner);
    int Count() const;

    // Moves, spins and fades every particle; removes those whose life is over.
    void Update(float dt);

  private:
    struct Particle {
        std::weak_ptr<void> life;  // the particle node's
        Node* node;
        const Node* owner;
        Vec3 velocity, gravity;
        float spin, age, lifetime, startAlpha;
    };
    Random& random_;
    std::vector<Particle> particles_;
};

}  // namespace platform
