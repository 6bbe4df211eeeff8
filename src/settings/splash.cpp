/*
 * Shows the opening screen and then moves to the next scene, with a notice in between when a newer
 * version is published. The constructor builds the pictures under the scene root, the notice
 * waiting at its arrival point; Start then picks the long, the short or no animation and starts
 * the clock. That clock is a tween on the blocker, whose end calls MoveOn, while a key or a touch
 * calls Skip. Both share movedOn_, so whichever comes first decides how the splash ends and the
 * other does nothing.
 */
#include "settings/splash.h"

#include <algorithm>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/settings_context.h"
#include "settings/sound_manager.h"
#include "settings/versions.h"

namespace {

using platform::Ease;
using platform::Node;
using platform::Vec3;

// The splash's furniture in world units at scale 1: the pictures at 100 pixels a unit.
constexpr Vec3 kLogoSize{10, 5.6f};
constexpr Vec3 kRibbonSize{10, 2};
constexpr Vec3 kCoinSize{2.4f, 2.4f};
constexpr Vec3 kNoticeSize{8, 5.2f};
constexpr Vec3 kBarSize{0.03875f, 0.3f};  // grows to 160 times its width: the track's 6.2
constexpr Vec3 kBadgeSize{2.7f, 0.8f};

// The line on the ribbon, in the player's language.
constexpr const char* kTagline = "_TAGLINE_";
// The ribbon's band bows up a little above the picture's middle.
constexpr Vec3 kTaglinePosition{0, -1.37f, 1.4f};

// Where the notice waits before it flies in, and where it leaves to.
constexpr Vec3 kNoticeArrivesFrom{-25, -15, -1.8f};
// The arrival point mirrored in x and y, so the notice passes through the middle on one straight
// line.
constexpr Vec3 kNoticeLeavesTo{25, 15, -1.8f};

Node& PictureNode(Node& parent, const char* name, const std::string& picture, Vec3 size,
                  Vec3 position) {
    Node& node = parent.AddChild(name);
    node.localPosition = position;
    platform::Sprite sprite;
    sprite.picture = picture;
    sprite.size = size;
    node.sprite = sprite;
    return node;
}

// Picture and touch area both reach half a unit past the view on each side: with a half width of 8
// the picture is 17 wide and the touch half extent is 8.5. Its depth of 0.5 lies between the
// pictures, at 1 to 2, and the notice, which comes to rest at 0.
Node& MakeBlocker(Node& parent, const platform::Camera& camera) {
    // Black, over the splash but under the notice, and swallowing every touch.
    Node& node =
        PictureNode(parent, "Blocker", "",
                    {2 * camera.HalfWidth() + 1, 2 * camera.HalfHeight() + 1}, {0, 0, 0.5f});
    node.sprite->tint = {0, 0, 0, 1};
    platform::TouchArea touch;
    touch.halfExtents = {camera.HalfWidth() + 0.5f, camera.HalfHeight() + 0.5f, 0};
    node.touch = touch;
    return node;
}

Node& MakeFooter(Node& parent) {
    Node& node = parent.AddChild("Footer");
    node.localPosition = {0, 0, 1};
    platform::Text text;
    text.text = std::string("v") + kThisVersion;
    text.height = 0.4f;
    node.text = text;
    return node;
}

Node& MakeTagline(Node& parent, const std::string& words) {
    Node& node = parent.AddChild("Tagline");
    // Depth 1.4 puts the words just in front of the ribbon, which is at 1.5.
    node.localPosition = kTaglinePosition;
    platform::Text text;
    text.text = words;
    text.height = 0.48f;
    text.color = platform::Color::FromHex(0xFBF6E9);
    text.bold = true;
    node.text = text;
    return node;
}

void MakeNoticeTitle(Node& notice) {
    Node& node = notice.AddChild("Title");
    node.localPosition = {0, 0.55f, -0.01f};
    platform::Text text;
    text.text = "A new version is available";
    text.height = 0.45f;
    text.color = platform::Color::FromHex(0x2B2420);
    text.bold = true;
    node.text = text;
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order of this list.
// So root_ must be declared before the nodes built under it, and NewVersionDialogBox before its
// bar and badges. The tagline is looked up once, here, in the language selected at that moment.
Splash::Splash(SettingsContext& game, const SplashFields& fields)
    : game_(game),
      root_(game.engine().sceneRoot().AddChild("Splash")),
      delay(fields.delay),
      TimeOutTime(fields.TimeOutTime),
      NO_DELAY(fields.NO_DELAY),
      scene(fields.scene),
      Blocker(MakeBlocker(root_, game.engine().camera)),
      logo(PictureNode(root_, "Logo", "Splash/Logo", kLogoSize, {0, 0.9f, 2})),
      ribbon(PictureNode(root_, "Ribbon", "Splash/Ribbon", kRibbonSize, {0, -1.6f, 1.5f})),
      tagline(MakeTagline(root_, game.languageManager().GetWord(kTagline))),
      coin(PictureNode(root_, "Coin", "Splash/Coin", kCoinSize, {-3.7f, 2.2f, 1})),
      footer(MakeFooter(root_)),
      NewVersionDialogBox(PictureNode(root_, "NewVersionDialogBox", "Splash/NewVersionNotice",
                                      kNoticeSize, kNoticeArrivesFrom)),
      TimeOut(PictureNode(NewVersionDialogBox, "TimeOut", "Splash/TimeOutBar", kBarSize,
                          {0, -1.57f, -0.01f})),
      GoogleStoreBadge(PictureNode(NewVersionDialogBox, "GoogleStoreBadge", "", kBadgeSize,
                                   {-1.6f, -0.55f, -0.01f})),
      AppStoreBadge(PictureNode(NewVersionDialogBox, "AppStoreBadge", "", kBadgeSize,
                                {1.6f, -0.55f, -0.01f})) {
    MakeNoticeTitle(NewVersionDialogBox);
    const float halfHeight = game_.engine().camera.HalfHeight();
    logo.localScale = {0.65f, 0.65f, 1};
    ribbon.SetAlpha(0);
    tagline.SetAlpha(0);
    coin.SetAlpha(0);
    footer.SetAlpha(0);
    // Half a unit above the view's lower edge: a half height of 5 gives -4.5. The depth set by
    // MakeFooter is kept.
    footer.localPosition = {0, 0.5f - halfHeight, footer.localPosition.z};
    GoogleStoreBadge.sprite->picture = GoogleStore;
    AppStoreBadge.sprite->picture = GoogleStore;
    // The tilt and size the notice flies in with; ShowNewVersionNotice brings both to rest and
    // then tilts it the other way as it leaves.
    NewVersionDialogBox.localEuler = {0, 0, 10};
    NewVersionDialogBox.localScale = {1.5f, 1.5f, 1};
}

void Splash::Start() {
    if (NO_DELAY) {
        delay = 0;
    } else if (!game_.settings().FirstLaunch()) {
        // The wait is only ever shortened, so a delay already below kReturningDelay stands. This
        // must come before RunShortAnimations, which times its fade-out from delay.
        delay = std::min(delay, kReturningDelay);
        RunShortAnimations();
    } else {
        RunAnimations();
    }
    game_.engine().keys.Listen(root_, [this](platform::GameKey key) {
        if (key != platform::GameKey::Escape && key != platform::GameKey::Enter &&
            key != platform::GameKey::Space) {
            return false;
        }
        Skip();
        return true;
    });
    Blocker.touch->onClick = [this] { Skip(); };
    // The blocker's stretch is the splash's clock: when it ends, the splash moves on.
    game_.engine().tweens.ScaleX(Blocker, 300, delay).OnComplete([this] { MoveOn(); });
}

// Ribbon, tagline, footer and coin fade in from 0.05 to 1.5 seconds and out from 2.5 to 4, so the
// two fades on one node do not overlap. The logo grows from 0.65 to 0.75 and is done at 4.05.
void Splash::RunAnimations() {
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.Fade(Blocker, 0, 3.333f);
    tweens.Scale(logo, 0.75f, 4).SetEase(Ease::Linear).SetDelay(0.05f);
    for (Node* node : {&ribbon, &tagline, &footer, &coin}) {
        tweens.Fade(*node, 1, 1.45f).SetEase(Ease::InSine).SetDelay(0.05f);
        tweens.Fade(*node, 0, 1.5f).SetEase(Ease::OutSine).SetDelay(2.5f);
    }
    tweens.LocalRotate(coin, {90, 0, 360}, 1, platform::RotateMode::FastBeyond360)
        .SetEase(Ease::OutQuad)
        .SetDelay(1.5f);
    // Starts together with the coin's turn. The wait belongs to the sound player's own node, so
    // leaving the splash early does not cancel it.
    game_.sound().PlayAudioWithDelay(Audio::SplashMelody, 1.5f);
}

// The same pictures, each in and out in a moment.
void Splash::RunShortAnimations() {
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.Fade(Blocker, 0, 0.4f);
    logo.localScale = {0.75f, 0.75f, 1};
    for (Node* node : {&ribbon, &tagline, &footer, &coin}) {
        tweens.Fade(*node, 1, 0.3f).SetEase(Ease::InSine);
        // Timed to end exactly with the splash: a delay of 1.5 fades from 1.2 to 1.5. The delay
        // must be at least 0.6 for the fade-in to finish first.
        tweens.Fade(*node, 0, 0.3f).SetEase(Ease::OutSine).SetDelay(delay - 0.3f);
    }
}

// Goes straight on without looking for a new version. Once MoveOn has run this does nothing, so a
// notice on show keeps its full time.
void Splash::Skip() {
    if (movedOn_) return;
    movedOn_ = true;
    game_.engine().tweens.Kill(Blocker);
    game_.scenes().introSkipped = true;
    // Even with no delay the load waits for the start of a frame, so this object is not destroyed
    // inside its own key or touch handler.
    game_.scenes().GoToSceneWithDelay(scene, 0);
}

void Splash::MoveOn() {
    if (movedOn_) return;
    movedOn_ = true;
    if (game_.versions().NewVersionPublished()) {
        ShowNewVersionNotice();
        // The notice is gone at TimeOutTime + 6, the moment the scene changes: with a TimeOutTime
        // of 5 it has arrived at 2 seconds, the bar fills from 3 to 8, the notice leaves from 9 to
        // 11 and the scene loads at 11.
        game_.scenes().GoToSceneWithDelay(scene, TimeOutTime + 6);
    } else {
        game_.scenes().GoToSceneWithDelay(scene, 0);
    }
}

void Splash::ShowNewVersionNotice() {
    platform::Tweens& tweens = game_.engine().tweens;
    Node& notice = NewVersionDialogBox;
    tweens.LocalMove(notice, {0, 0, 0}, 2).SetEase(Ease::OutSine);
    tweens.LocalRotate(notice, {0, 0, 0}, 2).SetEase(Ease::OutSine);
    tweens.Scale(notice, {1, 1, 1}, 2).SetEase(Ease::InSine);

    // Emptied now because the fill starts only after 3 seconds, and the bar would show at its
    // built width until then.
    TimeOut.localScale.x = 0;
    tweens.ScaleX(TimeOut, 160, TimeOutTime).SetEase(Ease::Linear).SetDelay(3);

    // One second after the bar is full, and well after the arrival tweens end at 2, so the two
    // sets do not pull on the notice together.
    const float leaveAt = TimeOutTime + 4;
    tweens.LocalMove(notice, kNoticeLeavesTo, 2).SetEase(Ease::InOutBack).SetDelay(leaveAt);
    tweens.LocalRotate(notice, {0, 0, -10}, 2).SetEase(Ease::InOutBack).SetDelay(leaveAt);
    tweens.Scale(notice, {1.5f, 1.5f, 1}, 2).SetEase(Ease::OutSine).SetDelay(leaveAt);
}
