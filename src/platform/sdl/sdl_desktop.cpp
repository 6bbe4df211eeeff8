/*
 * Passes cursor, full-screen, address and clipboard requests on to SDL after handing them to the
 * base desktop. A refused full-screen, address or clipboard request is logged when a log is bound,
 * and only OpenURL also tells its caller. The two system cursors are made on first use and owned
 * here until destruction.
 */
#include "platform/sdl/sdl_desktop.h"

#include <SDL.h>

#include "platform/log.h"

namespace platform {

SdlDesktop::SdlDesktop() = default;

SdlDesktop::~SdlDesktop() {
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
}

void SdlDesktop::SetCursor(Cursor c) {
    // Testing the two pointers lets the first request through even when it equals the starting
    // cursor, since no system cursor has been made yet. Once one exists, a repeat returns here.
    if (c == cursor && (hand_ || arrow_)) return;
    FontDesktop::SetCursor(c);
    SDL_Cursor*& shape = c == Cursor::Hand ? hand_ : arrow_;
    if (!shape) {
        shape = SDL_CreateSystemCursor(c == Cursor::Hand ? SDL_SYSTEM_CURSOR_HAND
                                                         : SDL_SYSTEM_CURSOR_ARROW);
    }
    if (shape) SDL_SetCursor(shape);
}

void SdlDesktop::SetFullScreen(bool on) {
    RecordingDesktop::SetFullScreen(on);
    if (!window_) return;
    // The desktop's own mode: no change of display mode, and the resize that follows fits the
    // table between bars as any resized window does.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0 && log_) {
        log_->Line(std::string("TARABEL515: Cannot change full screen: ") + SDL_GetError());
    }
}

bool SdlDesktop::OpenURL(const std::string& url) {
    FontDesktop::OpenURL(url);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    if (log_) log_->Line("TARABEL515: Cannot open " + url + ": " + SDL_GetError());
    return false;
}

void SdlDesktop::SetClipboardText(const std::string& text) {
    FontDesktop::SetClipboardText(text);
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        if (log_)
            log_->Line(std::string("TARABEL515: Cannot set the clipboard: ") + SDL_GetError());
    }
}

}  // namespace platform
