/*
 * Plays the wait for an online opponent as two swords: each drops in with a spinner, the player's
 * own swings once this device is in a room, and the other swings to cross it once both players are
 * in. Start picks the opening state from how far the connection has already come, and after that
 * the network's watch callbacks drive the screen. The constructor takes those callbacks over and
 * the destructor gives them back. A failed meeting leads to the lobby or to a notice with two ways
 * on. Movements are tweens bound to nodes, so killing a node's tweens before starting new ones is
 * what keeps two states from pulling at the same picture.
 */
#include "online/connecting_screen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "online/client_to_server.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "table/game_manager.h"
#include "table/room.h"
#include "ui/fitted_text.h"

using platform::Color;
using platform::Ease;
using platform::Vec3;

namespace {

constexpr float kDepth = -45;
// Smaller depths lie nearer the viewer: names at -40 stand over the blocker at -39, and the swords
// at -45 pass in front of both.
constexpr float kNameDepth = -40;
constexpr float kExitDepth = -41;
constexpr float kBlockerDepth = -39;  // behind everything of the screen, over the table
constexpr Vec3 kSwordSize{1.1f, 4.1f, 0};
constexpr float kColumnX = 3.333f;  // each player's sword, flag and name stand in a column
constexpr float kFlagY = 3.3f;
constexpr float kPlateY = 2.55f;  // the name's plate, between the flag and the sword's tip
constexpr float kCodeY = -3.9f;   // under the spinners
// The menus' dark plate with cream words, as under the lobby's buttons.
constexpr const char* kPlate = "PlayScreen/PileCounterCapsule";
const Color kCream = Color::FromHex(0xFBF6E9);
constexpr float kNameHeight = 0.42f;
constexpr float kNameWidest = 3.2f;  // a name's words at most; the plate is a little wider
constexpr float kPlateHeight = 0.7f;
// A name 1.5 wide gets a plate of 1.5 + 0.75 = 2.25; the widest, 3.2, gets 3.95.
constexpr float kPlateEnds = 0.75f;  // the plate's round ends beyond the words, both together

}  // namespace

// The status light's colours: yellow while a meeting is sought or the connection is away, green in
// the room and while a code is typed, red after a failure.
const Color ConnectingScreen::kYellow{1, 0.92156863f, 0.015686275f, 1};
const Color ConnectingScreen::kGreen{0, 1, 0, 1};
const Color ConnectingScreen::kRed{1, 0, 0, 1};

// MakePlayer hangs its nodes under root_, so root_ must be declared before local_ and remote_.
// saved_ takes the watch as it was before the body below replaces its callbacks; filled any later,
// it would hold this screen's own.
ConnectingScreen::ConnectingScreen(PlayContext& game, Network_Manager& network,
                                   ClientToServer& client)
    : game_(game),
      network_(network),
      client_(client),
      root_(game.engine().sceneRoot().AddChild("Server")),
      blocker_(game, root_, kBlockerDepth, 0.333f),
      status_(root_.AddChild("connectionStatusImage")),
      local_(MakePlayer("localPlayer", "Online/PlayerSwordLocal")),
      remote_(MakePlayer("remotePlayer", "Online/PlayerSwordRemote")),
      badge_(root_.AddChild("brindelImage")),
      exit_(game, root_, "ExitButton",
            ui::ButtonLook{.picture = "Online/ButtonExit", .size = {1.6f, 1.6f, 0}}),
      codePlate_(root_.AddChild("RoomNumberPlate")),
      code_(root_.AddChild("RoomNumberText")),
      notice_(root_.AddChild("Notice")),
      password_(std::make_unique<Password>(game, network, root_)),
      saved_(network.watch) {
    // Pictures start invisible; Start and the callbacks bring them up when their state is reached.
    status_.sprite = platform::Sprite{
        .picture = "Online/StatusLight", .size = {0.9f, 0.9f, 0}, .visible = false};
    badge_.sprite = platform::Sprite{
        .picture = "Online/MakersBadge", .size = {1.2f, 1.2f, 0}, .visible = false};
    const float W = game.room().Width();
    // Width is measured from the middle of the screen to its edge, so W + 2 parks the button
    // outside until ShowExitButton slides it in.
    exit_.node().localPosition = {W + 2, 0, kExitDepth};
    exit_.onClick = [this] { GoBackTomainMenu(); };
    // A hundredth deeper than the code's text, so the plate lies behind the words.
    codePlate_.localPosition = {0, kCodeY, kNameDepth + 0.01f};
    codePlate_.sprite = platform::Sprite{.picture = kPlate, .size = {8, 1, 0}, .visible = false};
    code_.localPosition = {0, kCodeY, kNameDepth};
    code_.text =
        platform::Text{.text = "", .height = 0.6f, .color = kCream, .bold = true, .visible = false};
    platform::TouchArea tap;
    tap.halfExtents = {3, 0.6f, 0};
    // A tap must not share a code before there is one: ShowRoomCode turns the area on, CrossSwords
    // turns it off again.
    tap.enabled = false;
    tap.handCursor = true;
    tap.onClick = [this] { SendIt(); };
    code_.touch = tap;
    notice_.localPosition = {0, 3.4f, kDepth - 2};

    // The screen hears the meeting while it is up, and passes each notice on to whoever
    // listened before it.
    MeetingWatch& w = network.watch;
    // In each of these callbacks the screen acts first and the earlier listener hears it second;
    // that listener may be unset, hence the test.
    w.roomCode = [this](const std::string& c) {
        ShowRoomCode(c);
        if (saved_.roomCode) saved_.roomCode(c);
    };
    w.badCode = [this] {
        password_->OnBadPassword();
        ShowNotice("_WRONG_CODE_");
        if (saved_.badCode) saved_.badCode();
    };
    w.inRoom = [this] {
        SlashSword();
        if (saved_.inRoom) saved_.inRoom();
    };
    w.bothIn = [this] {
        CrossSwords();
        if (saved_.bothIn) saved_.bothIn();
    };
    w.remoteChanged = [this] {
        ShowRemotePlayer();
        if (saved_.remoteChanged) saved_.remoteChanged();
    };
    w.failed = [this](MeetingFailure kind, const std::string& why) {
        OnFailed(kind);
        if (saved_.failed) saved_.failed(kind, why);
    };
    w.reconnecting = [this](bool away) {
        OnReconnecting(away);
        if (saved_.reconnecting) saved_.reconnecting(away);
    };
}

ConnectingScreen::~ConnectingScreen() {
    // The callbacks capture this screen, so they must be out of the watch before it is gone.
    network_.watch = saved_;
}

// Builds one player's pictures. The spinner is a child of the sword and falls with it; flag and
// plate hang on the root, so they stay upright when the sword turns.
ConnectingScreen::Player ConnectingScreen::MakePlayer(const std::string& who,
                                                      const std::string& picture) {
    Player p;
    p.sword = &root_.AddChild(who + "Image");
    p.sword->sprite = platform::Sprite{.picture = picture, .size = kSwordSize, .visible = false};
    p.spinner = &p.sword->AddChild(who + "SpinImage");
    // The sword is 4.1 high and reaches 2.05 below its middle, so -2.6 puts the spinner's centre
    // 0.55 under its end.
    p.spinner->localPosition = {0, -2.6f, -0.02f};
    p.spinner->sprite =
        platform::Sprite{.picture = "Online/Spinner", .size = {0.8f, 0.8f, 0}, .visible = false};
    // The flag stays over the place the sword fell to while the sword swings.
    p.flag = &root_.AddChild(who + "CountryFlag");
    p.flag->sprite = platform::Sprite{
        .picture = "WorldFlags/flag-onu", .size = {0.8f, 0.55f, 0}, .visible = false};
    p.plate = &root_.AddChild(who + "NamePlate");
    p.plate->sprite = platform::Sprite{
        .picture = kPlate, .size = {kNameWidest, kPlateHeight, 0}, .visible = false};
    p.name = &p.plate->AddChild(who + "UserName");
    // Slightly nearer than the plate it belongs to, so the words are drawn over it.
    p.name->localPosition = {0, 0, -0.01f};
    p.name->text = platform::Text{.text = "", .height = kNameHeight, .color = kCream, .bold = true};
    return p;
}

void ConnectingScreen::Start() {
    // The connection may have failed before this screen was listening. The normal screen is set up
    // first, because OnFailed then clears it away and shows the reason.
    if (network_.failure) {
        InitUI();
        setUserNames();
        return OnFailed(*network_.failure);
    }
    switch (network_.connectMode) {
        case ConnectMode::None:
            game_.engine().log.Line("TARABEL515: Start server ****** MODE: None ????????");
            break;
        case ConnectMode::Key:
            game_.engine().log.Line("TARABEL515: Connected to server ****** MODE: Key");
            // With a code still to be typed, the keypad comes first and the swords stay hidden;
            // SlashSword tells this mode by that hidden sword.
            password_->ShowButtons();
            game_.engine().tweens.DelayedCall(root_, 0.5f, [this] {
                InitUIForPrivateKey();
                setUserNames();
            });
            SetEnabledSprites(false);
            ShowExitButton();
            break;
        case ConnectMode::Lock:
        case ConnectMode::Random:
            InitUI();
            setUserNames();
            // The lobby's request may have been answered while this scene was loading.
            if (network_.roomNumberShown) ShowRoomCode(network_.roomNumber);
            // The room may have been entered before the callbacks were in place, so the swing is
            // started from here. Half a second is what the swords need to finish falling.
            if (network_.room().InRoom()) {
                game_.engine().tweens.DelayedCall(root_, 0.5f, [this] { SlashSword(); });
            }
            // A guest can be in its room before this screen is up, the owner's name and
            // country already heard.
            if (!client_.remotePlayerUserName.empty() || client_.remotePlayerIsoCode != "onu" ||
                client_.brindelShown) {
                ShowRemotePlayer();
            }
            break;
    }
}

// Drops a sword from above the screen into its column in half a second and starts its spinner.
// spinDelay sets the two players' spinners out of step.
void ConnectingScreen::Fall(Player& p, float x, float spinDelay) {
    platform::Tweens& tweens = game_.engine().tweens;
    const float H = game_.room().Height();
    p.sword->SetAlpha(1);
    p.sword->localEuler = {0, 0, 0};
    p.sword->localPosition = {x, H + 5, kDepth};
    tweens.LocalMove(*p.sword, {x, 0, kDepth}, 0.5f).SetEase(Ease::OutSine);
    // A flag already standing in its place (the key's own, over the keypad) stays there.
    if (!p.flag->sprite->visible || p.flag->localPosition.y != kFlagY) {
        p.flag->localPosition = {x, H + 5 + kFlagY, kDepth};
        tweens.LocalMove(*p.flag, {x, kFlagY, kDepth}, 0.5f).SetEase(Ease::OutSine);
    }
    p.spinner->sprite->visible = true;
    p.spinner->SetAlpha(0);
    tweens.Fade(*p.spinner, 1, 0.5f).SetDelay(spinDelay);
    // One turn a second without end: it runs until the spinner's tweens are killed, which
    // SlashSword, CrossSwords and OnFailed do before hiding it.
    tweens.LocalRotate(*p.spinner, {0, 0, -360}, 1, platform::RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(-1, platform::LoopType::Restart)
        .SetDelay(spinDelay);
}

// Switches the picture only when a flag file exists for the code, so "FR" gives flag-fr, while an
// empty or unknown code leaves the flag as it was.
void ConnectingScreen::SetFlag(Player& p, const std::string& isoCode) {
    std::string code = isoCode;
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::filesystem::path file = std::filesystem::path(game_.engine().resources.AssetDir()) /
                                       "WorldFlags" / ("flag-" + code + ".png");
    if (!code.empty() && std::filesystem::exists(file))
        p.flag->sprite->picture = "WorldFlags/flag-" + code;
}

// Sets the full waiting screen from the start: yellow light, both swords falling, nobody known on
// the right. SlashSword also calls it when a typed code has led into a room.
void ConnectingScreen::InitUI() {
    SetEnabledSprites(true);
    blocker_.Block(true);
    platform::Tweens& tweens = game_.engine().tweens;
    // A fade or colour change left from an earlier state would otherwise go on against the new
    // one.
    tweens.Kill(status_);
    status_.sprite->visible = true;
    status_.SetAlpha(0);
    status_.localPosition = {0, 2, kDepth};
    status_.localScale = {1, 1, 1};
    tweens.Fade(status_, 1, 0.5f);
    tweens.ColorTo(status_, kYellow, 0.1f);
    Fall(local_, -kColumnX, 0);
    SetFlag(local_, network_.LocalIsoCode());
    // Nobody is shown beside the player until someone joins: no flag, no name.
    remote_.flag->sprite->picture = "WorldFlags/flag-onu";
    remoteKnown_ = false;
    Fall(remote_, kColumnX, 0.333f);
    // Fall has placed the flag, but it stays unseen until ShowRemotePlayer has someone to show.
    remote_.flag->sprite->visible = false;
    badge_.sprite->visible = false;
    ShowExitButton();
}

// The reduced screen behind the keypad: light, own flag and, through setUserNames, the names. The
// flag is put straight at its final height, which is how Fall later knows to leave it there.
void ConnectingScreen::InitUIForPrivateKey() {
    blocker_.Block(true);
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.Kill(status_);
    status_.sprite->visible = true;
    status_.localPosition = {0, 2, kDepth};
    status_.SetAlpha(0);
    tweens.Fade(status_, 1, 0.5f);
    tweens.ColorTo(status_, kGreen, 0.1f);
    // The player's own flag stands over its name while the code is typed.
    SetFlag(local_, network_.LocalIsoCode());
    local_.flag->localPosition = {-kColumnX, kFlagY, kDepth};
    local_.flag->SetAlpha(1);
    local_.flag->sprite->visible = true;
}

void ConnectingScreen::setUserNames() {
    // Each name over its player's sword, under its flag.
    ShowName(local_, game_.settings().UserName(), -kColumnX);
    ShowName(remote_, client_.remotePlayerUserName, kColumnX);
}

void ConnectingScreen::ShowName(Player& p, const std::string& name, float x) {
    // HideSprites may still be sliding this plate off the screen; without the kill it would carry
    // the fresh name away.
    game_.engine().tweens.Kill(*p.plate);
    p.plate->localPosition = {x, kPlateY, kNameDepth};
    ui::SetFittedText(*p.name, name, {kNameWidest, kPlateHeight, kNameHeight});
    // Measured from the node after fitting, not from the raw name, so the plate matches the text
    // as it is shown.
    const float width =
        game_.engine().desktop().TextWidth(p.name->text->text, p.name->text->height, true);
    p.plate->sprite->size.x = std::min(kNameWidest, width) + kPlateEnds;
    // An opponent without a known name gets no empty plate.
    p.plate->sprite->visible = !name.empty();
    p.plate->SetAlpha(1);
    p.name->SetAlpha(1);
}

void ConnectingScreen::SetEnabledSprites(bool enabled) {
    for (Player* p : {&local_, &remote_}) {
        p->sword->sprite->visible = enabled;
        p->spinner->sprite->visible = enabled;
        // The other player's flag needs more than the screen being on: it waits for remoteKnown_.
        p->flag->sprite->visible = enabled && (p == &local_ || remoteKnown_);
    }
}

void ConnectingScreen::HideSprites() {
    platform::Tweens& tweens = game_.engine().tweens;
    for (Player* p : {&local_, &remote_}) {
        for (platform::Node* n : {p->sword, p->spinner, p->flag}) {
            // Faded pictures are also switched off at the end, so a later test of a sword's
            // visibility tells the truth.
            tweens.Fade(*n, 0, 0.5f).OnComplete([this, p] {
                SetEnabledSprites(false);
                (void)p;
            });
        }
        // The plates are not children of the swords and SetEnabledSprites doesn't touch them, so
        // they leave by sliding out over the top.
        tweens.LocalMoveY(*p->plate, game_.room().Height() + 3, 0.5f).SetEase(Ease::InBack);
    }
}

// This device is in a room: the left sword swings from its column to just left of the middle,
// tilted 45 degrees. Reached through the inRoom callback, or from Start when the room was entered
// earlier.
void ConnectingScreen::SlashSword() {
    platform::Tweens& tweens = game_.engine().tweens;
    if (client_.RoomOwner()) game_.sound().PlayAudioWithDelay(Audio::SwordSlash, 0);
    tweens.ColorTo(status_, kGreen, 0.1f);
    // In key mode the swords come only now that a code was found.
    if (!local_.sword->sprite->visible) {
        password_->HideButtons();
        InitUI();
        // InitUI has just made the light transparent and sent it towards yellow; being in the room
        // calls for full green.
        status_.SetAlpha(1);
        tweens.ColorTo(status_, kGreen, 0.1f);
    }
    tweens.Kill(*local_.spinner);
    local_.spinner->sprite->visible = false;
    // The swing takes over from a fall still on its way (a code found at once).
    tweens.Kill(*local_.sword);
    tweens.LocalMove(*local_.sword, {-0.5f, 0, kDepth}, 0.333f).SetEase(Ease::InBack);
    tweens.LocalRotate(*local_.sword, {0, 0, -45}, 0.333f).SetEase(Ease::InBack);
    setUserNames();
}

// Mirrors SlashSword for the right sword, so that the two blades meet around the middle. With both
// players in, leaving and sharing the code are closed.
void ConnectingScreen::CrossSwords() {
    platform::Tweens& tweens = game_.engine().tweens;
    game_.sound().PlayAudioWithDelay(Audio::SwordsCross, 0.2f);
    tweens.Kill(*remote_.spinner);
    remote_.spinner->sprite->visible = false;
    tweens.Kill(*remote_.sword);
    tweens.LocalMove(*remote_.sword, {0.5f, 0, kDepth}, 0.333f).SetEase(Ease::InBack);
    tweens.LocalRotate(*remote_.sword, {0, 0, 45}, 0.333f).SetEase(Ease::InBack);
    HideExitButton();
    code_.text->visible = false;
    codePlate_.sprite->visible = false;
    code_.touch->enabled = false;
    // The crossed swords stand for two seconds, then the pictures go and the table takes touches
    // again. Bound to root_, so GoBackTomainMenu can still cancel it.
    tweens.DelayedCall(root_, 2, [this] {
        HideSprites();
        blocker_.Block(false);
    });
}

void ConnectingScreen::ShowRemotePlayer() {
    remoteKnown_ = true;
    ShowName(remote_, client_.remotePlayerUserName, kColumnX);
    SetFlag(remote_, client_.remotePlayerIsoCode);
    // The flag follows its sword: while the keypad hides the swords, it stays hidden too.
    remote_.flag->sprite->visible = remote_.sword->sprite->visible;
    // The makers' badge stands where the name would.
    badge_.localPosition = {kColumnX, kPlateY, kNameDepth};
    badge_.sprite->visible = client_.brindelShown;
}

void ConnectingScreen::ShowExitButton() {
    const float W = game_.room().Width();
    // Untouchable until the slide is over, so a tap can't land on a button still on its way in.
    exit_.SetTouchable(false);
    exit_.node().localPosition = {W + 2, 0, kExitDepth};
    game_.engine()
        .tweens.LocalMove(exit_.node(), {W - 1.5f, 0, kExitDepth}, 0.5f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { exit_.SetTouchable(true); });
}

void ConnectingScreen::HideExitButton() {
    exit_.SetTouchable(false);
    game_.engine()
        .tweens.LocalMove(exit_.node(), {game_.room().Width() + 2, 0, kExitDepth}, 0.5f)
        .SetEase(Ease::InBack);
}

// Leaves the meeting for the main menu. The connection goes first, then the waiting calls on
// root_, and the closing animation starts only after that, from the button's own push.
void ConnectingScreen::GoBackTomainMenu() {
    // Blocks a second tap while the push is playing.
    exit_.SetTouchable(false);
    client_.DisconnectFromServer();
    game_.engine().tweens.Kill(root_);  // a start already on its way is called off
    exit_.Push([this] {
        password_->HideButtons();
        HideExitButton();
        HideSprites();
        blocker_.Block(false);
        game_.engine().tweens.ColorTo(status_, kYellow, 0.25f);
        // Starts when the quarter-second change to yellow has ended.
        game_.engine().tweens.Fade(status_, 0, 1).SetDelay(0.25f);
        game_.gameManager().gameLocation = GameLocation::Local;
        game_.scenes().GoToSceneWithDelay(GameScene::_03_Main_Menu_, 0.75f);
    });
}

void ConnectingScreen::ShowRoomCode(const std::string& code) {
    Language_Manager& words = game_.languageManager();
    // For a half width of 10 the words get at most 17.5 and the plate at most 18.6, which leaves
    // 0.7 free on either side of the 20.
    const float widest = 2 * game_.room().Width() - 2.5f;
    ui::SetFittedText(
        code_,
        words.GetWord("_ROOM_CODE_") + ": " + code + "   (" + words.GetWord("_SHARE_CODE_") + ")",
        {widest, 0.7f, 0.6f});
    code_.text->visible = true;
    code_.touch->enabled = true;
    const float width =
        game_.engine().desktop().TextWidth(code_.text->text, code_.text->height, true);
    codePlate_.sprite->size = {std::min(widest, width) + 1.1f, 1.0f, 0};
    codePlate_.sprite->visible = true;
}

void ConnectingScreen::SendIt() {
    // The text is built when the half second is over, so it takes the room number of that moment.
    game_.engine().tweens.DelayedCall(code_, 0.5f, [this] {
        const bool spanish = game_.settings().SelectedLanguage() == "es";
        shareText_ = std::string(spanish ? "Tarabel 515 - Código: " : "Tarabel 515 - Code: ") +
                     network_.roomNumber + "\n";
        game_.engine().log.Line("TARABEL515: " + shareText_);
        // On a desktop the share is the clipboard.
        game_.engine().desktop().SetClipboardText(shareText_);
        ShowNotice("_SHARE_NOTICE_");
    });
}

void ConnectingScreen::ShowNotice(const std::string& wordKey) {
    platform::Tweens& tweens = game_.engine().tweens;
    // Ends the previous notice's fade; otherwise a new notice shown soon after would vanish early.
    tweens.Kill(notice_);
    ui::SetFittedText(notice_, game_.languageManager().GetWord(wordKey), {11, 0.7f, 0.5f});
    notice_.text->visible = true;
    notice_.SetAlpha(1);
    // Readable for three seconds, then gone within another half.
    tweens.Fade(notice_, 0, 0.5f).SetDelay(3);
}

// A player waiting in its room whose connection drops: yellow, with the notice, until it is
// back in the room (green, the notice fades).
void ConnectingScreen::OnReconnecting(bool away) {
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.ColorTo(status_, away ? kYellow : kGreen, 0.1f);
    ShowNotice("_RECONNECTING_");
    if (away) {
        tweens.Kill(notice_);  // it stays while the connection is down
    } else {
        // Being back needs no long reading time, so the fade begins at once instead of after
        // ShowNotice's three seconds.
        tweens.Fade(notice_, 0, 0.5f);
    }
}

// A room that could not be made or entered sends the player back to the lobby with the
// reason; a service out of reach or full turns the light red under a notice offering Retry
// and Back.
void ConnectingScreen::OnFailed(MeetingFailure kind) {
    if (kind == MeetingFailure::Room) {
        // Left with the network object, from where the reason goes along to the lobby as a word
        // key.
        network_.lobbyNotice = "_ROOM_FAILED_";
        client_.DisconnectFromServer();
        game_.scenes().GoToSceneWithDelay(GameScene::_06_Lobby_, 0.5f);
        return;
    }
    platform::Tweens& tweens = game_.engine().tweens;
    // A fade-in from InitUI may still be running when Start reports an early failure; it must not
    // dim the red light.
    tweens.Kill(status_);
    status_.sprite->visible = true;
    status_.SetAlpha(1);
    tweens.ColorTo(status_, kRed, 0.25f);
    for (Player* p : {&local_, &remote_}) {
        tweens.Kill(*p->spinner);
        p->spinner->sprite->visible = false;
    }
    password_->Off();
    // The reason on a plate of its own, readable over the screen, with the two ways on.
    HideSprites();
    HideExitButton();
    // Copied into the retry, which runs much later, when the player presses the button: it repeats
    // the mode that failed.
    const ConnectMode mode = network_.connectMode;
    client_.notice().Show(
        kind == MeetingFailure::Full ? OnlineNotice::kServerFull : OnlineNotice::kNoServer,
        [this, mode] {
            // Cleared before Connect, so the new attempt doesn't begin with the failed room's key.
            network_.currentRoomKey.clear();
            network_.Connect(mode);
            game_.scenes().GoToSceneWithDelay(GameScene::_07_Server_, 0);
        },
        [this] { GoBackTomainMenu(); });
}
