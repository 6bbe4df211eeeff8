#pragma once
// The addresses the menus open outside the game, built from the game config and the chosen
// language and deck: the help video, the support e-mail, the share text.
#include <string>

#include "settings/settings_vocabulary.h"

struct GameConfig;
namespace platform {
class Desktop;
}

namespace links {

// Escaped for a web address the way form fields are (unreserved characters kept, a space as
// "+", the rest as %XX), then every "+" replaced by "%20": mail applications show a "+" as
// it stands.
std::string EscapeForAddress(const std::string& text);

// mailto:ADDRESS?subject=...&body=... with both escaped as above.
std::string MailAddress(const std::string& to, const std::string& subject, const std::string& body);

// The support e-mail's subject: the word, then the desktop in brackets ("... (Linux)").
std::string MailSubject(const std::string& subjectWord, const std::string& platformLabel);

// Spanish and English decks: the Spanish video for "es", the English one for every other
// language; the legacy deck: the help channel.
std::string HelpVideoAddress(const GameConfig& config, DeckStyle style,
                             const std::string& language);

// What a share hands on: the greeting of the language ("es" or any other) and the download
// address after it.
std::string ShareText(const std::string& language, const std::string& downloadAddress);

// Opens the address outside the game; when no browser or mail program takes it, puts `copy`
// (the address as a person would type it) on the clipboard instead. True when it opened.
bool OpenOrCopy(platform::Desktop& desktop, const std::string& address, const std::string& copy);

// The share picture's file name in the temporary folder.
inline constexpr const char* kSharePictureName = "shared img.png";

}  // namespace links
