#pragma once
// The user-name field of the settings panel and its OK button. A name is made of the letters
// A-Z and a-z (no accents: the other player's device must draw it), digits, "_" and spaces;
// a character outside that rule is refused as it is typed, with a shake and a sound. A tap or
// Ctrl+A selects the whole name, so what is typed next replaces it; Ctrl+V pastes. What is
// submitted is cleaned (trimmed) and checked before it is stored; an invalid name shakes the
// field and is replaced by a newly made default name. The reserved name is valid only on the
// makers' own machine. With no name stored the field suggests one made once a run, so it
// stays the same when the language changes.
#include <functional>
#include <string>

#include "platform/math.h"

namespace platform {
class Node;
}
class TableContext;

// The name the online layer keeps for the makers' own games.
inline constexpr const char* kReservedUserName = "MaDrqMhculrf294";

// This machine's identifier: the first line of /etc/machine-id (empty when it cannot be read).
std::string MachineId(const std::string& path = "/etc/machine-id");

class UserNameInput {
  public:
    // `makersDeviceId`: the configured identifier of the makers' machine; `deviceId`: this one's.
    UserNameInput(TableContext& game, platform::Node& inputFieldUserName, platform::Node& buttonOK,
                  std::string makersDeviceId, std::string deviceId);

    platform::Node& inputFieldUserName;  // its text is the field's text
    platform::Node& buttonOK;
    std::string userName;
    const std::string makersDeviceId;
    const std::string deviceId;

    // What the keyboard sends while the field has the focus (a tap on it gives the focus);
    // the engine's keys bring it there.
    void OnTextInput(const std::string& utf8);
    void OnBackspace();
    void SelectAll();
    void Paste();
    bool HasFocus() const { return focused_; }
    bool Selected() const { return selected_; }
    // True for a character a name may hold (one UTF-8 character).
    static bool Allowed(const std::string& character);
    void SetFocus(bool focused);
    // The field's text without the caret.
    std::string FieldText() const;

    void SubmitUserName();
    static std::string RemoveNonAlphanumeric(const std::string& input);
    bool IsUserNameValid(const std::string& username) const;
    void OnBadUser();
    // Shows the stored name in the field.
    void ShowStoredName();

  private:
    void SetFieldText(const std::string& text);
    // A typed character the rule refuses: a short shake and a sound, nothing added.
    void Refuse();
    void Shake(float distance, std::function<void()> then);
    TableContext& game_;
    const float restX_;  // where the field stands when it is not shaking
    std::string text_;
    bool focused_ = false;
    bool selected_ = false;  // the whole name is selected: typing replaces it
    platform::Color ink_;
};
