/*
 * Throws bursts of short-lived sprite nodes and animates them until they expire. Emitting adds a
 * child node and a matching record; each update advances the records and destroys nodes whose time
 * is up. The tree owns the nodes, so a record's pointer may be used only while its life token
 * holds. Dead records are swept out after the loops, which keeps the iteration valid.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/random.h"

namespace platform {

Particles::~Particles() = default;

void Particles::Emit(Node& owner, Vec3 worldPoint, const ParticleBurst& burst) {
    constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
    for (int i = 0; i < burst.count; ++i) {
        Node& p = owner.AddChild("Particle");
        p.SetWorldPosition(worldPoint);
        Sprite sprite;
        if (!burst.pictures.empty()) {
            sprite.picture = burst.pictures[random_.RangeInt(0, int(burst.pictures.size()))];
        }
        sprite.size = burst.size;
        sprite.tint = burst.tint;
        p.sprite = sprite;
        p.localEuler.z = random_.Range(0, 360);

        // An angle of 90 with speed 4 gives a velocity of about (0, 4).
        const float angle = random_.Range(burst.minAngle, burst.maxAngle) * kDegToRad;
        const float speed = random_.Range(burst.minSpeed, burst.maxSpeed);
        Particle particle;
        particle.life = p.LifeToken();
        particle.node = &p;
        particle.owner = &owner;
        particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        particle.gravity = burst.gravity;
        particle.spin = random_.Range(burst.minSpin, burst.maxSpin);
        particle.age = 0;
        // The floor keeps the lifetime above zero, because the fade divides by it.
        particle.lifetime = std::max(0.01f, random_.Range(burst.minLife, burst.maxLife));
        particle.startAlpha = burst.tint.a;
        particles_.push_back(particle);
    }
}

void Particles::Clear(const Node& owner) {
    for (auto& p : particles_) {
        if (p.owner == &owner && !p.life.expired()) {
            Node* node = p.node;
            // Dropping the token marks the record as dead for the sweep below, before the node
            // itself goes.
            p.life.reset();
            node->Destroy();
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life.expired(); });
}

int Particles::Count() const {
    return int(std::count_if(particles_.begin(), particles_.end(),
                             [](const Particle& p) { return !p.life.expired(); }));
}

void Particles::Update(float dt) {
    for (auto& p : particles_) {
        if (p.life.expired()) continue;  // gone with its owner
        p.age += dt;
        if (p.age >= p.lifetime) {
            Node* node = p.node;
            p.life.reset();
            node->Destroy();
            continue;
        }
        // Gravity changes the velocity before the move uses it: rising at 3 under gravity -6, a
        // step of 0.1 moves the particle by 2.4 * 0.1 = 0.24.
        p.velocity = p.velocity + p.gravity * dt;
        // Moved in world space so a scaled or turned owner does not bend the flight.
        p.node->SetWorldPosition(p.node->WorldPosition() + p.velocity * dt);
        p.node->localEuler.z += p.spin * dt;
        // Fades in a straight line from the starting opacity: 0.8 at half the lifetime becomes
        // 0.4.
        p.node->SetAlpha(p.startAlpha * (1 - p.age / p.lifetime));
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life.expired(); });
}

}  // namespace platform
