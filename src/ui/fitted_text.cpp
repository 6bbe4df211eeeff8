#include "ui/fitted_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/desktop.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace ui {
namespace {

// Lines may shrink down to this share of the wished height before a box counts as too small;
// below it the text is shrunk to fit on whatever lines it has.
constexpr float kSmallestShare = 0.3f;
constexpr float kShrinkStep = 0.93f;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// Chinese and Japanese may break between any two characters (from the lead byte's range:
// U+2E80 and above, three- and four-byte sequences beginning E2 BA or later).
bool BreaksAnywhere(const std::string& piece) {
    if (piece.size() < 3) return false;
    const auto b0 = static_cast<unsigned char>(piece[0]);
    const auto b1 = static_cast<unsigned char>(piece[1]);
    return b0 >= 0xE3 || (b0 == 0xE2 && b1 >= 0xBA);
}

// Chinese and Japanese marks that may not begin a line: closing punctuation, the small kana
// and the prolonged-sound mark.
bool NoLineStart(const std::string& ch) {
    static const char* const kMarks[] = {
        "\u3002", "\u3001", "\uFF01", "\uFF1F", "\uFF0C", "\uFF09", "\u300D", "\u300F",
        "\u3011", "\u3009", "\u300B", "\u30FB", "\u2026", "\u30FC", "\uFF1A", "\uFF1B",
        "\u3041", "\u3043", "\u3045", "\u3047", "\u3049", "\u3063", "\u3083", "\u3085",
        "\u3087", "\u308E", "\u30A1", "\u30A3", "\u30A5", "\u30A7", "\u30A9", "\u30C3",
        "\u30E3", "\u30E5", "\u30E7", "\u30EE", "\u30F5", "\u30F6"};
    for (const char* m : kMarks) {
        if (ch == m) return true;
    }
    return false;
}

// The katakana block, the prolonged-sound mark among them: U+30A1 to U+30FF.
bool IsKatakana(const std::string& ch) {
    if (ch.size() != 3 || static_cast<unsigned char>(ch[0]) != 0xE3) return false;
    const auto b1 = static_cast<unsigned char>(ch[1]);
    const auto b2 = static_cast<unsigned char>(ch[2]);
    return (b1 == 0x82 && b2 >= 0xA1) || b1 == 0x83;
}

bool EndsInKatakana(const std::string& word) {
    return word.size() >= 3 && IsKatakana(word.substr(word.size() - 3));
}

// One paragraph as pieces that may start a new line: words with the space before them, or
// single CJK characters.
std::vector<std::string> Pieces(const std::string& line) {
    std::vector<std::string> pieces;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) pieces.push_back(word);
        word.clear();
    };
    size_t i = 0;
    while (i < line.size()) {
        const auto b = static_cast<unsigned char>(line[i]);
        const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        const std::string ch = line.substr(i, n);
        i += n;
        if (ch == " ") {
            flush();
            word.assign(1, ' ');
        } else if (BreaksAnywhere(ch)) {
            // A closing mark or a small kana never starts a line: it stays with the
            // character before it. A katakana word (a borrowed one, as "computer") is
            // kept whole, as a word of spaced writing is.
            if ((NoLineStart(ch) || (IsKatakana(ch) && EndsInKatakana(word))) && !word.empty()) {
                word += ch;
                continue;
            }
            flush();
            word = ch;
        } else {
            if (word.size() >= 3 && BreaksAnywhere(word.substr(word.size() - 3))) flush();
            word += ch;
        }
    }
    flush();
    return pieces;
}

std::string TrimLeadingSpace(std::string s) {
    return !s.empty() && s[0] == ' ' ? s.substr(1) : s;
}

}  // namespace

namespace {

std::vector<std::string> WrapPieces(platform::Desktop& desktop,
                                    const std::vector<std::string>& pieces, float width,
                                    float lineHeight, bool bold) {
    std::vector<std::string> out;
    std::string line;
    for (const std::string& piece : pieces) {
        const std::string longer = line.empty() ? TrimLeadingSpace(piece) : line + piece;
        if (!line.empty() && desktop.TextWidth(longer, lineHeight, bold) > width) {
            out.push_back(line);
            line = TrimLeadingSpace(piece);
        } else {
            line = longer;
        }
    }
    out.push_back(line);
    return out;
}

}  // namespace

std::vector<std::string> WrapLines(platform::Desktop& desktop, const std::string& text, float width,
                                   float lineHeight, bool bold) {
    std::vector<std::string> out;
    for (const std::string& paragraph : SplitLines(text)) {
        const std::vector<std::string> pieces = Pieces(paragraph);
        std::vector<std::string> lines = WrapPieces(desktop, pieces, width, lineHeight, bold);
        // Chinese and Japanese lines are balanced: the narrowest width that needs no more
        // lines, so the last line is not left with a character or two.
        const bool cjk = std::any_of(pieces.begin(), pieces.end(),
                                     [](const std::string& p) { return BreaksAnywhere(p); });
        for (float w = width * 0.95f; cjk && lines.size() > 1 && w > width * 0.3f; w *= 0.95f) {
            std::vector<std::string> narrower = WrapPieces(desktop, pieces, w, lineHeight, bold);
            if (narrower.size() > lines.size()) break;
            lines = std::move(narrower);
        }
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

FittedText FitText(platform::Desktop& desktop, const std::string& text, const TextBox& box,
                   bool bold) {
    const std::vector<std::string> given = SplitLines(text);
    const float most = std::max(0.01f, box.lineHeight);
    auto widest = [&](const std::vector<std::string>& lines, float h) {
        float w = 0;
        for (const std::string& l : lines) w = std::max(w, desktop.TextWidth(l, h, bold));
        return w;
    };
    if (box.wrap) {
        for (float h = most; h >= most * kSmallestShare; h *= kShrinkStep) {
            std::vector<std::string> lines = WrapLines(desktop, text, box.width, h, bold);
            if (float(lines.size()) * h <= box.height && widest(lines, h) <= box.width) {
                return {JoinLines(lines), h, int(lines.size())};
            }
        }
    }
    // One size for the lines as they are: as tall as the box allows, as narrow as it needs.
    std::vector<std::string> lines = given;
    if (box.wrap) lines = WrapLines(desktop, text, box.width, most * kSmallestShare, bold);
    float h = std::min(most, box.height / float(lines.size()));
    const float w = widest(lines, h);
    if (w > box.width && w > 0) h *= box.width / w;
    return {JoinLines(lines), h, int(lines.size())};
}

void SetFittedText(platform::Node& node, const std::string& text, const TextBox& box) {
    if (!node.text) node.text = platform::Text{};
    const FittedText fitted = FitText(node.engine().desktop(), text, box, node.text->bold);
    node.text->text = fitted.text;
    node.text->height = fitted.lineHeight;
}

}  // namespace ui
