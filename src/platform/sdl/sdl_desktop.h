#pragma once
// The window's desktop: a FontDesktop with the system's hand and arrow
// cursors, addresses opened with SDL_OpenURL, text put on the system clipboard. Requests are
// also recorded, as the headless desktop records them. Must go before the window: SDL frees
// its cursors when the video subsystem stops.
#include <memory>

#include "platform/sdl/font_desktop.h"

struct SDL_Cursor;
struct SDL_Window;

namespace platform {

class Log;
class SdlDesktop : public FontDesktop {
  public:
    SdlDesktop();
    ~SdlDesktop() override;
    void SetCursor(Cursor cursor) override;
    bool OpenURL(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    void SetFullScreen(bool on) override;
    // Where refusals are logged (the engine's log, made after the desktop).
    void Bind(Log& log) { log_ = &log; }
    // The window that goes full screen.
    void BindWindow(SDL_Window* window) { window_ = window; }

  private:
    Log* log_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
};

}  // namespace platform
