#pragma once
// The window's desktop: text measured with the drawing fonts, the system's hand and arrow
// cursors, addresses opened with SDL_OpenURL, text put on the system clipboard. Requests are
// also recorded, as the headless desktop records them. Must go before the window: SDL frees
// its cursors when the video subsystem stops.
#include <memory>

#include "platform/desktop.h"

struct SDL_Cursor;

namespace platform {

class Log;
class TextMeasure;

class SdlDesktop : public RecordingDesktop {
  public:
    SdlDesktop();
    ~SdlDesktop() override;
    float TextWidth(std::string_view utf8, float lineHeight, bool bold) override;
    void SetCursor(Cursor cursor) override;
    bool OpenURL(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    // Where refusals are logged (the engine's log, made after the desktop).
    void Bind(Log& log) { log_ = &log; }

  private:
    Log* log_ = nullptr;
    std::unique_ptr<TextMeasure> measure_;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
};

}  // namespace platform
