#pragma once
// The headless desktop: text measured with the fonts the window draws with (so a test can
// check that a word fits its button), every other request recorded for tests to read.
#include <memory>

#include "platform/desktop.h"

namespace platform {

class TextMeasure;

class HeadlessDesktop : public RecordingDesktop {
  public:
    HeadlessDesktop();
    ~HeadlessDesktop() override;
    float TextWidth(std::string_view utf8, float lineHeight, bool bold) override;

  private:
    std::unique_ptr<TextMeasure> measure_;  // made at the first measure: fonts load slowly
};

}  // namespace platform
