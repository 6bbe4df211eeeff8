/*
 * Edits, cleans, checks and stores the user name. Keys and taps change text_ and the focus, and
 * SetFieldText copies both to the node. Submitting drops the focus, cleans the text and then
 * either stores the name or goes to OnBadUser. The OK button is disabled at the start of a submit
 * and enabled again on either path, after a bad name only once the shake is over.
 */
#include "menus/panels/user_name_input.h"

#include <fmt/format.h>

#include <fstream>
#include <regex>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"
#include "table/table_context.h"

namespace {

constexpr size_t kLongestName = 20;  // what the field takes; the online name is short
constexpr float kShake = 0.37f;      // world units the field moves each way when it shakes

}  // namespace

std::string MachineId(const std::string& path) {
    std::ifstream in(path);
    std::string id;
    std::getline(in, id);
    return id;
}

// The field must already stand in its place with its text part set: its x is taken once, here, as
// the rest position for every later shake.
UserNameInput::UserNameInput(TableContext& game, platform::Node& field, platform::Node& ok,
                             std::string makers, std::string device)
    : inputFieldUserName(field),
      buttonOK(ok),
      makersDeviceId(std::move(makers)),
      deviceId(std::move(device)),
      game_(game),
      restX_(field.localPosition.x) {
    if (inputFieldUserName.touch) inputFieldUserName.touch->onClick = [this] { SetFocus(true); };
    // The keyboard reaches the field while it has the focus; Enter is its OK.
    platform::Keys& keys = game.engine().keys;
    keys.ListenText(inputFieldUserName, [this](const platform::TextEdit& edit) {
        if (!focused_) return false;
        if (edit.backspace) {
            OnBackspace();
        } else {
            OnTextInput(edit.typed);
        }
        return true;
    });
    keys.Listen(inputFieldUserName, [this](platform::GameKey key) {
        if (!focused_ || key != platform::GameKey::Enter) return false;
        SubmitUserName();
        return true;
    });
    ShowStoredName();
}

void UserNameInput::ShowStoredName() {
    SetFieldText(game_.settings().UserName());
}

// The caret is added only to the node's text, never to text_, so it cannot end up in a submitted
// name.
void UserNameInput::SetFieldText(const std::string& text) {
    text_ = text;
    inputFieldUserName.text->text = focused_ ? text_ + "|" : text_;
}

std::string UserNameInput::FieldText() const {
    return text_;
}

void UserNameInput::SetFocus(bool focused) {
    focused_ = focused;
    SetFieldText(text_);
}

void UserNameInput::OnTextInput(const std::string& utf8) {
    // The limit counts bytes, and input that would pass it is dropped whole: after 18 bytes a
    // three-byte character is refused, but two ASCII letters still fit.
    if (!focused_ || text_.size() + utf8.size() > kLongestName) return;
    SetFieldText(text_ + utf8);
}

void UserNameInput::OnBackspace() {
    if (!focused_ || text_.empty()) return;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first byte:
    // for "é" (C3 A9) it goes from A9 to C3 and removes both.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (uint8_t(text_[cut]) & 0xC0) == 0x80) --cut;  // a whole UTF-8 character
    SetFieldText(text_.substr(0, cut));
}

std::string UserNameInput::RemoveNonAlphanumeric(const std::string& input) {
    static const std::regex kOthers("[^a-zA-Z0-9\\s_]+");
    // Trimming has to follow the removal, which can bare spaces at the ends: "! Ana-Maria" becomes
    // " AnaMaria", then "AnaMaria".
    const std::string kept = std::regex_replace(input, kOthers, "");
    const size_t first = kept.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos) return "";
    const size_t last = kept.find_last_not_of(" \t\n\r\f\v");
    return kept.substr(first, last - first + 1);
}

bool UserNameInput::IsUserNameValid(const std::string& username) const {
    static const std::regex kAllowed("^[a-zA-Z0-9_\\s]+$");
    // The "+" also refuses an empty name, which is what cleaning leaves of input made only of
    // symbols.
    if (!std::regex_match(username, kAllowed)) return false;
    // The check for empty matters when no identifier is configured and this machine's cannot be
    // read: two empty strings would otherwise count as a match.
    if (username == kReservedUserName) return !makersDeviceId.empty() && deviceId == makersDeviceId;
    return true;
}

void UserNameInput::SubmitUserName() {
    if (buttonOK.touch) buttonOK.touch->enabled = false;
    // Dropping the focus also makes a second Enter do nothing until the field is tapped again.
    SetFocus(false);
    userName = RemoveNonAlphanumeric(text_);
    if (!IsUserNameValid(userName)) {
        OnBadUser();
        return;
    }
    game_.settings().SetUserName(userName);
    ShowStoredName();
    if (buttonOK.touch) buttonOK.touch->enabled = true;
}

void UserNameInput::OnBadUser() {
    Game_Settings& settings = game_.settings();
    game_.engine().log.Line("TARABEL515: InValid Username. Now is = " + settings.UserName());
    // The stored name is emptied first, so that what UserName() then gives in its place can be
    // stored. The log line above still shows the name from before.
    settings.SetUserName("");
    settings.SetUserName(settings.UserName());
    game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
    platform::Tweens& tweens = game_.engine().tweens;
    platform::Node& field = inputFieldUserName;
    const float x = restX_;
    // Ends a shake that is still running, so that two chains do not pull at the field. The moves
    // are measured from restX_, not from where the field is now, so it cannot drift.
    tweens.Kill(field);
    // Each move starts when the one before it ends: 0.05 + 3 x 0.1 + 0.05 = 0.4 s in all. The
    // rejected text stays visible until the last one is done.
    tweens.LocalMoveX(field, x + kShake, 0.05f).OnComplete([this, &tweens, &field, x] {
        tweens.LocalMoveX(field, x - kShake, 0.1f).OnComplete([this, &tweens, &field, x] {
            tweens.LocalMoveX(field, x + kShake, 0.1f).OnComplete([this, &tweens, &field, x] {
                tweens.LocalMoveX(field, x - kShake, 0.1f).OnComplete([this, &tweens, &field, x] {
                    tweens.LocalMoveX(field, x, 0.05f).OnComplete([this] {
                        ShowStoredName();
                        if (buttonOK.touch) buttonOK.touch->enabled = true;
                    });
                });
            });
        });
    });
}
