/*
 * Builds a two-page panel once, hidden, and plays its entrance and exit with tweens. ShowPanel
 * looks up the words, counters and table colour afresh before the pages appear, so nothing shown
 * is older than the last opening. The flag showing_ spans the time from the start of the entrance
 * to the end of the exit, and the blocker is on while the pages move. The menu's own buttons are
 * sent away and called back through two optional callbacks.
 */
#include "menus/panels/about_panel.h"

#include <fmt/format.h>

#include <cmath>

#include "menus/panels/panel_nodes.h"
#include "platform/engine.h"
#include "settings/game_config.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/versions.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Node;

namespace {

// The page picture is 600 x 820.
constexpr platform::Vec3 kPageSize{4.2f, 5.74f, 0};
constexpr float kPageY = -0.35f;
constexpr float kSpreadX = 2.3f;
constexpr float kTilt = 7;
constexpr float kTextWidth = 3.5f;
constexpr float kTitleHeight = 0.36f;
constexpr float kTextHeight = 0.27f;
// Where the texts stand on a page, top to bottom: a title and two paragraphs.
constexpr float kTextY[] = {1.75f, 0.95f, -0.05f};
constexpr int kParagraphLines = 3;

// The order matters: index / 3 picks the page and index % 3 the row in kTextY, with row 0 the
// title. The constructor and Relabel both count on these six entries.
const char* const kTextKeys[] = {"_ABOUT_TXT1_1_", "_ABOUT_TXT1_2_", "_ABOUT_TXT1_3_",
                                 "_ABOUT_TXT2_1_", "_ABOUT_TXT2_2_", "_ABOUT_TXT2_3_"};

// The baize colours, darkened a little so the cream text reads on them.
platform::Color PageColour(TableColor colour) {
    switch (colour) {
        case TableColor::Blue:
            return platform::Color::FromHex(0x1D4E7A);
        case TableColor::Red:
            return platform::Color::FromHex(0x7A1F2A);
        default:
            return platform::Color::FromHex(0x1F6B3A);
    }
}

}  // namespace

std::string RecordText(TableContext& game) {
    Game_Settings& s = game.settings();
    Language_Manager& words = game.languageManager();
    const int64_t wins = s.WinCount(), losses = s.LoseCount(), ties = s.DrawCount();
    const int64_t games = wins + losses + ties;
    // Ties count as games, so one win, one loss and two ties give 25%. lround takes halves away
    // from zero: 1 win in 8 games is 12.5 and shows as 13%. The test keeps the division from
    // meeting zero games.
    const std::string rate =
        games > 0 ? fmt::format("{}%", std::lround(100.0 * double(wins) / double(games))) : "-";
    return fmt::format("{}: {}\n{}: {}\n{}: {}\n{}: {}", words.GetWord("_RECORD_WINS_"), wins,
                       words.GetWord("_RECORD_LOSSES_"), losses, words.GetWord("_RECORD_TIES_"),
                       ties, words.GetWord("_RECORD_WIN_RATE_"), rate);
}

std::string LevelRecordText(TableContext& game) {
    Game_Settings& s = game.settings();
    Language_Manager& words = game.languageManager();
    std::string text;
    for (ComputerLevel level : {ComputerLevel::Easy, ComputerLevel::Expert}) {
        using R = Game_Settings::Result;
        // The break goes before each level but the first, so the text has no empty last line and
        // fills just the two lines Relabel allows it.
        if (!text.empty()) text += "\n";
        text += fmt::format(
            "{}: {} {}, {} {}, {} {}",
            words.GetWord(level == ComputerLevel::Easy ? "_LEVEL_EASY_" : "_LEVEL_EXPERT_"),
            words.GetWord("_RECORD_WINS_"), s.LevelCount(level, R::Win),
            words.GetWord("_RECORD_LOSSES_"), s.LevelCount(level, R::Loss),
            words.GetWord("_RECORD_TIES_"), s.LevelCount(level, R::Tie));
    }
    return text;
}

// A smaller z lies in front: the blocker is behind the pages, and page2 stands 0.2 nearer than
// page1, so the two have a fixed order while they fall stacked at x = 0. Labels are children of a
// page and move and tilt with it.
AboutPanel::AboutPanel(TableContext& game, Node& parent)
    : root(parent.AddChild("AboutPanel")),
      blocker(game, root, panels::kPanelDepth + 1),
      page1(panels::Picture(root, "Page1", "Menus/AboutPage", kPageSize,
                            {-kSpreadX, kPageY, panels::kPanelDepth})),
      page2(panels::Picture(root, "Page2", "Menus/AboutPage", kPageSize,
                            {kSpreadX, kPageY, panels::kPanelDepth - 0.2f})),
      closeButton(game, root, "buttonExitAbout",
                  panels::Look("Menus/ButtonClose", {1.1f, 1.1f, 0})),
      versionLabel(panels::Label(page2, "VersionLabel", {0, -1.75f, -0.01f}, panels::kGold, true)),
      buildLabel(panels::Label(page2, "BuildLabel", {0, -2.2f, -0.01f})),
      recordTitle(panels::Label(page1, "RecordTitle", {0, -0.9f, -0.01f}, panels::kGold, true)),
      record(panels::Label(page1, "Record", {0, -1.85f, -0.01f})),
      levelRecord(panels::Label(page2, "LevelRecord", {0, -1.05f, -0.01f})),
      game_(game) {
    // The corner is worked out once, from the camera's size at construction; ShowPanel changes
    // only this button's scale.
    closeButton.node().localPosition = {game.engine().camera.HalfWidth() - 0.9f,
                                        game.engine().camera.HalfHeight() - 0.9f,
                                        panels::kPanelDepth - 0.5f};
    panels::OnPress(closeButton, [this] { HidePanel(0); });
    // Index 4, for example, lands on page2 in row 1: a cream paragraph at y = 0.95.
    for (int i = 0; i < 6; ++i) {
        Node& page = i < 3 ? page1 : page2;
        const bool title = i % 3 == 0;
        texts.push_back(&panels::Label(page, "Text" + std::to_string(i + 1),
                                       {0, kTextY[i % 3], -0.01f},
                                       title ? panels::kGold : panels::kCream, title));
    }
    root.SetActive(false);
}

// Sets each text again together with the box it must fit. The labels made in the constructor stay
// the same nodes, so this can run any number of times.
void AboutPanel::Relabel() {
    Language_Manager& words = game_.languageManager();
    for (int i = 0; i < 6; ++i) {
        const ui::TextBox box = i % 3 == 0
                                    ? panels::Line(kTextWidth, kTitleHeight)
                                    : panels::Lines(kTextWidth, kTextHeight, kParagraphLines);
        fitted.Set(*texts[i], words.GetWord(kTextKeys[i]), box);
    }
    fitted.Set(versionLabel, words.GetWord("_VERSION_") + " " + game_.versions().ThisVersion,
               panels::Line(kTextWidth, 0.3f));
    // The build label of the call-home, from the game's config.
    const std::string& build = game_.config().buildVersion;
    fitted.Set(buildLabel, "Build " + build, panels::Line(kTextWidth, 0.24f));
    fitted.Set(recordTitle, words.GetWord("_RECORD_TITLE_"), panels::Line(kTextWidth, 0.3f));
    // The box is four lines high because RecordText returns four; a further counter there needs
    // more room here.
    fitted.Set(record, RecordText(game_), {kTextWidth, 4 * 0.3f, 0.27f, false});
    fitted.Set(levelRecord, LevelRecordText(game_), panels::Lines(kTextWidth, 0.22f, 2));
}

// With no delay the pages fall from 0 to 0.5 s, the menu buttons are sent off at 0.4, the pages
// spread and tilt from 0.5 to 0.9, and the close button grows from 0.75 to 1. A call during the
// exit is ignored too, since showing_ is cleared only at its end.
void AboutPanel::ShowPanel(float delay) {
    if (showing_) return;
    showing_ = true;
    platform::Tweens& tweens = game_.engine().tweens;
    Relabel();
    const platform::Color colour = PageColour(game_.settings().TableColorInForce());
    for (Node* page : {&page1, &page2}) page->sprite->tint = colour;
    root.SetActive(true);
    blocker.Block(true);
    const float H = game_.engine().camera.HalfHeight();
    int side = -1;
    for (Node* page : {&page1, &page2}) {
        // A tween left on the page would go on writing over the starting position set below.
        tweens.Kill(*page);
        page->localPosition.x = 0;
        // With its centre a whole page height above the top edge, the page's lower edge starts
        // half a page, 2.87 units, out of view.
        page->localPosition.y = H + kPageSize.y;
        page->localEuler = {0, 0, 0};
        tweens.LocalMoveY(*page, kPageY, 0.5f).SetEase(Ease::OutQuad).SetDelay(delay);
        tweens.LocalMoveX(*page, side * kSpreadX, 0.4f)
            .SetEase(Ease::OutBack)
            .SetDelay(delay + 0.5f);
        // The tilt runs against the side: page1 goes to x = -2.3 with +7, page2 to 2.3 with -7.
        // Both pages finish together, so the second unblocking only repeats the first.
        tweens.LocalRotate(*page, {0, 0, -side * kTilt}, 0.4f)
            .SetEase(Ease::OutBack)
            .SetDelay(delay + 0.5f)
            .OnComplete([this] { blocker.Block(false); });
        side = 1;
    }
    // The callback is looked at when the call fires, not when it is scheduled, and may be unset.
    tweens.DelayedCall(root, delay + 0.4f, [this] {
        if (moveMenuButtonsOut) moveMenuButtonsOut();
    });
    closeButton.node().localScale = {0, 0, 1};
    tweens.Scale(closeButton.node(), 1, 0.25f).SetEase(Ease::OutBack).SetDelay(delay + 0.75f);
}

void AboutPanel::HidePanel(float delay) {
    if (!showing_) return;
    platform::Tweens& tweens = game_.engine().tweens;
    blocker.Block(true);
    // Half a page width would just clear an upright page; the whole width leaves 2.1 units over
    // for the tilted corners.
    const float away = game_.engine().camera.HalfWidth() + kPageSize.x;
    tweens.Scale(closeButton.node(), 0, 0.25f).SetEase(Ease::InBack).SetDelay(delay);
    tweens.LocalMoveX(page1, -away, 1).SetEase(Ease::InBack).SetDelay(delay);
    // Both pages move for the same time, so the clean-up hangs on page2 alone. Only here does
    // showing_ turn false and let ShowPanel work again.
    tweens.LocalMoveX(page2, away, 1).SetEase(Ease::InBack).SetDelay(delay).OnComplete([this] {
        root.SetActive(false);
        blocker.Block(false);
        showing_ = false;
    });
    tweens.DelayedCall(root, delay + 1, [this] {
        if (bringMenuButtonsBack) bringMenuButtonsBack();
    });
}
