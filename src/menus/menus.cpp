/*
 * Builds the two menu objects that live the whole run and passes event notes on.
 */
#include "menus/menus.h"

#include "menus/buttons_manager_main_menu.h"
#include "menus/cashier.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"

Menus::Menus(PlayContext& game)
    : game_(game),
      mainMenu_(std::make_unique<Buttons_Manager_Main_Menu>(game, *this)),
      cashier_(std::make_unique<Cashier>(game, *this)) {}

Menus::~Menus() = default;

void Menus::LiveLog(const std::string& note) {
    // Tested at each call, so the hook may be set later; calling an empty std::function would
    // throw.
    if (hooks.LiveLog) {
        hooks.LiveLog(note);
    } else {
        game_.engine().log.Line("TARABEL515: Event note " + note);
    }
}
