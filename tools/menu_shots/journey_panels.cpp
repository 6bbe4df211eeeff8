// The secondary menu's panels on the walk: the settings panel, the about panel and the
// pages of how to play.
#include "journey.h"
#include "menus/panels/how_to_play_panel.h"

namespace shots {

void Journey::WalkPanels() {
    const std::string menu = "MenuButtonsChoreographer/";
    Tap(Find(menu + "buttonSettings"), "settings button");
    Run(1.5f);
    Shot("settings-panel");
    Tap(Find("SettingsPanel/buttonExitSettings"), "settings close button");
    Run(3);  // the menu's buttons are back in
    Tap(Find(menu + "buttonAbout"), "about button");
    Run(1.8f);
    Shot("about-panel");
    Tap(Find("AboutPanel/buttonExitAbout"), "about close button");
    Run(3.2f);
    Tap(Find(menu + "buttonHelp"), "help button");
    Run(1.5f);
    for (int page = 1; page <= HowToPlayPanel::kPages; ++page) {
        Shot("how-to-play-" + std::to_string(page));
        if (page < HowToPlayPanel::kPages)
            Tap(Find("HowToPlayPanel/Panel/buttonNext"), "next page button");
        Run(0.4f);
    }
    Tap(Find("HowToPlayPanel/buttonExitHowToPlay"), "how-to-play close button");
    Run(3);
}

}  // namespace shots
