/*
 * Fills the menu hooks with makers that build a panel when the menu asks for one. The makers share
 * one PanelState, which carries the host callbacks and the wish to reopen the settings across a
 * reload of the menu. Both game and the state's owner, the hooks, must outlive the panels made
 * here.
 */
#include "menus/panels/install_panels.h"

#include <memory>

#include "menus/menus.h"
#include "menus/outside_links.h"
#include "menus/panels/about_panel.h"
#include "menus/panels/how_to_play_panel.h"
#include "menus/panels/panel_host.h"
#include "menus/panels/settings_panel.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"

namespace {

// Lives as long as the menus' hooks, which hold it.
struct PanelState {
    PanelHost host;
    bool reopenSettings = false;  // the menu was reloaded for a new language
};

}  // namespace

void InstallPanels(PlayContext& game, Menus& menus) {
    auto state = std::make_shared<PanelState>();
    // The host lives in the state: it points back at it without owning it.
    PanelState* own = state.get();
    // This callback is stored inside the state, so holding the shared pointer here would make the
    // state own itself and never be freed; a plain pointer avoids that.
    state->host.onLanguageChanged = [&game, own] {
        own->reopenSettings = true;
        game.scenes().GoToSceneWithDelay(GameScene::_04_Misc_Menu_, 0);
    };
    state->host.openHelpVideo = [&game] {
        const std::string video =
            links::HelpVideoAddress(game.config(), game.settings().DeckStyleInForce(),
                                    game.languageManager().SelectedLanguageInForce());
        // The same address serves for opening and for the clipboard, as it has no escaped part.
        if (!links::OpenOrCopy(game.engine().desktop(), video, video)) {
            game.engine().log.Line("TARABEL515: Nothing opened " + video + "; copied it");
        }
    };

    MenuHooks& hooks = menus.hooks;
    hooks.makeSettingsPanel = [&game, state](platform::Node& parent) {
        auto panel = std::make_unique<SettingsPanel>(game, state->host, parent);
        // The flag is cleared before showing, so one language change reopens the panel once; the
        // next menu visit builds it closed.
        if (state->reopenSettings) {
            state->reopenSettings = false;
            panel->ShowPanel(0);
        }
        return std::unique_ptr<ui::MenuPanel>(std::move(panel));
    };
    hooks.makeAboutPanel = [&game, state](platform::Node& parent) {
        return std::unique_ptr<ui::MenuPanel>(std::make_unique<AboutPanel>(game, parent));
    };
    // Capturing the state keeps the host alive, which the panel refers to and does not copy.
    hooks.makeHowToPlayPanel = [&game, state](platform::Node& parent) {
        return std::unique_ptr<ui::MenuPanel>(
            std::make_unique<HowToPlayPanel>(game, state->host, parent));
    };
}
