/*
 * Moves the secondary menu's eight buttons in and out and links them to their dialog, panels and
 * notice. The constructor builds every button outside the view and untouchable; Start then calls
 * ShowButtons after a delay. From there the dialog and panels call HideButtons and ShowButtons
 * around their own showing. Each button's shown flag keeps repeated calls harmless, and places are
 * worked out from the camera at each move, so none is stored.
 */
#include "menus/menu_buttons_choreographer.h"

#include "menus/menus.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/language_manager.h"
#include "settings/table.h"
#include "ui/fitted_text.h"

using platform::Ease;

namespace {

const platform::Color kCream = platform::Color::FromHex(0xFBF6E9);
constexpr float kButtonSize = 1.7f;
// Columns 250 reference pixels in from the sides, rows 2.6 world units apart.
constexpr float kSide = 250;
// Leaves room for the labels: a plate ends 0.85 + 0.38 + 0.31 = 1.54 below its button's middle,
// and the next button begins at 2.6 - 0.85 = 1.75.
constexpr float kRow = 2.6f;

ui::ButtonLook MenuLook(const char* picture, const char* label) {
    ui::ButtonLook look;
    look.picture = picture;
    look.size = {kButtonSize, kButtonSize, 0};
    look.label = label;
    look.labelPlate = "PlayScreen/PileCounterCapsule";
    look.labelPlateSize = {3.1f, 0.62f, 0};
    look.labelAt = {0, -kButtonSize / 2 - 0.38f, -0.01f};
    look.labelBox = {2.55f, 0.44f, 0.38f};
    look.labelColor = kCream;
    return look;
}

}  // namespace

MenuButtonsChoreographer::MenuButtonsChoreographer(PlayContext& game, Menus& menus,
                                                   const MiscMenuFields& f)
    : fields(f),
      game_(game),
      menus_(menus),
      root_(game.engine().sceneRoot(), "MenuButtonsChoreographer"),
      notice_(root_->AddChild("ShareNotice")) {
    root_->localPosition = {0, 0, kDepth};
    using A = Anchor;
    // The last argument is the entrance delay, which brings the buttons in as three waves: 0.25,
    // 0.5 and 0.75 s.
    Build(kRate, "buttonRate", "Menus/ButtonRate", "_MENU_RATE_", {A::Left, kSide, kRow}, 0.25f);
    Build(kHelp, "buttonHelp", "Menus/ButtonHelp", "_MENU_HELP_", {A::Left, kSide, 0}, 0.25f);
    Build(kShare, "buttonShare", "Menus/ButtonShare", "_MENU_SHARE_", {A::Left, kSide, -kRow},
          0.25f);
    Build(kSettings, "buttonSettings", "Menus/ButtonSettings", "_MENU_SETTINGS_",
          {A::Right, kSide, kRow}, 0.25f);
    Build(kLeaderboard, "buttonLeaderboard", "Menus/ButtonLeaderboard", "_MENU_LEADERBOARD_",
          {A::Top, 170, 0}, 0.5f);
    Build(kExit, "buttonExit", "Menus/ButtonExit", "_MENU_EXIT_", {A::Bottom, 190, 0}, 0.5f);
    Build(kEmail, "buttonEmail", "Menus/ButtonEmail", "_MENU_EMAIL_", {A::Right, kSide, 0}, 0.75f);
    Build(kAbout, "buttonAbout", "Menus/ButtonAbout", "_MENU_ABOUT_", {A::Right, kSide, -kRow},
          0.75f);
    buttons_[kRate].button->onClick = [this] { OnRate(); };
    buttons_[kLeaderboard].button->onClick = [this] { OnLeaderboard(); };
    buttons_[kEmail].button->onClick = [this] { OnEmail(); };
    buttons_[kHelp].button->onClick = [this] { OnHelp(); };
    buttons_[kShare].button->onClick = [this] { OnShare(); };
    buttons_[kSettings].button->onClick = [this] { OnSettings(); };
    buttons_[kExit].button->onClick = [this] { OnExit(); };
    buttons_[kAbout].button->onClick = [this] { OnAbout(); };

    // Before the dialog and the panels listen: keys go to the newest listener first, so an
    // open dialog or panel hears them before the menu.
    game.engine().keys.Listen(*root_, [this](platform::GameKey key) { return OnKey(key); });
    dialog_ = std::make_unique<ui::DialogBox>(game, *root_);
    dialog_->moveMenuButtonsOut = [this] { HideButtons(); };
    dialog_->bringMenuButtonsBack = [this] { ShowButtons(); };
    dialog_->onOk = [this](const std::string& id) { OnDialogOk(id); };
    // The hooks are read once, here, so a panel maker must be set before this menu is built. An
    // unset maker leaves a null pointer, which users of the panel have to test for.
    settings_ = MakePanel(menus.hooks.makeSettingsPanel);
    about_ = MakePanel(menus.hooks.makeAboutPanel);
    howToPlay_ = MakePanel(menus.hooks.makeHowToPlayPanel);

    // In the middle, where no button rests.
    notice_.localPosition = {0, 0, -3};
    // With a half width of 9 the plate is 10.5 wide, which keeps it clear of the side columns;
    // ShowNotice then takes 0.8 off for the text.
    const float noticeWidth = 2 * game.engine().camera.HalfWidth() - 7.5f;
    notice_.sprite = platform::Sprite{.picture = "PlayScreen/PileCounterCapsule",
                                      .size = {noticeWidth, 1.1f, 0}};
    platform::Node& text = notice_.AddChild("Text");
    text.localPosition = {0, 0, -0.01f};
    text.text = platform::Text{.text = "", .color = kCream, .bold = true};
    notice_.SetActive(false);
}

MenuButtonsChoreographer::~MenuButtonsChoreographer() = default;

std::unique_ptr<ui::MenuPanel> MenuButtonsChoreographer::MakePanel(
    const std::function<std::unique_ptr<ui::MenuPanel>(platform::Node&)>& maker) {
    if (!maker) return nullptr;
    std::unique_ptr<ui::MenuPanel> panel = maker(game_.engine().sceneRoot());
    // A maker may itself return null, and then there is nothing to link.
    if (panel) {
        panel->moveMenuButtonsOut = [this] { HideButtons(); };
        panel->bringMenuButtonsBack = [this] { ShowButtons(); };
    }
    return panel;
}

void MenuButtonsChoreographer::Build(Index i, const char* name, const char* picture,
                                     const char* label, MoveRedButton move, float delay) {
    MenuButton& b = buttons_[i];
    b.button = std::make_unique<ui::Button>(game_, *root_, name, MenuLook(picture, label));
    b.move = move;
    b.delay = delay;
    const bool tablet = game_.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet;
    b.button->ScaleNormal = tablet ? 0.85f : 1;
    // Taken from the resting scale, so the push grows by the same fifth everywhere: 0.85 to 1.02
    // on a tablet, 1 to 1.2 elsewhere.
    b.button->ScalePush = b.button->ScaleNormal * 1.2f;
    b.button->node().localScale = {b.button->ScaleNormal, b.button->ScaleNormal, 1};
    const platform::Camera& c = game_.engine().camera;
    // Matches shown = false: out of view and untouchable until ShowButtons fetches it.
    b.button->node().localPosition = move.Away(c.HalfWidth(), c.HalfHeight());
    b.button->SetTouchable(false);
}

// Asked at each ShowButtons, so a sign-in made while the menu is open takes effect at the next
// entrance. HideButtons does not ask, so a leaderboard button already in view still leaves after a
// sign-out.
bool MenuButtonsChoreographer::Takes(Index i) const {
    return i != kLeaderboard || menus_.hooks.IsSignedIn();
}

// Finds the button by address, not by name; one that is not of this menu gets 0.
float MenuButtonsChoreographer::EntranceDelay(const ui::Button& button) const {
    for (const MenuButton& b : buttons_) {
        if (b.button.get() == &button) return b.delay;
    }
    return 0;
}

const MoveRedButton& MenuButtonsChoreographer::Move(const ui::Button& button) const {
    for (const MenuButton& b : buttons_) {
        if (b.button.get() == &button) return b.move;
    }
    // A reference has to be returned even for an unknown button, so the first button's move stands
    // in.
    return buttons_[0].move;
}

void MenuButtonsChoreographer::Start() {
    if (fields.DO_NOT_SHOW_BUTTONS) return;
    // Tied to the root node, as the callback uses this object.
    game_.engine().tweens.DelayedCall(*root_, fields.delayButtonsDebut, [this] { ShowButtons(); });
}

void MenuButtonsChoreographer::ShowButtons() {
    // Once the menu is on its way out, a closing dialog or panel must not call the buttons back.
    if (leaving_) return;
    const platform::Camera& c = game_.engine().camera;
    platform::Tweens& tweens = game_.engine().tweens;
    for (int i = 0; i < kCount; ++i) {
        MenuButton& b = buttons_[i];
        if (!Takes(Index(i)) || b.shown) continue;
        // Set when the move is ordered, not on arrival, so a HideButtons during the delay or the
        // move still turns the button round.
        b.shown = true;
        ui::Button& button = *b.button;
        // An exit still under way would pull against the new entrance.
        tweens.Kill(button.node());
        button.SetTouchable(false);
        button.node().localPosition = b.move.Away(c.HalfWidth(), c.HalfHeight());
        // The delay comes before the move: e-mail, at 0.75 s, arrives and turns touchable 1.25 s
        // after this call.
        tweens.LocalMove(button.node(), b.move.Rest(c.HalfWidth(), c.HalfHeight()), kEnter)
            .SetEase(Ease::OutBack)
            .SetDelay(b.delay)
            .OnComplete([&button] { button.SetTouchable(true); });
    }
}

void MenuButtonsChoreographer::HideButtons() {
    const platform::Camera& c = game_.engine().camera;
    platform::Tweens& tweens = game_.engine().tweens;
    for (MenuButton& b : buttons_) {
        b.button->SetTouchable(false);
        if (!b.shown) continue;
        b.shown = false;
        // An entrance left running would, on completion, make the button touchable again although
        // it has been sent away.
        tweens.Kill(b.button->node());
        tweens.LocalMove(b.button->node(), b.move.Away(c.HalfWidth(), c.HalfHeight()), kLeave)
            .SetEase(Ease::InBack);
    }
}

void MenuButtonsChoreographer::ShowNotice(const std::string& key) {
    // Relies on the child named "Text" made in the constructor; the result is used without a test.
    platform::Node& text = *notice_.Find("Text");
    const float width = notice_.sprite->size.x - 0.8f;
    ui::SetFittedText(text, game_.languageManager().GetWord(key), {width, 0.9f, 0.4f, true});
    // Drops the hiding call of an earlier notice, so each gets its full 3 s: a second one shown at
    // 2 s stays until 5 s.
    game_.engine().tweens.Kill(notice_);
    notice_.SetActive(true);
    game_.engine().tweens.DelayedCall(notice_, 3, [this] { notice_.SetActive(false); });
}

bool MenuButtonsChoreographer::OnKey(platform::GameKey key) {
    if (key != platform::GameKey::Escape) return false;
    // Closes the first showing panel and stops there, so leaving the menu takes another Escape.
    // Panels without a maker are null and skipped.
    for (ui::MenuPanel* panel : {settings_.get(), about_.get(), howToPlay_.get()}) {
        if (panel && panel->NowShowing()) {
            panel->HidePanel(0);
            return true;
        }
    }
    OnExit();
    return true;
}
