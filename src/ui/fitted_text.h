#pragma once
// Text fitted to a box: measured as it will be drawn and shrunk until it fits, or, where the
// box has room for more than one line, wrapped at spaces (and between Chinese or Japanese
// characters) before it is shrunk. A word is never cut or left sticking out of its box.
#include <string>
#include <vector>

namespace platform {
class Desktop;
class Node;
}  // namespace platform

namespace ui {

// A box in world units and the line height the text would like to have.
struct TextBox {
    float width = 1;
    float height = 1;
    float lineHeight = 0.5f;  // the largest line height to use
    bool wrap = false;        // may break lines to fill the box's height
};

struct FittedText {
    std::string text;  // with the line breaks that wrapping added
    float lineHeight = 0;
    int lines = 1;
};

// The largest line height (at most box.lineHeight) at which the text fits the box. Line
// breaks already in the text are kept.
FittedText FitText(platform::Desktop& desktop, const std::string& text, const TextBox& box,
                   bool bold);

// Splits a text into lines no wider than `width` when drawn `lineHeight` a line. A single
// word wider than that keeps a line of its own.
std::vector<std::string> WrapLines(platform::Desktop& desktop, const std::string& text, float width,
                                   float lineHeight, bool bold);

// Sets the node's text (making its text component if needed) fitted to the box.
void SetFittedText(platform::Node& node, const std::string& text, const TextBox& box);

}  // namespace ui
