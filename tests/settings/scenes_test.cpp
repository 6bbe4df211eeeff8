// Scene changes, the splash's timing and the headless start of the game.
#include "app/scenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "headless_game.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "settings/wall.h"
#include "table/deck.h"

namespace {

// Steps the game and notes each scene it enters, with the time of entry.
struct SceneWatch {
    struct Entry {
        GameScene scene;
        double at;
    };
    explicit SceneWatch(HeadlessGame& h) : h(h) {}
    // Rounds the time to whole frames, so RunFor(0.1f) steps 6 and RunFor(0.25f) steps 15. A frame
    // adds one entry at most: after two loads in one frame just the later scene is noted.
    void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            h.engine.Step(1 / 60.f);
            // The load count is compared rather than the scene, so loading the current scene again
            // is noticed too.
            if (h.game.scenes().LoadCount() != seen) {
                seen = h.game.scenes().LoadCount();
                entries.push_back({h.game.scenes().CurrentScene(), h.engine.clock.Now()});
            }
        }
    }
    HeadlessGame& h;
    int seen = 1;  // the splash, loaded by Start
    std::vector<Entry> entries;
};

TEST(Scenes, AHeadlessStartGoesSplashSetupMainMenu) {
    HeadlessGame h;
    h.engine.log.ClearRecent();
    h.game.Start();
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Load scene _01_Splash_"));
    SceneWatch watch(h);
    watch.RunFor(20);
    ASSERT_EQ(watch.entries.size(), 2u);
    EXPECT_EQ(watch.entries[0].scene, GameScene::_02_Setup_);
    EXPECT_NEAR(watch.entries[0].at, 5, 0.1);
    EXPECT_EQ(watch.entries[1].scene, GameScene::_03_Main_Menu_);
    EXPECT_NEAR(watch.entries[1].at, 11, 0.1);
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Load scene _03_Main_Menu_"));
}

// The ribbon is not blank: the game's line fades in with it, written across its band.
TEST(Scenes, TheSplashRibbonCarriesTheTagline) {
    HeadlessGame h;
    h.game.Start();
    const platform::Node* splash = h.engine.sceneRoot().Find("Splash");
    ASSERT_NE(splash, nullptr);
    const platform::Node* ribbon = splash->Find("Ribbon");
    const platform::Node* tagline = splash->Find("Tagline");
    ASSERT_TRUE(ribbon && tagline && tagline->text);
    EXPECT_FALSE(tagline->text->text.empty());
    EXPECT_EQ(tagline->Alpha(), 0);
    SceneWatch(h).RunFor(2);
    EXPECT_GT(tagline->Alpha(), 0.9f);
    EXPECT_NEAR(tagline->Alpha(), ribbon->Alpha(), 1e-3);
    // Over the ribbon's band, in front of it.
    const platform::Vec3 r = ribbon->WorldPosition(), t = tagline->WorldPosition();
    EXPECT_NEAR(t.x, r.x, 1e-3);
    // A quarter of the band's height either way keeps the line's position inside the central half
    // of the ribbon.
    EXPECT_LT(std::abs(t.y - r.y), ribbon->sprite->size.y / 4);
    EXPECT_LT(t.z, r.z);
}

TEST(Scenes, TheTaglineSpeaksThePlayersLanguage) {
    // The language has to be in the store before the game is made, since the game reads its
    // preferences then.
    HeadlessGame h(1280, 720, {},
                   [](platform::Engine& e) { e.prefs.SetString("SelectedLanguage", "ja"); });
    h.game.Start();
    const platform::Node* tagline = h.engine.sceneRoot().Find("Splash")->Find("Tagline");
    EXPECT_EQ(tagline->text->text, "さあ座って、カードを配ろう");
}

// A click, Escape, Space or Enter on the splash or the set-up goes to the main menu at once,
// the deck laid out on the way; a returning player gets there in under 3 s untouched.
TEST(Scenes, TheOpeningScreensSkipToTheMainMenu) {
    struct Case {
        const char* what;
        GameScene during;
        std::function<void(HeadlessGame&)> press;
    };
    // The key is captured by value because the returned press runs after this call has ended.
    const auto key = [](platform::GameKey k) {
        return [k](HeadlessGame& h) { h.engine.keys.Press(k); };
    };
    const auto click = [](HeadlessGame& h) {
        h.engine.touch.PointerDown({1, 1, 0});
        h.engine.touch.PointerUp({1, 1, 0});
    };
    for (const Case& c :
         {Case{"Space on the splash", GameScene::_01_Splash_, key(platform::GameKey::Space)},
          Case{"Escape on the splash", GameScene::_01_Splash_, key(platform::GameKey::Escape)},
          Case{"a click on the splash", GameScene::_01_Splash_, click},
          Case{"Enter on the set-up", GameScene::_02_Setup_, key(platform::GameKey::Enter)},
          Case{"a click on the set-up", GameScene::_02_Setup_, click}}) {
        HeadlessGame h;
        h.game.Start();
        SceneWatch watch(h);
        while (h.game.scenes().CurrentScene() != c.during) watch.RunFor(0.1f);
        // One second into the scene leaves it far from changing by itself: untouched, the splash
        // lasts about 5 s and the set-up about 6 s, so a change right after the press must come
        // from the press.
        watch.RunFor(1);
        const double pressedAt = h.engine.clock.Now();
        c.press(h);
        watch.RunFor(0.25f);
        ASSERT_FALSE(watch.entries.empty()) << c.what;
        // Only the last entry is checked, so a pass through the set-up on the way from the splash
        // is allowed.
        EXPECT_EQ(watch.entries.back().scene, GameScene::_03_Main_Menu_) << c.what;
        EXPECT_LT(watch.entries.back().at - pressedAt, 0.2) << c.what;
        EXPECT_EQ(h.deck.DeckState, CardState::Flying) << c.what << ": the deck took off";
    }
}

TEST(Scenes, AReturningPlayerReachesTheMainMenuInUnderThreeSeconds) {
    HeadlessGame h(1280, 720, {},
                   [](platform::Engine& e) { e.prefs.SetString("Launched", "True"); });
    h.game.Start();
    SceneWatch watch(h);
    watch.RunFor(3);
    ASSERT_FALSE(watch.entries.empty());
    EXPECT_EQ(watch.entries.back().scene, GameScene::_03_Main_Menu_);
    EXPECT_LT(watch.entries.back().at, 3);
    // The first launch plays the opening screens in full and marks the machine.
    HeadlessGame first;
    // This game is made but not started: the mark is written while it is made, and FirstLaunch
    // still answers for the state before that write.
    EXPECT_TRUE(first.game.settings().FirstLaunch());
    EXPECT_EQ(first.engine.prefs.GetString("Launched"), "True");
}

TEST(Scenes, SplashWithNoDelayMovesOnAtOnce) {
    HeadlessGame h;
    h.game.sceneData().splash.NO_DELAY = true;
    h.game.Start();
    SceneWatch watch(h);
    watch.RunFor(0.1f);
    ASSERT_FALSE(watch.entries.empty());
    EXPECT_EQ(watch.entries[0].scene, GameScene::_02_Setup_);
}

TEST(Scenes, ANewerVersionHoldsTheSplashForTimeOutTimePlusSix) {
    struct Case {
        bool noDelay;
        float delay, timeOut;
    };
    // The set-up is due at 0 + 10 + 6 = 16 s, 5 + 10 + 6 = 21 s and 5 + 3 + 6 = 14 s.
    for (const Case c : {Case{true, 0, 10}, Case{false, 5, 10}, Case{false, 5, 3}}) {
        HeadlessGame h;
        h.game.versions().LatestVersion = "9.9.9";
        auto& splash = h.game.sceneData().splash;
        splash.NO_DELAY = c.noDelay;
        splash.delay = c.delay;
        splash.TimeOutTime = c.timeOut;
        h.game.Start();
        SceneWatch watch(h);
        const float due = c.delay + c.timeOut + 6;
        // Stops 0.1 s short of the due time, then runs 0.2 s, so the change has to fall within
        // about 0.1 s of it on either side.
        watch.RunFor(due - 0.1f);
        EXPECT_TRUE(watch.entries.empty()) << due;
        watch.RunFor(0.2f);
        ASSERT_EQ(watch.entries.size(), 1u) << due;
        EXPECT_EQ(watch.entries[0].scene, GameScene::_02_Setup_);
    }
}

TEST(Scenes, TheSameVersionOrNoAnswerMovesOnWithoutANotice) {
    for (const char* latest : {"", kThisVersion}) {
        HeadlessGame h;
        h.game.versions().LatestVersion = latest;
        h.game.sceneData().splash.NO_DELAY = true;
        h.game.Start();
        SceneWatch watch(h);
        watch.RunFor(0.1f);
        ASSERT_EQ(watch.entries.size(), 1u) << latest;
    }
}

TEST(Scenes, RequestsInFlightBothLoadInTheOrderTheirDelaysExpire) {
    HeadlessGame h;
    // Takes the place of Start: this first load brings the count to 1, where SceneWatch begins, so
    // the misc menu is not noted as an entry.
    h.game.scenes().LoadScene(GameScene::_04_Misc_Menu_);
    SceneWatch watch(h);
    h.game.scenes().GoToSceneWithDelay(GameScene::_06_Lobby_, 1);
    // Asked for second but due first. Were a new request to replace the one waiting, there would
    // be one entry; were they served in the order of asking, the lobby would come first.
    h.game.scenes().GoToSceneWithDelay(GameScene::_05_Hostess_, 0.5f);
    watch.RunFor(2);
    ASSERT_EQ(watch.entries.size(), 2u);
    EXPECT_EQ(watch.entries[0].scene, GameScene::_05_Hostess_);
    EXPECT_EQ(watch.entries[1].scene, GameScene::_06_Lobby_);
}

TEST(Scenes, LoadingEmptiesTheSceneRootButKeepsTheWholeRunObjects) {
    HeadlessGame h;
    h.game.Start();
    EXPECT_FALSE(h.engine.sceneRoot().children().empty());
    const size_t lasting = h.engine.root().children().size();
    h.game.scenes().LoadScene(GameScene::_09_Test_Animations_);  // a scene of no objects
    EXPECT_TRUE(h.engine.sceneRoot().children().empty());
    EXPECT_EQ(h.engine.root().children().size(), lasting);
}

TEST(Walls, EncloseTheViewFromOutside) {
    // Half the view's height and width: the view spans -8 to 8 across and -5 to 5 up.
    const float h = 5, w = 8;
    struct Case {
        Wall::Side side;
        platform::Vec3 size, position;
    };
    // The top wall is 36 by 10 around y = 10, so it covers y from 5 to 15 and x from -18 to 18.
    // The left wall is 10 by 30 around x = -13, so it covers x from -18 to -8 and y from -15 to
    // 15. The two overlap at their corner, which leaves no gap there.
    const Case cases[] = {
        {Wall::Side::Top, {4 * h + 2 * w, 2 * h}, {0, 2 * h}},
        {Wall::Side::Bottom, {4 * h + 2 * w, 2 * h}, {0, -2 * h}},
        {Wall::Side::Left, {2 * h, 6 * h}, {-w - h, 0}},
        {Wall::Side::Right, {2 * h, 6 * h}, {w + h, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wall::Size(c.side, h, w), c.size);
        EXPECT_EQ(Wall::Position(c.side, h, w), c.position);
        // The inner face touches the view's edge.
        const platform::Vec3 p = c.position, s = c.size;
        const bool horizontal = c.side == Wall::Side::Top || c.side == Wall::Side::Bottom;
        // Distance of the wall's middle from the centre less half its thickness: 10 - 5 = 5 for
        // the top, 13 - 5 = 8 for the left.
        const float inner = horizontal ? std::abs(p.y) - s.y / 2 : std::abs(p.x) - s.x / 2;
        EXPECT_FLOAT_EQ(inner, horizontal ? h : w);
    }
}

}  // namespace
