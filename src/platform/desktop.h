#pragma once
// What the game asks of the desktop it runs on, beyond drawing and sound: measuring text as
// it will be drawn, the mouse cursor's shape, opening an address in the system browser or
// mail application, the clipboard, the temporary folder and whether any network is there.
// The window front end does these for real; the headless one measures with the same fonts and
// records the rest, so tests can read what was asked.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Cursor { Arrow, Hand };

class Desktop {
  public:
    virtual ~Desktop() = default;
    // Width of the widest line of the text (lines split at '\n') drawn `lineHeight` a line,
    // in the units of lineHeight.
    virtual float TextWidth(std::string_view utf8, float lineHeight, bool bold) = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // Opens a web or mailto: address outside the game. False when the system refused it.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The folder for files made to hand to another program (the share picture).
    virtual std::string TempFolder() = 0;
    // True when the machine has a usable network interface (up, not loopback, addressed).
    virtual bool HasNetwork() = 0;
    // Draws a picture file (SVG or PNG) `height` pixels tall and writes it as a PNG. False
    // when it cannot be read or written.
    virtual bool SavePictureAsPng(const std::string& pictureFile, const std::string& pngPath,
                                  int height) = 0;
    // Full screen at the display's own size (the table keeps its aspect between bars), or back
    // to the window.
    virtual void SetFullScreen(bool on) = 0;
};

// Records every request. Text is measured by a rough rule (0.55 of the line height a
// character) and pictures are not written, since this layer has neither fonts nor a
// rasteriser; the front ends' desktops do both for real.
class RecordingDesktop : public Desktop {
  public:
    float TextWidth(std::string_view utf8, float lineHeight, bool bold) override;
    void SetCursor(Cursor c) override { cursor = c; }
    bool OpenURL(const std::string& url) override;
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    std::string TempFolder() override;
    bool HasNetwork() override;
    bool SavePictureAsPng(const std::string& pictureFile, const std::string& pngPath,
                          int height) override;

    Cursor cursor = Cursor::Arrow;
    std::vector<std::string> openedURLs;
    std::string clipboard;
    bool fullScreen = false;
    std::vector<std::string> savedPictures;  // the PNG paths asked for
    // Set by tests: the folder handed out (empty: the system's) and the network's presence
    // (unset: the machine's own answer).
    std::string tempFolder;
    std::optional<bool> network;
};

// The desktop the game was built for: "Linux", "Windows" or "macOS".
const char* PlatformLabel();

// True when an interface is up and running, is not the loopback one, and has an address.
bool HasUsableNetworkInterface();

}  // namespace platform
