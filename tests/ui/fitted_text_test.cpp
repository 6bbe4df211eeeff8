// Words fitted to their boxes: measured with the drawing fonts, shrunk or wrapped, never
// wider or taller than the box.
#include "ui/fitted_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

class FittedTextTest : public uitest::UiTest {
  public:
    float Width(const std::string& text, float h, bool bold = true) {
        return desktop.TextWidth(text, h, bold);
    }
    // The fitted text drawn at its height stays inside the box.
    void ExpectInside(const ui::FittedText& f, const ui::TextBox& box, bool bold) {
        EXPECT_LE(Width(f.text, f.lineHeight, bold), box.width * 1.0001f) << f.text;
        EXPECT_LE(f.lineHeight * float(f.lines), box.height * 1.0001f) << f.text;
        EXPECT_GT(f.lineHeight, 0) << f.text;
    }
};

TEST_F(FittedTextTest, MeasuresWithTheRealFonts) {
    // A proportional font: a row of W is far wider than a row of i; the CJK font is measured too.
    EXPECT_GT(Width("WWWWWWWW", 1), 2 * Width("iiiiiiii", 1));
    EXPECT_GT(Width("設定", 1), 1.5f);
    EXPECT_FLOAT_EQ(Width("Jugar", 2), 2 * Width("Jugar", 1));
}

TEST_F(FittedTextTest, AShortWordKeepsItsHeightAndALongOneShrinksToTheWidth) {
    const ui::TextBox box{3, 0.8f, 0.5f};
    const ui::FittedText shortWord = ui::FitText(desktop, "OK", box, true);
    EXPECT_FLOAT_EQ(shortWord.lineHeight, 0.5f);
    EXPECT_EQ(shortWord.text, "OK");
    const std::string longWord = "Benachrichtigungseinstellungen";
    const ui::FittedText shrunk = ui::FitText(desktop, longWord, box, true);
    EXPECT_LT(shrunk.lineHeight, 0.5f);
    EXPECT_EQ(shrunk.text, longWord);  // nothing cut off
    EXPECT_NEAR(Width(shrunk.text, shrunk.lineHeight), 3, 0.01f);
}

TEST_F(FittedTextTest, WrapsWhereTheBoxHasRoomAndKeepsEveryWord) {
    struct Case {
        std::string text;
        ui::TextBox box;
    };
    const Case cases[] = {
        {"Si te gusta el juego, regálanos cinco estrellas en la tienda; nos ayuda mucho a seguir.",
         {8, 2.1f, 0.46f, true}},
        {"Если вам нравится игра, поставьте ей пять звёзд в магазине.", {8, 2.1f, 0.46f, true}},
        {"如果你喜欢这个游戏，请在商店给我们五颗星，这对我们帮助很大。", {5, 2.1f, 0.46f, true}},
        {"ゲームを気に入ったら、ストアで星五つをつけてください。", {4, 2.1f, 0.46f, true}},
        {"First line\nSecond line", {8, 2.1f, 0.46f, true}},
    };
    for (const Case& c : cases) {
        const ui::FittedText f = ui::FitText(desktop, c.text, c.box, false);
        ExpectInside(f, c.box, false);
        std::string joined = f.text, original = c.text;
        std::erase_if(joined, [](char ch) { return ch == '\n' || ch == ' '; });
        std::erase_if(original, [](char ch) { return ch == '\n' || ch == ' '; });
        EXPECT_EQ(joined, original) << "a word was lost or cut";
    }
    // The given line break stays a line break.
    EXPECT_GE(ui::FitText(desktop, "First line\nSecond line", cases[4].box, false).lines, 2);
    // The long Spanish message needs more than one line at a readable height.
    EXPECT_GE(ui::FitText(desktop, cases[0].text, cases[0].box, false).lines, 2);
}

// Chinese and Japanese break by the usual rules: no small kana or closing mark starts a
// line, and the lines are balanced rather than one character left alone on the last.
TEST_F(FittedTextTest, CjkLinesAreBalancedAndNoMarkStartsOne) {
    const ui::TextBox box{2.6f, 0.72f, 0.34f, true};  // a chat phrase button
    for (const char* text :
         {"チャットはやめておきます", "ちょっと考え中…", "我不想聊天了，谢谢。"}) {
        const ui::FittedText f = ui::FitText(desktop, text, box, true);
        ExpectInside(f, box, true);
        const std::vector<std::string> lines =
            ui::WrapLines(desktop, text, box.width, f.lineHeight, true);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            EXPECT_GT(line.size(), 3u) << text << ": a line of one character";
            for (const char* mark : {"ょ", "っ", "ゃ", "、", "。", "…", "ー"}) {
                EXPECT_NE(line.rfind(mark, 0), 0u) << text << ": a line starts with " << mark;
            }
        }
        if (lines.size() == 2) {
            const float a = Width(lines[0], f.lineHeight), b = Width(lines[1], f.lineHeight);
            EXPECT_LT(std::abs(a - b), 0.5f * std::max(a, b)) << text << ": unbalanced";
        }
    }
}

// A katakana word is kept whole, as a spaced word is: the notice that the computer plays on
// breaks after the first sentence, not inside "computer".
TEST_F(FittedTextTest, AKatakanaWordIsNotBrokenAcrossLines) {
    const std::string text = "対戦相手が退出しました。コンピューターが代わりに続けます";
    for (float width : {3.0f, 4.0f, 5.0f}) {
        const std::vector<std::string> lines = ui::WrapLines(desktop, text, width, 0.3f, true);
        ASSERT_GE(lines.size(), 2u) << width;
        for (const std::string& line : lines) {
            const bool whole = line.find("コンピューター") != std::string::npos;
            const bool part =
                line.find("コン") != std::string::npos || line.find("ター") != std::string::npos;
            EXPECT_TRUE(whole || !part) << width << ": " << line;
        }
    }
}

TEST_F(FittedTextTest, ATinyBoxShrinksTheTextRatherThanLetItOut) {
    const ui::TextBox box{1, 0.3f, 0.5f, true};
    const ui::FittedText f =
        ui::FitText(desktop, "Una frase bastante larga para una caja pequeña", box, true);
    ExpectInside(f, box, true);
}

}  // namespace
