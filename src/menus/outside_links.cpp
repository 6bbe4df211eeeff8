/*
 * Builds the mail, video and share strings from its arguments alone, keeping no state between
 * calls. Subject and body pass through EscapeForAddress on their way into a mail address, while
 * the recipient goes in unchanged. OpenOrCopy is the one step with an outside effect: it tries the
 * desktop first and falls back to the clipboard.
 */
#include "menus/outside_links.h"

#include <cctype>
#include <cstdio>

#include "platform/desktop.h"
#include "settings/game_config.h"

namespace links {

std::string EscapeForAddress(const std::string& text) {
    std::string formEscaped;
    // Bytes are taken as unsigned because isalnum is undefined for negative values, and a
    // sign-extended byte would print more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            formEscaped += char(c);
        } else if (c == ' ') {
            formEscaped += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            formEscaped += hex;
        }
    }
    // A typed plus is already %2B by now, so a plus found here stands for a space: "a+b c" goes
    // through "a%2Bb+c" to "a%2Bb%20c".
    std::string out;
    for (char c : formEscaped) {
        if (c == '+') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

std::string MailAddress(const std::string& to, const std::string& subject,
                        const std::string& body) {
    return "mailto:" + to + "?subject=" + EscapeForAddress(subject) +
           "&body=" + EscapeForAddress(body);
}

std::string MailSubject(const std::string& subjectWord, const std::string& platformLabel) {
    return subjectWord + " (" + platformLabel + ")";
}

std::string HelpVideoAddress(const GameConfig& config, DeckStyle style,
                             const std::string& language) {
    if (style == DeckStyle::LegacyDeck) return config.helpChannel;
    return language == "es" ? config.helpVideoEs : config.helpVideoEn;
}

std::string ShareText(const std::string& language, const std::string& downloadAddress) {
    const char* greeting =
        language == "es"
            ? "Hola, Encontre el juego del Tarabel que si esta hecho por con talento 100% "
              "Mexicano\nDescargalo aqui:\n"
            : "Hi, I found the Tarabel game that is made with 100% Mexican talent\nDownload it "
              "here:\n";
    return greeting + downloadAddress;
}

bool OpenOrCopy(platform::Desktop& desktop, const std::string& address, const std::string& copy) {
    if (desktop.OpenURL(address)) return true;
    desktop.SetClipboardText(copy);
    return false;
}

}  // namespace links
