/*
 * Lays out nine flag buttons on a bar at the top of the screen, with a frame around the chosen one
 * and a toggle that opens and closes the bar. A press on a flag stores the language at once and
 * slides the frame over; only when the frame arrives does the button sound and call its listener.
 * The frame is shared by the buttons and the toggle. The bar and the toggle take their heights
 * from the same two functions, whether they jump or glide.
 */
#include "menus/panels/language_bar.h"

#include "menus/panels/panel_nodes.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/sound_manager.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Node;

namespace {

// The bar's picture is 1240 x 170 with room for nine buttons a hundred and twenty wide.
constexpr platform::Vec3 kBarSize{9.3f, 1.275f, 0};
constexpr float kFlag = 0.86f;
// Nine flags take 8 x 0.98 + 0.86 = 8.7 units, which fits the bar's 9.3.
constexpr float kFlagStep = 0.98f;
constexpr float kFrame = 1.08f;
constexpr float kToggle = 0.62f;
// The anchored places, in pixels of a 1080-pixel-high reference screen from the top edge.
constexpr float kReferenceHeight = 1080;

// The order on the bar from left to right. Each code is also part of its flag picture's name.
const char* const kLanguages[] = {"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"};

}  // namespace

// The touch callback holds this object's address, so the object must not be moved; LanguageBar
// keeps each one behind a unique_ptr for that.
ChangeLanguage::ChangeLanguage(TableContext& game, Node& b, std::string code, Node& frame)
    : language(std::move(code)), button(b), SelectedFrame(frame), game_(game) {
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Circle;
    touch.radius = kFlag / 2;
    touch.handCursor = true;
    touch.onClick = [this] { DoOnClick(); };
    button.touch = touch;
}

void ChangeLanguage::DoOnClick() {
    // The wait is kept per button: this one ignores presses until its frame movement ends, while
    // another flag can still be pressed.
    if (!clickAgain) return;
    game_.settings().SetSelectedLanguage(language);
    // The frame's earlier move is left to finish: it ends another button's wait.
    platform::Tweens& tweens = game_.engine().tweens;
    // The frame and the flags are all children of the bar, so a flag's local position can be used
    // directly. The depth of -0.02 puts the frame in front of the flags at -0.01.
    tweens.LocalMove(SelectedFrame, {button.localPosition.x, button.localPosition.y, -0.02f}, 0.5f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { ClickAgain(); });
    clickAgain = false;
}

void ChangeLanguage::ClickAgain() {
    // The click is muted with the sound setting off.
    game_.sound().PlayAudioWithDelay(Audio::ButtonPush, 0);
    clickAgain = true;
    // Called about half a second after the press, when the language is already stored and the
    // button is ready again.
    if (onPressedAgain) onPressedAgain();
}

OpenCloseLanguagesBar::OpenCloseLanguagesBar(TableContext& game, Node& bar, Node& toggle,
                                             Node& frame, bool show)
    : Bar(bar), me(toggle), SelectedFrame(frame), showButton(show), game_(game) {
    me.SetActive(showButton);
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Circle;
    touch.radius = kToggle / 2;
    touch.handCursor = true;
    touch.onClick = [this] { OpenCloseBar(); };
    me.touch = touch;
}

// With a half height of 5.4 one reference pixel is 0.01 units, so the bar's centre is at 4.7 when
// open and 6.4 when closed. Closed, its lower edge is at about 5.76, above the view.
float OpenCloseLanguagesBar::BarY(bool open) const {
    const float H = game_.engine().camera.HalfHeight();
    const float unit = 2 * H / kReferenceHeight;
    return open ? H - 70 * unit : H + 100 * unit;
}

// In the same view the toggle is at 4.1 when open and 5.19 when closed. Part of it stays visible
// below the top edge, so the bar can be opened again.
float OpenCloseLanguagesBar::ToggleY(bool open) const {
    const float H = game_.engine().camera.HalfHeight();
    const float unit = 2 * H / kReferenceHeight;
    return open ? H - 130 * unit : H + 10 * unit - kToggle / 2;
}

// The bar and toggle jump to their places here; DropIn and Lift are the gliding ways.
void OpenCloseLanguagesBar::OpenCloseBar() {
    if (isOpen) {
        Bar.localPosition.y = BarY(false);
        me.localPosition.y = ToggleY(false);
        game_.engine()
            .tweens.LocalMove(SelectedFrame, SelectedFrame.localPosition, 0.5f)
            .SetEase(Ease::OutBack);
        isOpen = false;
    } else {
        Bar.localPosition.y = BarY(true);
        me.localPosition.y = ToggleY(true);
        isOpen = true;
    }
}

LanguageBar::LanguageBar(TableContext& game, Node& parent)
    : Bar(panels::Picture(parent, "LanguageBar", "Menus/LanguageBar", kBarSize,
                          {0, 0, panels::kPanelDepth - 0.5f})),
      SelectedFrame(panels::Picture(Bar, "SelectedFrame", "Menus/LanguageSelectedFrame",
                                    {kFrame, kFrame, 0}, {0, 0, -0.02f})),
      Toggle(panels::Picture(parent, "LanguagesToggle", "", {kToggle, kToggle, 0},
                             {0, 0, panels::kPanelDepth - 0.5f})),
      toggle(game, Bar, Toggle, SelectedFrame),
      game_(game) {
    // Four steps left of the centre, which puts the fifth flag in the middle.
    float x = -kFlagStep * 4;
    for (const char* code : kLanguages) {
        Node& flag = panels::Picture(Bar, std::string("Language_") + code,
                                     std::string("Menus/Language_") + code, {kFlag, kFlag, 0},
                                     {x, 0, -0.01f});
        buttons.push_back(std::make_unique<ChangeLanguage>(game, flag, code, SelectedFrame));
        x += kFlagStep;
    }
    Bar.localPosition.y = toggle.BarY(false);
    Toggle.localPosition.y = toggle.ToggleY(false);
    FrameOnSelected();
}

// Gives null for a language without a flag, so callers must test the result.
ChangeLanguage* LanguageBar::ButtonFor(const std::string& language) {
    for (auto& b : buttons) {
        if (b->language == language) return b.get();
    }
    return nullptr;
}

void LanguageBar::FrameOnSelected() {
    const std::string chosen = game_.languageManager().SelectedLanguageInForce();
    // A language without a flag leaves the frame where it is, though the toggle's picture is still
    // changed.
    if (ChangeLanguage* b = ButtonFor(chosen)) {
        SelectedFrame.localPosition = {b->button.localPosition.x, 0, -0.02f};
    }
    Toggle.sprite->picture = "Menus/Language_" + chosen;
}

// Starts from the closed places whatever the state before. isOpen is set at once, so a press on
// the toggle during the drop counts as closing.
void LanguageBar::DropIn(float duration) {
    platform::Tweens& tweens = game_.engine().tweens;
    Bar.localPosition.y = toggle.BarY(false);
    Toggle.localPosition.y = toggle.ToggleY(false);
    tweens.LocalMoveY(Bar, toggle.BarY(true), duration).SetEase(Ease::OutBack);
    tweens.LocalMoveY(Toggle, toggle.ToggleY(true), duration).SetEase(Ease::OutBack);
    toggle.isOpen = true;
}

void LanguageBar::Lift(float duration) {
    platform::Tweens& tweens = game_.engine().tweens;
    // Both targets build on the bar's closed height, since the toggle's own closed place would
    // leave it partly in view. With a half height of 5.4 both end at 7.9.
    tweens.LocalMoveY(Bar, toggle.BarY(false) + 1.5f, duration).SetEase(Ease::InBack);
    tweens.LocalMoveY(Toggle, toggle.BarY(false) + 1.5f, duration).SetEase(Ease::InBack);
    toggle.isOpen = false;
}
