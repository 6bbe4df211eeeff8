#pragma once
// What a panel of the secondary menu asks of the screen that holds it: moving that screen's
// own buttons out of the way and back, what follows a language change, the settings of the
// game's config file it needs, and a way to measure text for wrapping.
#include <functional>
#include <string>
#include <string_view>

struct PanelHost {
    // The menu buttons leave (after `delay` seconds) when a panel opens, and come back when it
    // closes.
    std::function<void(float delay)> hideMenuButtons;
    std::function<void(float delay)> showMenuButtons;
    // After a language button has been pressed and its frame has arrived; the menu screen
    // reloads, so that every text it shows is looked up again.
    std::function<void()> onLanguageChanged;
    // Opens the help video for the chosen deck style and language.
    std::function<void()> openHelpVideo;
    // The machine allowed to take the reserved user name (32 lowercase hexadecimal characters).
    std::string makersDeviceId;
    // The build label the about panel shows after "Build ".
    std::string buildVersion;
    // Width in world units of a line drawn `height` a line; a rough estimate when unset.
    std::function<float(std::string_view text, float height, bool bold)> measure;
};
