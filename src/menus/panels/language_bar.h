#pragma once
// The bar of nine language buttons on the settings panel, its highlight frame, and the toggle
// that slides the bar in and out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Node;
}
class TableContext;

// One language button. A press stores its language at once and sends the shared frame onto
// it; when the frame arrives the button clicks and its other press listener runs once
// (`onPressedAgain`: the texts are looked up again). A press while the frame moves is ignored.
class ChangeLanguage {
  public:
    ChangeLanguage(TableContext& game, platform::Node& button, std::string language,
                   platform::Node& SelectedFrame);

    const std::string language;
    platform::Node& button;
    platform::Node& SelectedFrame;
    bool clickAgain = true;
    std::function<void()> onPressedAgain;

    void DoOnClick();
    // When the frame has arrived.
    void ClickAgain();

  private:
    TableContext& game_;
};

// The toggle under the bar. Open: the bar hangs from the top edge of the screen with the
// toggle under it; closed: the bar waits above the screen and only the toggle's lower half
// shows. Closing sends the frame back onto the bar's chosen language.
class OpenCloseLanguagesBar {
  public:
    OpenCloseLanguagesBar(TableContext& game, platform::Node& Bar, platform::Node& me,
                          platform::Node& SelectedFrame, bool showButton = true);

    platform::Node& Bar;
    platform::Node& me;
    platform::Node& SelectedFrame;
    bool isOpen = false;
    const bool showButton;

    void OpenCloseBar();
    // Where the bar and the toggle stand, open or closed (world y).
    float BarY(bool open) const;
    float ToggleY(bool open) const;

  private:
    TableContext& game_;
};

// The bar itself: its picture, the nine buttons in the order of the languages, the frame on
// the chosen one, and the toggle.
class LanguageBar {
  public:
    LanguageBar(TableContext& game, platform::Node& parent);

    platform::Node& Bar;
    platform::Node& SelectedFrame;
    platform::Node& Toggle;
    std::vector<std::unique_ptr<ChangeLanguage>> buttons;
    OpenCloseLanguagesBar toggle;

    ChangeLanguage* ButtonFor(const std::string& language);
    // Puts the frame on the chosen language's button at once.
    void FrameOnSelected();
    // Drops the bar in from above the screen (out-back), or sends it back up.
    void DropIn(float duration);
    void Lift(float duration);

  private:
    TableContext& game_;
};
