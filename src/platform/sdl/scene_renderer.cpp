#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/node.h"

namespace platform {
namespace {

uint8_t Channel(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Pixels a world-space axis of the item covers: the length of the matrix column times the
// view's scale. Rotation does not shrink it, so a card keeps one texture while it turns.
float AxisPixels(const Mat4& m, int column, float length, const View& view) {
    const Vec3 axis{m.m[column * 4 + 0], m.m[column * 4 + 1], m.m[column * 4 + 2]};
    return axis.Length() * std::abs(length) * view.PixelsPerUnit();
}

PictureCache::Need NeedOf(const DrawItem& item, const View& view) {
    const Sprite& s = *item.node->sprite;
    return {s.picture, AxisPixels(item.world, 0, s.size.x, view),
            AxisPixels(item.world, 1, s.size.y, view)};
}

// The rectangle [x0, x1] x [y0, y1] of the node's local plane projected through its world
// matrix: the texture's top-left, top-right, bottom-right and bottom-left corners.
void Project(const Mat4& m, const View& view, float x0, float y0, float x1, float y1,
             PixelPoint out[4]) {
    const Vec3 corners[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) view.ToPixels(m.TransformPoint(corners[i]), out[i].x, out[i].y);
}

// Same place on screen: every corner of one has a corner of the other within half a pixel.
bool SameCorners(const PixelPoint a[4], const PixelPoint b[4]) {
    for (int i = 0; i < 4; ++i) {
        bool found = false;
        for (int j = 0; j < 4 && !found; ++j) {
            found = std::abs(a[i].x - b[j].x) < 0.5f && std::abs(a[i].y - b[j].y) < 0.5f;
        }
        if (!found) return false;
    }
    return true;
}

// Centres in 2-pixel cells: a face and its back fall in the same cell or a neighbour.
struct Cell {
    long x, y;
};

Cell CellOf(const PixelPoint c[4]) {
    return {std::lround((c[0].x + c[2].x) * 0.25f), std::lround((c[0].y + c[2].y) * 0.25f)};
}

long long Key(long x, long y) {
    return (static_cast<long long>(x) << 32) ^ (y & 0xFFFFFFFFll);
}

}  // namespace

SceneRenderer::SceneRenderer(DrawBackend& backend, const Resources& resources, Log& log,
                             PictureCache::Loading loading)
    : backend_(backend),
      pictures_(backend, resources, log, loading),
      texts_(backend, log, loading == PictureCache::Loading::Background) {
    const char* overlays = std::getenv("TARABEL_COMPOSITE_OVERLAYS");
    overlays_ = !overlays || std::string(overlays) != "0";
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Engine& engine, int width, int height) {
    Build(engine, width, height);
    Submit();
}

void SceneRenderer::Draw(Engine& engine) {
    int width = 0, height = 0;
    backend_.Begin(width, height);  // only to learn the output's size
    Draw(engine, width, height);
}

bool SceneRenderer::Build(Engine& engine, int width, int height) {
    pictures_.Collect();
    texts_.Collect();
    const View view{engine.camera.orthographicSize, std::max(1, width), std::max(1, height)};
    BuildDrawList(engine, items_);
    Place(view);
    HideCoveredSides();
    FindOverlays();
    CollectNeeds(view);
    // A still frame asks for what it asked before: nothing to queue or load.
    if (pictures_.Generation() != preparedGeneration_ || needs_ != preparedNeeds_ ||
        ahead_ != preparedAhead_) {
        pictures_.Prepare(needs_, ahead_);
        preparedNeeds_.swap(needs_);
        preparedAhead_.swap(ahead_);
        preparedGeneration_ = pictures_.Generation();
    }
    looks_.resize(items_.size());

    frame_.clear();
    drawn_ = 0;
    pending_ = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].kind == DrawItem::Kind::Sprite) {
            if (placed_[i].hidden) continue;
            if (placed_[i].underLaid && DrawOverlaid(i, view)) {
                ++i;  // the sprite laid on it is in its texture
                continue;
            }
            DrawSprite(i, items_[i], placed_[i], view);
        } else {
            DrawText(items_[i], view);
        }
    }
    if (!drawnValid_ || width != width_ || height != height_) {
        changedRows_.assign(1, RowSpan{0, std::max(0, height), 0, std::max(0, width)});
    } else {
        changedRows_ = platform::ChangedRows(drawnFrame_, frame_, width, height);
    }
    width_ = width;
    height_ = height;
    return !changedRows_.empty();
}

void SceneRenderer::Submit() {
    int width = 0, height = 0;
    backend_.Begin(width, height);
    for (const FrameQuad& q : frame_) backend_.Quad(q.corners, q.texture, q.color);
    backend_.End();
    pictures_.EndFrame();
    texts_.EndFrame();
    drawnFrame_.swap(frame_);
    drawnValid_ = true;
}

// What the frame shows, and ahead of need what it hides: the face of a card lying face down
// is asked for at the size it will show when the card turns.
void SceneRenderer::CollectNeeds(const View& view) {
    needs_.clear();
    ahead_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = items_[i];
        // A pair drawn as one texture needs neither of its pictures any more.
        if (placed_[i].underLaid &&
            pictures_.HasOverlaid(NeedOf(item, view), NeedOf(items_[i + 1], view))) {
            ++i;
            continue;
        }
        if (item.kind == DrawItem::Kind::Sprite && !item.node->sprite->picture.empty()) {
            (placed_[i].hidden ? ahead_ : needs_).push_back(NeedOf(item, view));
        }
    }
}

void SceneRenderer::Place(const View& view) {
    placed_.assign(items_.size(), Placed{});
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].kind != DrawItem::Kind::Sprite) continue;
        const Sprite& s = *items_[i].node->sprite;
        Placed& p = placed_[i];
        Project(items_[i].world, view, -s.size.x / 2, -s.size.y / 2, s.size.x / 2, s.size.y / 2,
                p.corners);
        // Screen y points down: an unmirrored quad has a positive cross product of its top
        // edge and its left edge.
        const float ex = p.corners[1].x - p.corners[0].x, ey = p.corners[1].y - p.corners[0].y;
        const float fx = p.corners[3].x - p.corners[0].x, fy = p.corners[3].y - p.corners[0].y;
        p.front = ex * fy - ey * fx >= 0;
    }
}

// A card is a face and a back lying a hair apart, so one of the two is always drawn over
// the other in exactly the same place. The one seen from behind cannot show: skipping it
// halves the work of a table full of cards. Only an opaque front hides its other side.
void SceneRenderer::HideCoveredSides() {
    hidden_ = 0;
    std::unordered_map<long long, std::vector<size_t>> fronts;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].kind == DrawItem::Kind::Sprite && placed_[i].front &&
            items_[i].node->sprite->tint.a >= 1.0f) {
            const Cell c = CellOf(placed_[i].corners);
            fronts[Key(c.x, c.y)].push_back(i);
        }
    }
    if (fronts.empty()) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].kind != DrawItem::Kind::Sprite || placed_[i].front) continue;
        const Cell c = CellOf(placed_[i].corners);
        bool covered = false;
        for (long dx = -1; dx <= 1 && !covered; ++dx) {
            for (long dy = -1; dy <= 1 && !covered; ++dy) {
                auto it = fronts.find(Key(c.x + dx, c.y + dy));
                if (it == fronts.end()) continue;
                for (size_t j : it->second) {
                    // The front must be drawn later, that is nearer.
                    if (j > i && SameCorners(placed_[i].corners, placed_[j].corners)) {
                        covered = true;
                        break;
                    }
                }
            }
        }
        if (covered) {
            placed_[i].hidden = true;
            ++hidden_;
        }
    }
}

// A sprite laid exactly on the one before it (a card's gloss on its face), both pictures drawn
// untinted and opaque, is drawn as one texture of the two: one quad to rasterise, not two.
void SceneRenderer::FindOverlays() {
    if (!overlays_) return;
    auto plain = [](const DrawItem& item) {
        return item.kind == DrawItem::Kind::Sprite && !item.node->sprite->picture.empty() &&
               item.node->sprite->tint == Color::White();
    };
    for (size_t i = 0; i + 1 < items_.size(); ++i) {
        const size_t j = i + 1;
        if (placed_[i].laid || placed_[i].hidden || placed_[j].hidden) continue;
        if (!plain(items_[i]) || !plain(items_[j])) continue;
        bool same = true;
        for (int k = 0; k < 4 && same; ++k) {
            same = std::abs(placed_[i].corners[k].x - placed_[j].corners[k].x) < 0.01f &&
                   std::abs(placed_[i].corners[k].y - placed_[j].corners[k].y) < 0.01f;
        }
        if (!same) continue;
        placed_[i].underLaid = true;
        placed_[j].laid = true;
    }
}

bool SceneRenderer::DrawOverlaid(size_t index, const View& view) {
    const BackendTexture* t =
        pictures_.GetOverlaid(NeedOf(items_[index], view), NeedOf(items_[index + 1], view));
    if (!t) return false;
    Emit(placed_[index].corners, t, Color::White());
    return true;
}

void SceneRenderer::Emit(const PixelPoint corners[4], const BackendTexture* texture,
                         const Color& color) {
    FrameQuad q;
    for (int i = 0; i < 4; ++i) q.corners[i] = corners[i];
    q.texture = texture;
    q.serial = texture ? texture->serial : 0;
    q.color = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    frame_.push_back(q);
    ++drawn_;
}

const BackendTexture* SceneRenderer::Picture(size_t index, PictureCache::Need need, bool* pending) {
    Look& look = looks_[index];
    const long generation = pictures_.Generation();
    if (look.generation != generation || !(look.need == need)) {
        look.texture = pictures_.Get(need, &look.pending);
        look.need = std::move(need);
        // Get may load (and so change the generation): the next frame asks again then.
        look.generation = pictures_.Generation() == generation ? generation : -1;
    }
    *pending = look.pending;
    return look.texture;
}

void SceneRenderer::DrawSprite(size_t index, const DrawItem& item, const Placed& placed,
                               const View& view) {
    const Sprite& s = *item.node->sprite;
    const BackendTexture* texture = nullptr;
    if (!s.picture.empty()) {
        bool pending = false;
        texture = Picture(index, NeedOf(item, view), &pending);
        // Not loaded yet: left out for the frame or two until it arrives.
        if (pending) {
            ++pending_;
            return;
        }
        // A missing picture still shows where its card is, so the table stays readable.
        if (!texture) texture = pictures_.Placeholder();
    }
    // No picture at all: a plain rectangle in the tint colour (blockers, fades). Both
    // windings are drawn, so a quad seen from behind shows mirrored.
    Emit(placed.corners, texture, s.tint);
}

void SceneRenderer::DrawText(const DrawItem& item, const View& view) {
    const Text& t = *item.node->text;
    bool pending = false;
    const TextCache::Rendered* r =
        texts_.Get(t, AxisPixels(item.world, 1, t.height, view), &pending);
    if (pending) ++pending_;
    if (!r) return;
    // World units per texture pixel: one rendered line spans `height`.
    const float k = t.height / r->linePixels;
    const float w = float(r->width) * k, h = float(r->height) * k;
    float x0 = -w / 2;
    if (t.align == HAlign::Left) x0 = 0;
    if (t.align == HAlign::Right) x0 = -w;
    PixelPoint corners[4];
    Project(item.world, view, x0, -h / 2, x0 + w, h / 2, corners);
    Emit(corners, r->texture.get(), t.color);
}

}  // namespace platform
