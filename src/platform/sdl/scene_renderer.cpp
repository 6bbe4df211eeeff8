#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/node.h"

namespace platform {
namespace {

Uint8 Channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Pixels a world-space axis of the item covers: the length of the matrix column times the
// view's scale. Rotation does not shrink it, so a card keeps one texture while it turns.
float AxisPixels(const Mat4& m, int column, float length, const View& view) {
    const Vec3 axis{m.m[column * 4 + 0], m.m[column * 4 + 1], m.m[column * 4 + 2]};
    return axis.Length() * std::abs(length) * view.PixelsPerUnit();
}

// Draws the rectangle [x0, x1] x [y0, y1] of the node's local plane, projected through its
// world matrix, with the texture's corners on the rectangle's corners. Both windings are
// drawn, so a quad seen from behind still shows (mirrored) until something nearer covers it.
void DrawQuad(SDL_Renderer* r, const Mat4& m, const View& view, float x0, float y0, float x1,
              float y1, SDL_Texture* texture, SDL_Color color) {
    const Vec3 corners[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        float px, py;
        view.ToPixels(m.TransformPoint(corners[i]), px, py);
        v[i].position = {px, py};
        v[i].color = color;
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, v, 4, indices, 6);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const Resources& resources, Log& log)
    : renderer_(renderer), pictures_(renderer, resources, log), texts_(renderer, log) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Engine& engine, const View& view) {
    BuildDrawList(engine, items_);

    needs_.clear();
    for (const DrawItem& item : items_) {
        if (item.kind != DrawItem::Kind::Sprite || item.node->sprite->picture.empty()) continue;
        const Sprite& s = *item.node->sprite;
        needs_.push_back({s.picture, AxisPixels(item.world, 0, s.size.x, view),
                          AxisPixels(item.world, 1, s.size.y, view)});
    }
    pictures_.Prepare(needs_);

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawn_ = 0;
    for (const DrawItem& item : items_) {
        if (item.kind == DrawItem::Kind::Sprite) {
            DrawSprite(item, view);
        } else {
            DrawText(item, view);
        }
    }
    pictures_.EndFrame();
    texts_.EndFrame();
}

void SceneRenderer::DrawSprite(const DrawItem& item, const View& view) {
    const Sprite& s = *item.node->sprite;
    SDL_Texture* texture = nullptr;
    if (!s.picture.empty()) {
        const PictureCache::Need need{s.picture, AxisPixels(item.world, 0, s.size.x, view),
                                      AxisPixels(item.world, 1, s.size.y, view)};
        texture = pictures_.Get(need);
        // A missing picture still shows where its card is, so the table stays readable.
        if (!texture) texture = pictures_.Placeholder();
    }
    // No picture at all: a plain rectangle in the tint colour (panels, fades).
    DrawQuad(renderer_, item.world, view, -s.size.x / 2, -s.size.y / 2, s.size.x / 2, s.size.y / 2,
             texture, ToSdl(s.tint));
    ++drawn_;
}

void SceneRenderer::DrawText(const DrawItem& item, const View& view) {
    const Text& t = *item.node->text;
    const TextCache::Rendered* r = texts_.Get(t, AxisPixels(item.world, 1, t.height, view));
    if (!r) return;
    // World units per texture pixel: one rendered line spans `height`.
    const float k = t.height / r->linePixels;
    const float w = float(r->width) * k, h = float(r->height) * k;
    float x0 = -w / 2;
    if (t.align == HAlign::Left) x0 = 0;
    if (t.align == HAlign::Right) x0 = -w;
    DrawQuad(renderer_, item.world, view, x0, -h / 2, x0 + w, h / 2, r->texture, ToSdl(t.color));
    ++drawn_;
}

}  // namespace platform
