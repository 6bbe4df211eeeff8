/*
 * Edits, checks and stores the player's name. Keys and taps reach the handlers set up in the
 * constructor, and these change text_ and the focus and selection flags, which SetFieldText turns
 * into what the field shows. SubmitUserName cleans the text and either stores it or hands over to
 * OnBadUser, which shakes the field and puts another name in it. The flags must be set before
 * SetFieldText is called, since the caret and the colour are chosen from them.
 */
#include "menus/panels/user_name_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"
#include "table/table_context.h"

namespace {

constexpr size_t kLongestName = 20;  // what the field takes; the online name is short
constexpr float kShake = 0.37f;      // world units the field moves each way when it shakes
const platform::Color kSelected = platform::Color::FromHex(0xB8830F);  // a selected name

}  // namespace

// When the file cannot be opened, getline leaves the string empty, and an empty identifier never
// passes for the makers' machine in IsUserNameValid.
std::string MachineId(const std::string& path) {
    std::ifstream in(path);
    std::string id;
    std::getline(in, id);
    return id;
}

// restX_ is read from the field here, so the field must already stand in its place. The callbacks
// hold this object's address, so it must not move afterwards.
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
        if (!focused_) return false;
        switch (key) {
            case platform::GameKey::Enter:
                SubmitUserName();
                return true;
            case platform::GameKey::SelectAll:
                SelectAll();
                return true;
            case platform::GameKey::Paste:
                Paste();
                return true;
            default:
                return false;
        }
    });
    // Taken before ShowStoredName, because SetFieldText repaints the text with ink_.
    if (inputFieldUserName.text) ink_ = inputFieldUserName.text->color;
    ShowStoredName();
}

// A stored but empty name counts as none and brings up the suggestion.
void UserNameInput::ShowStoredName() {
    Game_Settings& settings = game_.settings();
    const bool stored = game_.engine().prefs.HasKey("UserName") &&
                        !game_.engine().prefs.GetString("UserName").empty();
    SetFieldText(stored ? settings.UserName() : settings.SuggestedUserName());
}

// text_ never holds the caret: with focus, "Ana" is drawn as "Ana|", and when selected as "Ana" in
// the highlight colour. Callers also pass text_ itself, just to redraw after a flag has changed.
void UserNameInput::SetFieldText(const std::string& text) {
    text_ = text;
    if (!inputFieldUserName.text) return;
    // A selected name stands in the highlight colour, without the caret.
    inputFieldUserName.text->text = focused_ && !selected_ ? text_ + "|" : text_;
    inputFieldUserName.text->color = selected_ ? kSelected : ink_;
}

void UserNameInput::SelectAll() {
    if (!focused_) return;
    selected_ = !text_.empty();
    SetFieldText(text_);
}

// Line breaks and tabs become spaces, which a name may hold, so "Ana", a tab and "Li" arrive as
// "Ana Li" without a refusal.
void UserNameInput::Paste() {
    std::string pasted = game_.engine().desktop().ClipboardText();
    std::replace_if(
        pasted.begin(), pasted.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; },
        ' ');
    OnTextInput(pasted);
}

// A character of several bytes, such as an accented letter, fails the size test. The cast is
// needed because isalnum is undefined for negative char values.
bool UserNameInput::Allowed(const std::string& c) {
    if (c.size() != 1) return false;
    const unsigned char ch = static_cast<unsigned char>(c[0]);
    return std::isalnum(ch) || ch == '_' || ch == ' ';
}

std::string UserNameInput::FieldText() const {
    return text_;
}

void UserNameInput::SetFocus(bool focused) {
    // The focus comes with the whole name selected, as a field of a form does.
    selected_ = focused && !focused_ && !text_.empty();
    focused_ = focused;
    if (!focused) selected_ = false;
    SetFieldText(text_);
}

void UserNameInput::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::string added;
    bool refused = false;
    // A selected name will be replaced, so it takes up no room. With 18 characters unselected the
    // room is 2, and typing "abc" adds "ab" and refuses the "c".
    const size_t room = kLongestName - (selected_ ? 0 : text_.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;  // one whole UTF-8 character
        while (i + n < utf8.size() && (uint8_t(utf8[i + n]) & 0xC0) == 0x80) ++n;
        const std::string c = utf8.substr(i, n);
        i += n;
        if (!Allowed(c) || added.size() >= room) {
            refused = true;
            // The rest is still looked at: "a-b" adds "ab", with a single refusal at the end.
            continue;
        }
        added += c;
    }
    // When nothing was accepted the field stays as it was, and a selected name is neither erased
    // nor deselected.
    if (!added.empty()) {
        // Typing over a selected name replaces it.
        const std::string text = (selected_ ? "" : text_) + added;
        selected_ = false;
        SetFieldText(text);
    }
    if (refused) Refuse();
}

void UserNameInput::Refuse() {
    game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
    Shake(kShake / 3, {});
}

// A selected name goes as a whole; otherwise the last character goes. The test for empty text must
// come before size() - 1, which would wrap round at zero.
void UserNameInput::OnBackspace() {
    if (!focused_) return;
    if (selected_) {
        selected_ = false;
        SetFieldText("");
        return;
    }
    if (text_.empty()) return;
    size_t cut = text_.size() - 1;
    while (cut > 0 && (uint8_t(text_[cut]) & 0xC0) == 0x80) --cut;  // a whole UTF-8 character
    SetFieldText(text_.substr(0, cut));
}

// Strips first and trims afterwards, since stripping can lay bare a space at the end: "Ana !"
// becomes "Ana " and then "Ana". Text of nothing but spaces gives an empty string.
std::string UserNameInput::RemoveNonAlphanumeric(const std::string& input) {
    static const std::regex kOthers("[^a-zA-Z0-9\\s_]+");
    const std::string kept = std::regex_replace(input, kOthers, "");
    const size_t first = kept.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos) return "";
    const size_t last = kept.find_last_not_of(" \t\n\r\f\v");
    return kept.substr(first, last - first + 1);
}

// The pattern asks for at least one character, so an empty name is invalid. The reserved name also
// needs a configured makers' identifier; otherwise two empty identifiers would match.
bool UserNameInput::IsUserNameValid(const std::string& username) const {
    static const std::regex kAllowed("^[a-zA-Z0-9_\\s]+$");
    if (!std::regex_match(username, kAllowed)) return false;
    if (username == kReservedUserName) return !makersDeviceId.empty() && deviceId == makersDeviceId;
    return true;
}

// OK is disabled first and enabled again on both ways out: at once after storing, or when the
// shake ends for an invalid name. userName keeps the cleaned text even when it is rejected.
void UserNameInput::SubmitUserName() {
    if (buttonOK.touch) buttonOK.touch->enabled = false;
    SetFocus(false);
    userName = RemoveNonAlphanumeric(text_);
    if (!IsUserNameValid(userName)) {
        OnBadUser();
        return;
    }
    game_.settings().SetUserName(userName);
    // Reads the name back, so the field shows the cleaned form and not what was typed.
    ShowStoredName();
    if (buttonOK.touch) buttonOK.touch->enabled = true;
}

void UserNameInput::OnBadUser() {
    Game_Settings& settings = game_.settings();
    game_.engine().log.Line("TARABEL515: InValid Username. Now is = " + settings.UserName());
    // The old name must be cleared first; the next line then stores what UserName() answers
    // without it, instead of writing the rejected player's old name again.
    settings.SetUserName("");
    settings.SetUserName(settings.UserName());
    game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
    // The rejected text stays in view during the shake and is replaced only when the field is back
    // at rest.
    Shake(kShake, [this] {
        ShowStoredName();
        if (buttonOK.touch) buttonOK.touch->enabled = true;
    });
}

// Sideways and back twice around the field's rest, then `then`.
void UserNameInput::Shake(float d, std::function<void()> then) {
    platform::Tweens& tweens = game_.engine().tweens;
    platform::Node& field = inputFieldUserName;
    const float x = restX_;
    // A shake may begin during another one; stopping that and returning to restX_ keeps the field
    // from drifting off its place.
    tweens.Kill(field);
    field.localPosition.x = x;
    // Five legs of 0.05, 0.1, 0.1, 0.1 and 0.05 s make 0.4 s, each started by the end of the one
    // before. The numbers and the callback are captured by value because the legs run after this
    // call has returned.
    tweens.LocalMoveX(field, x + d, 0.05f).OnComplete([&tweens, &field, x, d, then] {
        tweens.LocalMoveX(field, x - d, 0.1f).OnComplete([&tweens, &field, x, d, then] {
            tweens.LocalMoveX(field, x + d, 0.1f).OnComplete([&tweens, &field, x, d, then] {
                tweens.LocalMoveX(field, x - d, 0.1f).OnComplete([&tweens, &field, x, then] {
                    tweens.LocalMoveX(field, x, 0.05f).OnComplete([then] {
                        if (then) then();
                    });
                });
            });
        });
    });
}
