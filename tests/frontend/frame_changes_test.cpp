// A window's software picture draws only when the frame changed, and then only the rows that
// did, with pictures loading in the background: a picture not loaded yet never holds up a
// frame, and after a resize the old size is drawn scaled until the new one arrives.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/soft_backend.h"
#include "test_scene.h"

namespace {

using platform::OffscreenRenderer;
using Loading = platform::PictureCache::Loading;

constexpr int kW = 320, kH = 180;

struct Fixture {
    Fixture() : window(kW, kH, t.engine->resources, t.engine->log, Loading::Background) {
        red = &fetest::AddSquare(*t.engine, "Test/Red", {-3, 0, 0}, 2);
        blue = &fetest::AddSquare(*t.engine, "Test/Blue", {3, 2, 0}, 2);
    }
    platform::Engine& engine() { return *t.engine; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().Step(1.0f / 60);
    }
    // The pictures queued so far have arrived.
    void LetPicturesArrive() { window.scene().pictures().WaitForAll(); }
    // A first frame asks for the pictures; once they are in, the second shows them.
    void FirstFrames() {
        Step();
        window.DrawChanges(engine());
        LetPicturesArrive();
        Step();
        window.DrawChanges(engine());
    }
    // The window's picture equals one drawn whole, from nothing, by a screenshot renderer.
    bool SameAsAWholeDraw() {
        OffscreenRenderer whole(window.width(), window.height(), engine().resources, engine().log);
        whole.Draw(engine());
        const SDL_Surface* a = window.surface();
        const SDL_Surface* b = whole.surface();
        for (int y = 0; y < a->h; ++y) {
            if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                            static_cast<const char*>(b->pixels) + y * b->pitch, size_t(a->w) * 4))
                return false;
        }
        return true;
    }

    fetest::TestEngine t{kW, kH};
    OffscreenRenderer window;
    platform::Node* red = nullptr;
    platform::Node* blue = nullptr;
};

}  // namespace

TEST(FrameChanges, AStillSceneIsDrawnOnceAndThenSkipped) {
    Fixture f;
    f.FirstFrames();
    for (int i = 0; i < 10; ++i) {
        f.Step();
        EXPECT_FALSE(f.window.DrawChanges(f.engine())) << "still frame " << i;
    }
    // Setting a pose to what it already is changes nothing on screen.
    f.red->localPosition = f.red->localPosition;
    EXPECT_FALSE(f.window.DrawChanges(f.engine()));
}

TEST(FrameChanges, WhatMovesIsDrawnOnlyWhereItMoves) {
    Fixture f;
    f.FirstFrames();

    struct Case {
        const char* what;
        std::function<void(Fixture&)> change;
    };
    const Case cases[] = {
        {"a tween moves a square",
         [](Fixture& x) { x.engine().tweens.MoveY(*x.blue, 0.5f, 0.2f); }},
        {"a fade", [](Fixture& x) { x.engine().tweens.Fade(*x.red, 0.3f, 0.2f); }},
        {"a node turned off", [](Fixture& x) { x.blue->SetActive(false); }},
        {"a new node",
         [](Fixture& x) {
             fetest::AddSquare(x.engine(), "Test/Red", {0, -3, 0}, 1);
         }},
    };
    for (const Case& c : cases) {
        c.change(f);
        f.Step();
        f.LetPicturesArrive();
        f.window.scene().Invalidate();  // the new node's picture may only arrive now
        f.window.DrawChanges(f.engine());
        // A few frames of the tween, each drawn in part over the one before.
        for (int i = 0; i < 5; ++i) {
            f.Step();
            const bool drew = f.window.DrawChanges(f.engine());
            if (f.engine().tweens.PlayingCount() > 0) {
                EXPECT_TRUE(drew) << c.what;
            }
            if (drew) {
                int rows = 0;
                for (const auto& s : f.window.ChangedRows()) rows += s.Rows();
                EXPECT_LT(rows, kH) << c.what << ": only the rows it covers";
            }
        }
        // A picture at a new size may still have been drawn scaled: let it arrive first.
        f.LetPicturesArrive();
        f.window.DrawChanges(f.engine());
        EXPECT_TRUE(f.SameAsAWholeDraw()) << c.what;
        f.Step(30);  // the tweens end
        f.window.DrawChanges(f.engine());
        f.Step();
        EXPECT_FALSE(f.window.DrawChanges(f.engine())) << c.what << ": still again";
    }
}

TEST(FrameChanges, FramesOverAStillBackgroundAreTheWholeDrawsPixels) {
    Fixture f;
    // A dark curtain fading in front of everything changes every pixel each frame, as the
    // splash's does; the red square at the back lies still and the blue one moves.
    platform::Node& curtain = f.engine().root().AddChild("Curtain");
    curtain.localPosition = {0, 0, -1};
    curtain.sprite = platform::Sprite{.picture = "", .size = {20, 12, 0}, .tint = {0, 0, 0, 0.9f}};
    f.FirstFrames();
    auto frame = [&](int i) {
        curtain.sprite->tint.a = 0.85f - 0.02f * float(i % 40);
        f.blue->localPosition.x = 2.9f - 0.05f * float(i);
        f.Step();
        ASSERT_TRUE(f.window.DrawChanges(f.engine()));
        ASSERT_TRUE(f.SameAsAWholeDraw()) << "frame " << i;
    };
    for (int i = 0; i < 2 * platform::StillBackground::kStillFrames; ++i) frame(i);
    EXPECT_EQ(f.window.backend().StillQuads(), 1u) << "the red square is drawn from the background";

    // The still square moves: the background no longer holds, and then holds its new place;
    // once more while the new background is being drawn, which starts it again.
    using platform::StillBackground;
    f.red->localPosition.y = 3;  // in the rows drawn first
    for (int i = 0; i < 3 * StillBackground::kStillFrames + StillBackground::kBuildFrames; ++i) {
        if (i == StillBackground::kStillFrames + 1) f.red->localPosition.y = -1;
        frame(i);
        if (i == 0 || i == StillBackground::kStillFrames + 1) {
            EXPECT_EQ(f.window.backend().StillQuads(), 0u) << "frame " << i;
        }
    }
    EXPECT_EQ(f.window.backend().StillQuads(), 1u);
}

TEST(FrameChanges, APictureNotLoadedYetNeverHoldsUpTheFrame) {
    Fixture f;
    f.Step();
    // The first frame is drawn at once, without the two pictures still rasterising.
    EXPECT_TRUE(f.window.DrawChanges(f.engine()));
    EXPECT_EQ(f.window.scene().PendingPictures(), 2);
    EXPECT_TRUE(fetest::Near(f.window.PixelAt(kW / 2 - 60, kH / 2), 0, 0, 0));
    // Their arrival is a change: the next frame shows them.
    f.LetPicturesArrive();
    f.Step();
    EXPECT_TRUE(f.window.DrawChanges(f.engine()));
    EXPECT_EQ(f.window.scene().PendingPictures(), 0);
    EXPECT_TRUE(fetest::Near(f.window.PixelAt(kW / 2 - 60, kH / 2), 255, 0, 0));
    EXPECT_TRUE(f.SameAsAWholeDraw());
}

TEST(FrameChanges, ATextBeingRenderedNeverHoldsUpTheFrame) {
    Fixture f;
    f.FirstFrames();
    platform::Node& label = f.engine().root().AddChild("Label");
    label.localPosition = {0, -3, -1};
    label.text = platform::Text{.text = "Pull up a chair", .height = 1};
    f.Step();
    // The frame is drawn without the text while its fonts open and it renders.
    EXPECT_FALSE(f.window.DrawChanges(f.engine()));
    EXPECT_EQ(f.window.scene().PendingPictures(), 1);
    f.window.scene().texts().WaitForAll();
    f.Step();
    EXPECT_TRUE(f.window.DrawChanges(f.engine()));
    EXPECT_EQ(f.window.scene().PendingPictures(), 0);
    EXPECT_TRUE(f.SameAsAWholeDraw());
}

TEST(FrameChanges, AResizeShowsTheOldPicturesScaledUntilTheNewOnesArrive) {
    Fixture f;
    f.FirstFrames();
    const long loads = f.window.scene().pictures().Loads();

    f.window.Resize(2 * kW, 2 * kH);
    EXPECT_TRUE(f.window.DrawChanges(f.engine()));
    // Nothing is missing: the small squares are drawn twice as large...
    EXPECT_EQ(f.window.scene().PendingPictures(), 0);
    EXPECT_TRUE(fetest::Near(f.window.PixelAt(kW - 120, kH), 255, 0, 0));
    EXPECT_EQ(f.window.scene().pictures().Loads(), loads);
    // ...while the new size rasterises; when it arrives the frame is drawn again with it.
    f.LetPicturesArrive();
    EXPECT_GT(f.window.scene().pictures().Loads(), loads);
    f.Step();
    EXPECT_TRUE(f.window.DrawChanges(f.engine()));
    EXPECT_TRUE(f.SameAsAWholeDraw());
    f.Step();
    EXPECT_FALSE(f.window.DrawChanges(f.engine()));
}
