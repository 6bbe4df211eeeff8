// How much of a core the game in a window takes, and how steady its frames are, on the
// display named in DISPLAY (run it under Xvfb for the software path). Scenes:
//   table      the play scene in the player's turn, once the table has come to rest (the
//              bench lays the swap card and turns up the first stock card as a finger would)
//   swap       the swap phase, waiting for the player's card: the swap arrows bob
//   quiet      the swap phase with the arrows switched off: nothing on screen moves
//   minimised  the same table with the window minimised (hidden where no window manager
//              could minimise it)
//   menu       the main menu with its flying cards: the first ten seconds after they reach
//              their flying size, then the rest while they slow down and settle
//   startup    the longest and 99th-percentile frame from launch through splash, set-up
//              and the first deal
// Usage: bench_idle SCENE [--seconds 30] [--size 1920x1080] [--seed 515]
// Goals: table < 3% of one core, minimised < 1%, menu < 30% at 1920x1080; startup longest
// frame < 16 ms. TARABEL_RASTER_KERNEL=grid TARABEL_COMPOSITE_OVERLAYS=0 measures the drawing
// before the exact spans in the same session.
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/window_frontend.h"
#include "playscreen/flip_top_pile_card.h"
#include "settings/scene_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Run {
    platform::Engine& engine;
    platform::WindowFrontend& window;
    std::vector<float>* frames = nullptr;
    // Runs the real loop for `seconds` of game time.
    void For(double seconds) {
        platform::LoopOptions o;
        o.runFor = engine.clock.Now() + seconds;
        o.frameSeconds = frames;
        platform::RunFrameLoop(engine, window, o);
    }
    // Runs until a whole second passes without a frame drawn (at most `limit` seconds).
    bool UntilStill(double limit) {
        for (double t = 0; t < limit; t += 1) {
            const long before = window.FramesDrawn();
            For(1);
            if (window.FramesDrawn() == before) return true;
        }
        return false;
    }
    void MeasureCpu(const char* what, double seconds) {
        const long frames = window.FramesDrawn();
        const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
        For(seconds);
        const double cpu = CpuSeconds() - cpu0, wall = WallSeconds() - wall0;
        std::printf("%s: %.2f%% of one core over %.1f s (%ld frames drawn)\n", what,
                    100 * cpu / wall, wall, window.FramesDrawn() - frames);
    }
};

// Switches off the hint arrows that bob while the player chooses a card to swap.
void StopArrows(platform::Node& node) {
    if (node.name().rfind("Arrow", 0) == 0) node.SetActive(false);
    for (const auto& child : node.children()) StopArrows(*child);
}

// A finger's drag of `card` onto the middle of `target`.
void Drag(Run& run, Card& card, CardSlot& target) {
    card.OnCardPickup();
    run.For(0.25);
    const platform::Rect r = target.GetRectangle();
    card.node().SetWorldPosition(
        {r.x + r.width / 2, r.y + r.height / 2, card.node().WorldPosition().z});
    card.OnCardDrag();
    card.OnCardDrop();
}

// From the deal to the player's turn: the swap card laid, the first stock card turned up, the
// computer's first turn waited out when it plays first. False when that does not happen.
bool PlayToPlayersTurn(Game& game, Run& run) {
    Dealer& dealer = game.dealer();
    auto state = [&game] { return game.gameManager().gameState(); };
    for (int i = 0; i < 30 && state() != GameState::Swapping; ++i) run.For(1);
    if (state() != GameState::Swapping || dealer.PlayerHand->CardsList.empty()) return false;
    run.For(1);
    Drag(run, *dealer.PlayerHand->CardsList.front(), *dealer.Swap);
    for (int i = 0; i < 30 && state() != GameState::SwappingDone; ++i) run.For(1);
    run.For(3);
    game.flipTopPileCard().OnFlipTopPileCard();
    for (int i = 0; i < 120 && state() != GameState::PlayersTurn; ++i) run.For(1);
    return state() == GameState::PlayersTurn;
}

void PrintFrames(const char* what, std::vector<float> f) {
    if (f.empty()) return;
    const size_t longestAt = size_t(std::max_element(f.begin(), f.end()) - f.begin());
    std::sort(f.begin(), f.end());
    const float p99 = f[std::min(f.size() - 1, size_t(double(f.size()) * 0.99))];
    std::printf("%s: %zu frames, longest %.1f ms (frame %zu), p99 %.1f ms, median %.1f ms\n", what,
                f.size(), 1000 * f.back(), longestAt, 1000 * p99, 1000 * f[f.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s table|swap|quiet|minimised|menu|startup [--seconds S] "
                     "[--size WxH] [--seed N]\n",
                     argv[0]);
        return 2;
    }
    const std::string scene = argv[1];
    double seconds = 30;
    int width = 1920, height = 1080;
    unsigned long long seed = 515;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    std::string error;
    auto window = platform::WindowFrontend::Open(width, height, "Tarabel 515 bench", &error);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    std::printf("%dx%d, %s drawing\n", width, height, window->software() ? "software" : "renderer");
    platform::RecordingAudio audio;
    platform::EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    config.seed = seed;
    platform::Engine engine(config, audio);
    GameOptions options;
    options.play = scene != "menu";
    Game game(engine, options);
    game.Start();
    std::vector<float> frames;
    Run run{engine, *window, &frames};

    if (scene == "startup") {
        // Splash, set-up (the deck arriving) and the deal, by game time.
        const struct {
            const char* what;
            double until;
        } phases[] = {{"splash (0-6 s)", 6}, {"set-up (6-10 s)", 10}, {"first deal (10-16 s)", 16}};
        std::vector<float> all;
        for (const auto& p : phases) {
            frames.clear();
            run.For(p.until - engine.clock.Now());
            PrintFrames(p.what, frames);
            all.insert(all.end(), frames.begin(), frames.end());
        }
        PrintFrames("all of it", all);
        return 0;
    }
    run.frames = nullptr;
    if (scene == "menu") {
        // Splash and set-up first; then the cards grow to their flying size for a second.
        for (int i = 0; i < 30 && game.scenes().CurrentScene() != GameScene::_03_Main_Menu_; ++i) {
            run.For(1);
        }
        if (game.scenes().CurrentScene() != GameScene::_03_Main_Menu_) {
            std::printf("(the main menu never opened)\n");
        }
        run.For(3);
        // The cards fly for about half a minute, slowing as they go, and then lie still.
        const double flying = std::min(seconds, 10.0);
        run.MeasureCpu("main menu, the cards flying", flying);
        if (seconds > flying)
            run.MeasureCpu("main menu, the cards slowing to rest", seconds - flying);
        return 0;
    }
    if (scene == "table" || scene == "minimised") {
        if (!PlayToPlayersTurn(game, run)) std::printf("(the player's turn never came)\n");
    }
    if (!run.UntilStill(60)) std::printf("(the table never came to rest)\n");
    if (scene == "table") {
        run.MeasureCpu("table in the player's turn", seconds);
        return 0;
    }
    if (scene == "swap") {
        run.MeasureCpu("swap phase (swap hint arrows bobbing)", seconds);
        return 0;
    }
    if (scene == "quiet") {
        StopArrows(engine.root());
        StopArrows(engine.sceneRoot());
        run.MeasureCpu("still table, nothing moving", seconds);
        return 0;
    }
    SDL_Window* w = SDL_GetWindowFromID(1);
    SDL_MinimizeWindow(w);
    run.For(1);
    const char* how = "minimised";
    if (!window->Hidden()) {
        // Without a window manager nothing minimises: unmapping hides it the same way.
        SDL_HideWindow(w);
        run.For(1);
        how = "hidden (no window manager to minimise it)";
    }
    run.MeasureCpu(how, seconds);
    return 0;
}
