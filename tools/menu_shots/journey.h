#pragma once
// One walk through the menus on a headless game, as a player makes it: taps through the
// touch layer where the buttons are drawn, Escape and Enter through the key listeners, the
// clock advanced between them, and a screenshot at each stop.
#include <functional>
#include <string>

#include "app/game.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/headless/headless_desktop.h"
#include "platform/headless/headless_frontend.h"

namespace shots {

class Journey {
  public:
    // A fresh game on a `width` x `height` screen speaking `language`; pictures go to
    // `outDir` as SIZE-LANGUAGE-NN-NAME.png.
    Journey(int width, int height, const std::string& language, const std::string& outDir);

    void Run(float seconds);
    // Taps the middle of the node as drawn; false (and a line on stderr) when it is missing.
    bool Tap(const platform::Node* node, const char* what);
    void Press(platform::GameKey key) { engine_.keys.Press(key); }
    void Shot(const std::string& name);
    // Opens a dialog by identifier over the present screen, shoots it and closes it.
    void ShowDialog(const std::string& id, const std::string& shot);
    // A node under the scene root by its path of names ("Hostess/PlayLocalButton").
    platform::Node* Find(const std::string& path);

    Game& game() { return game_; }
    platform::HeadlessDesktop& desktop() { return desktop_; }
    int failures() const { return failures_; }

    // The whole walk: main menu, secondary menu and its dialogs and notice, game choice and
    // its dialogs and notices.
    void Walk();
    // On the secondary menu: the settings, about and how-to-play panels, each shown and closed.
    void WalkPanels();
    // From the main menu into a local game played by keyboard: the highlight and the glowing
    // places in the swap and in the first turn, then Escape twice back to the menu.
    void WalkTable();

  private:
    static platform::EngineConfig Config(int width, int height);
    // Steps until `done` holds, at most `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, float limit);
    std::string prefix_;
    platform::RecordingAudio audio_;
    platform::HeadlessDesktop desktop_;
    platform::Engine engine_;
    Game game_;
    platform::HeadlessFrontend frontend_;
    int shot_ = 0;
    int failures_ = 0;
};

}  // namespace shots
