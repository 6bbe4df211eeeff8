#include "menus/panels/panel_nodes.h"

#include <algorithm>
#include <cstdint>

#include "menus/panels/panel_host.h"
#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/table_context.h"

using platform::Node;

namespace panels {

namespace {

constexpr float kPushScale = 1.15f;

// One character of UTF-8 text and whether a line may break before it.
struct Piece {
    std::string text;
    bool cjk = false;
    bool space = false;
};

uint32_t CodePoint(std::string_view s) {
    const auto b = [&](size_t i) { return uint32_t(uint8_t(s[i])); };
    if (s.size() >= 3 && (b(0) & 0xF0) == 0xE0) {
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    }
    if (s.size() >= 4 && (b(0) & 0xF8) == 0xF0) {
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
    return b(0);
}

// Han, kana, CJK punctuation and full-width forms: drawn about a line height wide, and a line
// may break between any two of them.
bool IsCjk(uint32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::vector<Piece> Pieces(std::string_view text) {
    std::vector<Piece> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = uint8_t(text[i]);
        const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        const std::string_view one = text.substr(i, n);
        out.push_back({std::string(one), IsCjk(CodePoint(one)), one == " "});
        i += n;
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Greedy: each line takes words (or single CJK characters) while it stays within the width.
std::string WrapLine(const PanelHost& host, const std::string& line, float height, float maxWidth,
                     bool bold) {
    // Words: runs of non-space, non-CJK pieces; each CJK piece a word of its own; spaces
    // separate.
    std::vector<std::string> words;
    std::vector<bool> spaceBefore;
    bool pendingSpace = false;
    for (const Piece& p : Pieces(line)) {
        if (p.space) {
            pendingSpace = true;
            continue;
        }
        const bool joins =
            !words.empty() && !pendingSpace && !p.cjk && !IsCjk(CodePoint(words.back()));
        if (joins) {
            words.back() += p.text;
        } else {
            words.push_back(p.text);
            spaceBefore.push_back(pendingSpace);
        }
        pendingSpace = false;
    }
    std::string out, current;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string candidate =
            current.empty() ? words[i] : current + (spaceBefore[i] ? " " : "") + words[i];
        if (current.empty() || TextWidth(host, candidate, height, bold) <= maxWidth) {
            current = candidate;
            continue;
        }
        out += current + "\n";
        current = words[i];
    }
    return out + current;
}

}  // namespace

Node& Picture(Node& parent, const std::string& name, const std::string& picture,
              platform::Vec3 size, platform::Vec3 position) {
    Node& node = parent.AddChild(name);
    node.localPosition = position;
    node.sprite = platform::Sprite{.picture = picture, .size = size};
    return node;
}

Node& Label(Node& parent, const std::string& name, platform::Vec3 position, float height,
            platform::Color color, bool bold) {
    Node& node = parent.AddChild(name);
    node.localPosition = position;
    node.text = platform::Text{.text = "", .height = height, .color = color, .bold = bold};
    return node;
}

Node& Button(TableContext& game, Node& parent, const std::string& name, const std::string& picture,
             platform::Vec3 size, platform::Vec3 position, std::function<void()> action) {
    Node& node = Picture(parent, name, picture, size, position);
    platform::TouchArea touch;
    touch.halfExtents = {size.x / 2, size.y / 2, 0};
    touch.onClick = [&game, &node, action = std::move(action)] {
        platform::Tweens& tweens = game.engine().tweens;
        if (tweens.IsTweening(node)) return;
        game.sound().PlayAudioWithDelay(Audio::ButtonPush, 0);
        const float rest = node.localScale.x;
        tweens.Scale(node, rest * kPushScale, 0.1f)
            .SetEase(platform::Ease::OutQuad)
            .SetLoops(2, platform::LoopType::Yoyo)
            .OnComplete(action);
    };
    node.touch = touch;
    return node;
}

Node& Blocker(Node& parent, float halfWidth, float halfHeight, float depth) {
    Node& node = parent.AddChild("Blocker");
    node.localPosition = {0, 0, depth};
    platform::TouchArea touch;
    touch.halfExtents = {halfWidth + 1, halfHeight + 1, 0};
    touch.enabled = false;
    node.touch = touch;
    return node;
}

float TextWidth(const PanelHost& host, std::string_view text, float height, bool bold) {
    if (host.measure) return host.measure(text, height, bold);
    float widest = 0, width = 0;
    for (const Piece& p : Pieces(text)) {
        if (p.text == "\n") {
            widest = std::max(widest, width);
            width = 0;
            continue;
        }
        width += height * (p.cjk ? 1.0f : bold ? 0.62f : 0.56f);
    }
    return std::max(widest, width);
}

void FitText(const PanelHost& host, Node& label, const std::string& text, float height,
             float maxWidth) {
    const bool bold = label.text->bold;
    const float width = TextWidth(host, text, height, bold);
    label.text->text = text;
    label.text->height = width > maxWidth ? height * maxWidth / width : height;
}

std::string Wrap(const PanelHost& host, const std::string& text, float height, float maxWidth,
                 bool bold) {
    std::string out;
    for (const std::string& line : SplitLines(text)) {
        if (!out.empty()) out += "\n";
        out += WrapLine(host, line, height, maxWidth, bold);
    }
    return out;
}

void WrapText(const PanelHost& host, Node& label, const std::string& text, float height,
              float maxWidth, int maxLines) {
    const bool bold = label.text->bold;
    std::string wrapped = Wrap(host, text, height, maxWidth, bold);
    // Shrinks in steps of a tenth until it fits in its lines.
    while (std::count(wrapped.begin(), wrapped.end(), '\n') + 1 > maxLines && height > 0.1f) {
        height *= 0.9f;
        wrapped = Wrap(host, text, height, maxWidth, bold);
    }
    label.text->text = wrapped;
    label.text->height = height;
}

}  // namespace panels
