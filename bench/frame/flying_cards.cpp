/*
 * Builds a scene that keeps physics, tweens and drawing busy without input: a table, four static
 * walls and forty cards whose bodies move and whose scales pulse without end. It also reads the
 * process's resident memory for the benchmarks' reports.
 */
#include "flying_cards.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace bench {
namespace {

const char* const kSuits[] = {"Oros", "Copas", "Espadas", "Bastos"};

void AddWall(platform::Engine& e, const std::string& name, platform::Vec3 at,
             platform::Vec3 halfExtents) {
    platform::Node& wall = e.root().AddChild(name);
    wall.localPosition = at;
    e.physics.AddStaticBox(wall, halfExtents);
}

}  // namespace

void BuildFlyingCards(platform::Engine& e) {
    const float hw = e.camera.HalfWidth(), hh = e.camera.HalfHeight();
    platform::Node& table = e.root().AddChild("Table");
    table.sprite = platform::Sprite{"Table/TableGreen", {2 * hw, 2 * hh, 0}};
    table.localPosition = {0, 0, 10};

    // Each centre lies half a unit outside the view and each wall is half a unit thick either way,
    // so the inner faces meet the screen edges exactly. The extra unit of length closes the
    // corners.
    AddWall(e, "WallLeft", {-hw - 0.5f, 0, 0}, {0.5f, hh + 1, 0});
    AddWall(e, "WallRight", {hw + 0.5f, 0, 0}, {0.5f, hh + 1, 0});
    AddWall(e, "WallTop", {0, hh + 0.5f, 0}, {hw + 1, 0.5f, 0});
    AddWall(e, "WallBottom", {0, -hh - 0.5f, 0}, {hw + 1, 0.5f, 0});

    for (int i = 0; i < 40; ++i) {
        // The tens of i pick the suit and the units the rank, padded to two digits: 9 gives
        // Oros10, 10 gives Copas01.
        const std::string id =
            std::string(kSuits[i / 10]) + (i % 10 + 1 < 10 ? "0" : "") + std::to_string(i % 10 + 1);
        platform::Node& card = e.root().AddChild(id);
        card.sprite = platform::Sprite{"CardSprites/SpanishDeck/" + id, {2.6f, 4, 0}};
        // A grid of ten by four, so the round bodies start apart as the dealt deck does.
        card.localPosition = {(float(i % 10) - 4.5f) * 3.3f, (float(i / 10) - 1.5f) * 2.7f,
                              -0.01f * float(i)};
        card.localEuler = {0, 0, e.random.Range(0, 360)};
        platform::Node& back = card.AddChild("Back");
        back.sprite = platform::Sprite{"CardSprites/CardBackStyle/CardBack", {2.6f, 4, 0}};
        back.localEuler = {0, 180, 0};
        // The offset is smaller than the 0.01 depth step between cards, so a back stays between
        // its own face and the neighbouring card.
        back.localPosition = {0, 0, 0.001f};
        platform::TouchArea area;
        area.halfExtents = {1.3f, 2, 0};
        area.draggable = true;
        card.touch = area;

        // The radius is half the card's width; grid steps of 3.3 and 2.7 exceed the 2.6 diameter,
        // so no bodies overlap at the start.
        e.physics.AddCircleBody(card, 1.3f);
        e.physics.SetDynamic(card, true);
        e.physics.SetVelocity(card, {e.random.Range(-6, 6), e.random.Range(-6, 6), 0});
        // A slow breathing of the scale keeps the tweens busy as the menu's own do.
        e.tweens.Scale(card, 1.05f, 1.5f)
            .SetLoops(-1, platform::LoopType::Yoyo)
            .SetEase(platform::Ease::InOutSine);
    }
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // The file counts pages: 25600 resident pages of 4096 bytes give 100 MB.
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace bench
