#pragma once
// What both front ends' desktops do the same way: text measured with the fonts the window
// draws with, and pictures written as PNG files by the picture loader's own rasteriser.
// Every request is still recorded, as RecordingDesktop does.
#include <memory>

#include "platform/desktop.h"

namespace platform {

class TextMeasure;

class FontDesktop : public RecordingDesktop {
  public:
    FontDesktop();
    ~FontDesktop() override;
    float TextWidth(std::string_view utf8, float lineHeight, bool bold) override;
    bool SavePictureAsPng(const std::string& pictureFile, const std::string& pngPath,
                          int height) override;

  private:
    std::unique_ptr<TextMeasure> measure_;  // made at the first measure: fonts load slowly
};

}  // namespace platform
