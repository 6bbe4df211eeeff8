#pragma once
// The menus' objects that live the whole run: the main menu and its offline notice, and the
// hooks to the parts of the game the menus call. The screens (the secondary menu, the
// game-choice screen) are scene objects built when their scene loads.
#include <memory>
#include <string>

#include "menus/menu_hooks.h"

class PlayContext;
class Buttons_Manager_Main_Menu;
class Cashier;

class Menus {
  public:
    explicit Menus(PlayContext& game);
    ~Menus();

    Buttons_Manager_Main_Menu& mainMenu() { return *mainMenu_; }
    Cashier& cashier() { return *cashier_; }
    MenuHooks hooks;

    // Sends an event note through hooks.LiveLog, or logs it.
    void LiveLog(const std::string& note);

  private:
    PlayContext& game_;
    std::unique_ptr<Buttons_Manager_Main_Menu> mainMenu_;
    std::unique_ptr<Cashier> cashier_;
};
