// The whole table on every window shape from 4:3 to 21:9, phones and tablets: full hands, full
// rows of melds on both sides, a full trash and the stock revealed at the end. Every card lies
// on the screen, no place's cards lie over another place's cards or under the exit button,
// and the drop areas in play never overlap.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "playscreen/buttons_manager_playing.h"
#include "settings/game_settings.h"
#include "table/room.h"
#include "table_fixture.h"

using platform::Vec3;

namespace {

struct Quad {
    std::array<Vec3, 4> corner;
};

// The drawn outline of a card: its rectangle turned by its tilt.
Quad Outline(const Card& card) {
    const Vec3 c = card.node().WorldPosition();
    const Vec3 s = card.node().LossyScale();
    const float angle = card.node().WorldEuler().z * 3.14159265f / 180;
    const float hw = Card::kWidth * std::abs(s.x) / 2, hh = Card::kHeight * std::abs(s.y) / 2;
    const float cs = std::cos(angle), sn = std::sin(angle);
    Quad q;
    const float sx[] = {-1, 1, 1, -1}, sy[] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const float x = sx[i] * hw, y = sy[i] * hh;
        q.corner[i] = {c.x + x * cs - y * sn, c.y + x * sn + y * cs, 0};
    }
    return q;
}

// How deep two outlines reach into each other (0 when apart): the least overlap over the
// outlines' edge directions.
float Overlap(const Quad& a, const Quad& b) {
    float least = 1e9f;
    for (const Quad* q : {&a, &b}) {
        for (int e = 0; e < 2; ++e) {
            const Vec3 d = q->corner[e + 1] - q->corner[e];
            const float len = std::hypot(d.x, d.y);
            const float ax = d.x / len, ay = d.y / len;
            auto range = [&](const Quad& p) {
                float lo = 1e9f, hi = -1e9f;
                for (const Vec3& v : p.corner) {
                    const float t = v.x * ax + v.y * ay;
                    lo = std::min(lo, t);
                    hi = std::max(hi, t);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = range(a);
            const auto [blo, bhi] = range(b);
            least = std::min(least, std::min(ahi, bhi) - std::max(alo, blo));
        }
    }
    return std::max(0.f, least);
}

float Distance(const Quad& q, float x, float y) {
    // From a point to the outline, 0 inside.
    bool inside = true;
    float best = 1e9f;
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = q.corner[i], b = q.corner[(i + 1) % 4];
        const float dx = b.x - a.x, dy = b.y - a.y;
        if (dx * (y - a.y) - dy * (x - a.x) < 0) inside = false;
        const float t =
            std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
        best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
    }
    return inside ? 0 : best;
}

struct Window {
    int width, height;
};
constexpr int kSwap = -1, kEnd = -2;

class ScreenFitTest : public TableTest,
                      public ::testing::WithParamInterface<std::tuple<Window, bool, int>> {
  public:
    ScreenFitTest() : TableTest(std::get<0>(GetParam()).width, std::get<0>(GetParam()).height) {}

    float W() { return game.room().WorldScreenWidth; }
    float H() { return game.room().WorldScreenHeight; }

    std::vector<CardSlot*> Places() {
        return {dealer.Pile,       dealer.Center,      dealer.Trash,       dealer.PileRevealed,
                dealer.PlayerHand, dealer.PlayerMeld1, dealer.PlayerMeld2, dealer.PlayerMeld3,
                dealer.EnemyHand,  dealer.EnemyMeld1,  dealer.EnemyMeld2,  dealer.EnemyMeld3};
    }

    // Deals a side's row: n cards to the hand, then the three melds, from `next` on.
    void Row(bool player, const std::array<int, 4>& counts, int& next) {
        CardSlot* places[] = {player ? dealer.PlayerHand : dealer.EnemyHand,
                              player ? dealer.PlayerMeld1 : dealer.EnemyMeld1,
                              player ? dealer.PlayerMeld2 : dealer.EnemyMeld2,
                              player ? dealer.PlayerMeld3 : dealer.EnemyMeld3};
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < counts[i]; ++c) places[i]->AddCard(&C(next++));
        }
    }

    void Check(const std::string& what) {
        Run(1.5f);
        const float w = W(), h = H();
        struct Drawn {
            CardSlot* place;
            Card* card;
            Quad q;
        };
        std::vector<Drawn> drawn;
        for (CardSlot* place : Places()) {
            for (Card* card : place->CardsList) drawn.push_back({place, card, Outline(*card)});
        }
        for (const Drawn& d : drawn) {
            for (const Vec3& v : d.q.corner) {
                // Across, not a sliver off; up and down a tilted hand card's corner may touch
                // the edge.
                ASSERT_GE(v.x, -w - 1e-3f) << what << ": " << d.card->node().name() << " in "
                                           << d.place->node().name() << " off the left edge";
                ASSERT_LE(v.x, w + 1e-3f) << what << ": " << d.card->node().name() << " in "
                                          << d.place->node().name() << " off the right edge";
                ASSERT_LE(std::abs(v.y), h + 0.2f) << what << ": " << d.card->node().name();
            }
        }
        auto isRowPlace = [this](CardSlot* p) {
            return IsHand(p->SlotType) || IsMeld(p->SlotType);
        };
        for (size_t i = 0; i < drawn.size(); ++i) {
            for (size_t k = i + 1; k < drawn.size(); ++k) {
                const Drawn &a = drawn[i], &b = drawn[k];
                if (a.place == b.place) continue;
                // The stock and the offered card are drawn whole and reach a little into the
                // rows' edges; everything else keeps apart.
                const bool offer = a.place == dealer.Pile || a.place == dealer.Center ||
                                   b.place == dealer.Pile || b.place == dealer.Center;
                const float allowed =
                    offer && (isRowPlace(a.place) || isRowPlace(b.place)) ? 0.4f : 0.02f;
                EXPECT_LE(Overlap(a.q, b.q), allowed)
                    << what << ": " << a.card->node().name() << " in " << a.place->node().name()
                    << " and " << b.card->node().name() << " in " << b.place->node().name();
            }
        }
        // The exit button, at rest on the edge or armed further in with its ring.
        Buttons_Manager_Playing& buttons = game.buttonsManagerPlaying();
        const float ring = 1.44f * buttons.ScaleNormal / 2;
        for (float x : {buttons.ExitRestX(), buttons.ExitArmedX()}) {
            for (const Drawn& d : drawn) {
                EXPECT_GE(Distance(d.q, x, 0), ring)
                    << what << ": " << d.card->node().name() << " in " << d.place->node().name()
                    << " under the exit button at x " << x;
            }
        }
        // Drop areas in play, on the screen.
        std::vector<CardSlot*> areas;
        for (CardSlot* place : dealer.AllPlaces()) {
            const platform::Rect r = place->GetRectangle();
            if (place->acceptDrops && r.x < w && r.x + r.width > -w) areas.push_back(place);
        }
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t k = i + 1; k < areas.size(); ++k) {
                const platform::Rect a = areas[i]->GetRectangle(), b = areas[k]->GetRectangle();
                const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                EXPECT_FALSE(across > 1e-3f && up > 1e-3f)
                    << what << ": drop areas of " << areas[i]->node().name() << " and "
                    << areas[k]->node().name() << " overlap by " << across << " x " << up;
            }
        }
    }
};

// Rows of (hand, meld 1, meld 2, meld 3) from a full hand to all cards melded, for hands of
// `max` cards.
std::vector<std::array<int, 4>> Rows(int max) {
    return {{max, 1, 0, 0},     {max - 1, 2, 0, 0}, {max - 2, 3, 1, 0}, {max - 3, 3, 1, 0},
            {max - 5, 3, 3, 0}, {max - 6, 4, 3, 0}, {max - 7, 3, 3, 2}, {1, 3, 3, max - 6},
            {1, 4, 3, max - 7}, {2, 7, 1, 0},       {0, 4, 3, max - 6}, {0, 4, 2, max - 5},
            {max - 4, 4, 1, 0}, {1, 5, 2, max - 7}, {max - 3, 1, 0, 3}};
}
constexpr int kRowCount = 15;

TEST_P(ScreenFitTest, EveryCardOnScreenAndNoPlaceOverAnother) {
    const auto [window, eight, scene] = GetParam();
    game.settings().SetDeal8Cards(eight);
    dealer.UpdateMaxNumberOfCardsInHands();
    const int Max = eight ? 8 : 9;
    int next = 1;
    if (scene == kSwap) {
        SetState(GameState::Swapping);
        Row(true, {Max, 0, 0, 0}, next);
        Row(false, {Max, 0, 0, 0}, next);
        Check("swap");
    } else if (scene == kEnd) {
        // The rest of the stock revealed beside a full trash.
        SetState(GameState::PlayersTurn);
        Row(true, {0, 4, 3, Max - 6}, next);
        Row(false, {Max - 2, 3, 0, 0}, next);
        for (int i = 0; i < 10; ++i) dealer.Trash->AddCard(&C(next++));
        SetState(GameState::GameFinished);
        while (next <= 40) dealer.PileRevealed->AddCard(&C(next++));
        Run(1);
        dealer.PileRevealed->SpreadCardsInPileRevealed();
        Check("revealed stock");
    } else {
        // In play, a full trash and a card on offer.
        const std::array<int, 4> row = Rows(Max)[scene];
        SetState(GameState::PlayersTurn);
        Row(true, row, next);
        Row(false, row, next);
        dealer.Center->AddCard(&C(next++));
        while (next <= 40) dealer.Trash->AddCard(&C(next++));
        Run(1);
        dealer.ShowAllMleds(0);
        Check("row " + std::to_string(row[0]) + "/" + std::to_string(row[1]) + "/" +
              std::to_string(row[2]) + "/" + std::to_string(row[3]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenFitTest,
    ::testing::Combine(::testing::Values(Window{1024, 768},   // 4:3 tablet
                                         Window{1400, 1000},  // 1.4
                                         Window{1500, 1000},  // 1.5
                                         Window{1280, 800},   // 16:10
                                         Window{1690, 1000},  // just below a phone
                                         Window{1224, 720},   // 1.7, the narrowest phone
                                         Window{1280, 720},   // 16:9
                                         Window{1332, 720},   // 1.85
                                         Window{1368, 720},   // 1.9
                                         Window{1397, 720},   // 1.94
                                         Window{1440, 720},   // 2:1
                                         Window{1560, 720},   // 19.5:9
                                         Window{1680, 720}),  // 21:9
                       ::testing::Bool(), ::testing::Range(-2, kRowCount)),
    [](const auto& info) {
        const Window w = std::get<0>(info.param);
        const bool eight = std::get<1>(info.param);
        const int scene = std::get<2>(info.param);
        const std::string what = scene == kSwap  ? "swap"
                                 : scene == kEnd ? "end"
                                                 : "row" + std::to_string(scene);
        return std::to_string(w.width) + "x" + std::to_string(w.height) + (eight ? "_8_" : "_9_") +
               what;
    });

}  // namespace
