// The application: reads the command line, makes the front end, the engine and the game,
// and runs the frame loop.
#include <CLI/CLI.hpp>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game.h"
#include "app/online_command.h"
#include "app/selfplay.h"
#include "online/network_manager.h"
#include "online/online_play.h"
#include "platform/asset_dir.h"
#include "platform/engine.h"
#include "platform/headless/headless_desktop.h"
#include "platform/headless/headless_frontend.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/pref_path.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/window_frontend.h"
#include "settings/game_config.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "settings/versions.h"

namespace {

// AddOptions fills these while the command line is parsed; main then settles a few (assets,
// headless, autoplay) before the engine and the game take their values. The defaults are what a
// run without switches gets.
struct Options {
    bool headless = false;
    bool servicesScene = false;
    std::optional<uint64_t> seed;
    int width = 1280, height = 720;
    // The switch refuses negative numbers, so -1 can only mean that it was not given.
    double runFor = -1;
    std::string screenshot;
    double at = 0;
    std::string prefs;
    std::string log;
    std::string assets;  // empty: found from the binary's place
    GameOptions game;
    int selfplay = 0;      // --selfplay N
    std::string levels;    // --levels A,B
    std::string pace;      // --pace normal|fast: the table pace setting, set for this run on
    OnlineCommand online;  // --online MODE
    // Later options are added here and in AddOptions.
};

// "1280x720" -> width and height; empty on success, else what is wrong.
std::string ParseSize(const std::string& text, int& w, int& h) {
    // Parsed into locals, so w and h keep their old values when the text is refused.
    int a = 0, b = 0;
    char sep = 0, extra = 0;
    // Exactly three fields must match. "1280x720" fills a, sep and b and then runs out;
    // "1280x720p" also fills extra, giving 4, and "1280" gives 1, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &sep, &b, &extra) != 3 ||
        (sep != 'x' && sep != 'X')) {
        return "expected WIDTHxHEIGHT, such as 1280x720";
    }
    // Both bounds are inclusive: 64x8192 passes, 63x720 does not. A negative side such as -5x720
    // parses as a number and is turned away here.
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return "each side must be 64 to 8192 pixels";
    w = a;
    h = b;
    return {};
}

// The version and build labels the About panel shows.
std::string VersionText(const std::string& assets) {
    // The version is asked for during parsing, before there is an engine whose log could be used,
    // so the loader gets one of its own.
    platform::Log log;
    const std::string build =
        GameConfig::Load(assets + "/config/tarabel515.json", log).buildVersion;
    return std::string("tarabel515 ") + kThisVersion + (build.empty() ? "" : ", build " + build);
}

// CLI11 keeps references into o and writes through them while it parses, so o must outlive the
// parse. Values are checked here, so main can use them without checking again.
void AddOptions(CLI::App& app, Options& o) {
    // A callback, so the config is read only when the version is asked for. The default folder is
    // looked up here because main's own fallback runs only after parsing.
    app.set_version_flag("--version", [&o] {
        return VersionText(o.assets.empty() ? platform::DefaultAssetDir() : o.assets);
    });
    app.add_flag("--headless", o.headless, "No window and no sound device; fixed 1/60 s steps");
    app.add_option("--seed", o.seed, "Seed of the game's random source (default: from the system)");
    app.add_option("--pace", o.pace, "Sets the table pace of local games (stored as the setting)")
        ->check(CLI::IsMember({"normal", "fast"}));
    // One text sets two fields, hence the callback. The ValidationError is a CLI11 parse error, so
    // CLI11_PARSE reports it and ends the program like any other bad switch.
    app.add_option_function<std::string>(
           "--size",
           [&o](const std::string& s) {
               const std::string error = ParseSize(s, o.width, o.height);
               if (!error.empty()) throw CLI::ValidationError("--size", error);
           },
           "The virtual screen, WIDTHxHEIGHT (default 1280x720)")
        ->type_name("WxH");
    app.add_option("--run-for", o.runFor, "Stop after this many simulated seconds")
        ->check(CLI::NonNegativeNumber);
    auto* shot = app.add_option("--screenshot", o.screenshot, "Save the frame at --at as a PNG");
    app.add_option("--at", o.at, "Simulated seconds at which the screenshot is taken")
        ->check(CLI::NonNegativeNumber)
        ->needs(shot);
    app.add_option("--prefs", o.prefs, "Keep the settings in this folder");
    app.add_option("--log", o.log, "Also write the log to this file");
    app.add_option("--assets", o.assets, "Load pictures and sounds from this folder")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--hotseat", o.game.hotseat, "Developer: you move the opponent's cards too");
    app.add_flag("--autoplay", o.game.autoplay, "Developer: the computer plays your side too");
    app.add_flag("--services-scene", o.servicesScene,
                 "Developer: open the services' test scene (the leaderboard screen) at once");
    app.add_flag("--play", o.game.play,
                 "Developer: start a local game as soon as the main menu opens");
    app.add_option("--selfplay", o.selfplay,
                   "Play N games with the computer on both sides, headless, and report them")
        ->check(CLI::PositiveNumber);
    // The levels are parsed here only to refuse bad text early; the text itself is kept, and main
    // parses it again for the self-play run.
    app.add_option_function<std::string>(
           "--levels",
           [&o](const std::string& text) {
               if (!ParseLevels(text)) {
                   throw CLI::ValidationError("--levels", "expected two of Easy, Expert: A,B");
               }
               o.levels = text;
           },
           "Self-play: level A on the player's side, B on the opponent's, such as Expert,Easy")
        ->type_name("A,B");
    // A key mode must be "key:" and four digits, such as key:0421. The online run relies on this
    // when it takes the code from the fifth character on.
    app.add_option_function<std::string>(
           "--online",
           [&o](const std::string& m) {
               const std::string error = CheckOnlineMode(m);
               if (!error.empty()) throw CLI::ValidationError("--online", error);
               o.online.mode = m;
           },
           "Headless online play: random, lock or key:CODE")
        ->type_name("MODE");
    app.add_option("--server", o.online.server, "The room service's address (ws:// or wss://)");
    app.add_option("--games", o.online.games, "Games to play in the online room")
        ->check(CLI::PositiveNumber);
    // Must be above zero, since the online run divides by it: at speed 10, a frame 60 simulated
    // seconds into the run is due 6 wall seconds after its start.
    app.add_option("--speed", o.online.speed, "Online: simulated seconds per wall second")
        ->check(CLI::PositiveNumber);
    app.add_option(
           "--drop-every", o.online.dropEvery,
           "Online, a developer switch: cut the connection SECONDS of wall time after each return")
        ->check(CLI::PositiveNumber)
        ->type_name("SECONDS");
    // Zero is allowed and lets the client reconnect at once after a cut. Without --drop-every this
    // has no effect, as no cut is made.
    app.add_option(
           "--drop-hold", o.online.dropHold,
           "Online, with --drop-every: the network stays down SECONDS of wall time after each cut")
        ->check(CLI::NonNegativeNumber)
        ->type_name("SECONDS");
}

}  // namespace

// The order of the locals matters: they are destroyed in reverse, so the game goes before the
// engine it refers to, and the engine before the desktop, audio and front end.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are large buffers made and dropped as cards change size. With glibc's sliding
    // threshold they soon come from the heap, whose freed memory is rarely given back; a fixed
    // threshold keeps each one its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    CLI::App app{"Tarabel 515, a two-player card game"};
    Options o;
    AddOptions(app, o);
    // Returns from main on a bad switch, --help or --version, so none of these opens a window.
    CLI11_PARSE(app, argc, argv);
    if (o.assets.empty()) o.assets = platform::DefaultAssetDir();
    if (o.assets.empty()) {
        std::fprintf(stderr,
                     "tarabel515: no share/tarabel515 beside the program or above it; "
                     "give the assets' folder with --assets DIR\n");
        return 2;
    }
    // Both modes play unattended, so they imply --headless and --autoplay whatever else was given.
    if (o.selfplay > 0 || !o.online.mode.empty()) {
        o.headless = true;
        o.game.autoplay = true;
    }

    // The window first: without a display the game falls back to the headless front end,
    // so screenshots work on a machine with no screen at all.
    std::string noWindow;
    std::unique_ptr<platform::WindowFrontend> window;
    if (!o.headless) {
        window = platform::WindowFrontend::Open(o.width, o.height, "Tarabel 515", &noWindow);
        std::string noIcon;
        // A missing icon is not fatal. It goes to stderr because the engine's log does not exist
        // yet.
        if (window && !window->SetIcon(o.assets + "/Icons/tarabel515.svg", 128, &noIcon)) {
            std::fprintf(stderr, "tarabel515: no window icon (%s)\n", noIcon.c_str());
        }
    }
    std::unique_ptr<platform::Frontend> frontend;
    std::unique_ptr<platform::Audio> audio;
    // A plain view of the object that audio owns, kept because Bind is called on the concrete type
    // later. It stays null without a window, as does sdlDesktop.
    platform::MixerAudio* mixer = nullptr;
    // After the window, so it goes first: SDL frees its cursors with the window's video.
    std::unique_ptr<platform::Desktop> desktop;
    platform::SdlDesktop* sdlDesktop = nullptr;
    if (window) {
        auto d = std::make_unique<platform::SdlDesktop>();
        sdlDesktop = d.get();
        // Must come before the window is moved into frontend below, which leaves this pointer
        // null.
        sdlDesktop->BindWindow(window->sdlWindow());
        desktop = std::move(d);
        auto m = std::make_unique<platform::MixerAudio>();
        mixer = m.get();
        audio = std::move(m);
        frontend = std::move(window);
        o.game.thinkingPolls = true;
    } else {
        // Reached with --headless and also when no window could be opened, because the test is on
        // the window and not on the switch.
        audio = std::make_unique<platform::RecordingAudio>();
        frontend = std::make_unique<platform::HeadlessFrontend>();
        desktop = std::make_unique<platform::HeadlessDesktop>();
    }

    platform::EngineConfig config;
    config.screenWidth = o.width;
    config.screenHeight = o.height;
    // The optional keeps --seed 0 apart from no seed at all: 0 is used as given, and only an
    // absent seed is drawn from the system.
    config.seed = o.seed ? *o.seed : platform::Random::SystemSeed();
    config.assetDir = o.assets;
    config.logFile = o.log;
    // Self-play keeps its settings in memory so that the stored ones cannot change its games.
    config.prefsDir = !o.prefs.empty()                           ? o.prefs
                      : o.selfplay > 0 || !o.online.mode.empty() ? ""
                                                                 : platform::DefaultPrefsDir();
    // Only a folder named with --prefs is made here. The error_code form does not throw, so launch
    // goes on whatever the result.
    if (!o.prefs.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.prefs, ec);
    }

    platform::Engine engine(config, *audio, desktop.get());
    // Reported only now because the log comes with the engine. A run that asked for headless has
    // nothing to report.
    if (!o.headless && !noWindow.empty()) {
        engine.log.Line("TARABEL515: No window (" + noWindow + "), running headless");
    }
    // The engine needs the audio and desktop at construction, while they need its log and
    // resources, so they are bound in this second step, before the game is built.
    if (mixer) mixer->Bind(engine.resources, engine.log);
    if (sdlDesktop) sdlDesktop->Bind(engine.log);
    engine.camera.screenWidth = o.width;
    engine.camera.screenHeight = o.height;

    // Construction opens no scene, so the pace and server overrides below are in place before the
    // first one loads.
    Game game(engine, o.game);
    if (!o.pace.empty()) {
        game.settings().SetTablePace(o.pace == "fast" ? TablePace::Fast : TablePace::Normal);
    }
    if (!o.online.server.empty()) game.online().networkManager().serverUrl = o.online.server;
    // Tested before the online mode, so self-play wins when both switches are given.
    if (o.selfplay > 0) return SelfPlayMain(game, o.selfplay, ParseLevels(o.levels));
    if (!o.online.mode.empty()) {
        o.online.screenshot = o.screenshot;
        o.online.at = o.at;
        // The online run steps the engine itself instead of using the frame loop, so it is handed
        // a way to save the picture. The captured references hold because OnlineMain returns
        // before these locals go.
        o.online.save = [&](const std::string& path) {
            return frontend->SaveScreenshot(engine, path);
        };
        // OnlineMain calls Start itself; returning here also means that StartServices is not
        // called for an online run.
        return OnlineMain(game, o.online);
    }
    game.Start();
    game.StartServices();
    // Requested after Start has asked for the splash, so this scene is the later request.
    if (o.servicesScene) game.scenes().LoadScene(GameScene::_10_Test_Services_);

    // Windowed and plain headless runs share this loop and differ only in the front end; its
    // result is the program's exit code.
    platform::LoopOptions loop;
    loop.runFor = o.runFor;
    loop.screenshotPath = o.screenshot;
    loop.screenshotAt = o.at;
    return platform::RunFrameLoop(engine, *frontend, loop);
}
