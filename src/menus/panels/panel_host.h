#pragma once
// What a panel of the secondary menu asks of the screen that holds it beyond what every menu
// panel asks (ui::MenuPanel): what follows a language change, and the help video.
#include <functional>

struct PanelHost {
    // After a language button has been pressed and its frame has arrived; the menu screen
    // reloads, so that every text it shows is looked up again.
    std::function<void()> onLanguageChanged;
    // Opens the help video for the chosen deck style and language.
    std::function<void()> openHelpVideo;
};
