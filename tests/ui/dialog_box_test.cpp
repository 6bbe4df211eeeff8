// The menus' dialog: its buttons by identifier, the timings around it, and the keys.
#include "ui/dialog_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/game_settings.h"
#include "ui_fixture.h"

namespace {

class DialogBoxTest : public uitest::UiTest {
  public:
    // The three callbacks write into one list, so a test can check their order and count as well
    // as whether they ran.
    DialogBoxTest() : dialog(game, Scene()) {
        dialog.moveMenuButtonsOut = [this] { events.push_back("out"); };
        dialog.bringMenuButtonsBack = [this] { events.push_back("back"); };
        dialog.onOk = [this](const std::string& id) { events.push_back("ok " + id); };
    }
    // The identifier must be set before ShowDialog, which picks the texts and buttons by it. The
    // 0.6 s wait is longer than the 0.45 s by which "out" has been reported.
    void Show(const std::string& id) {
        dialog.DialogID = id;
        dialog.ShowDialog(0);
        Run(0.6f);
    }
    ui::DialogBox dialog;
    std::vector<std::string> events;
};

TEST_F(DialogBoxTest, ButtonsAndTextsFollowTheIdentifier) {
    struct Case {
        const char* id;
        bool ok, cancel;
        const char* title;
    };
    for (const Case c :
         {Case{"RATE", true, true, "_RATE_TITLE_"}, Case{"EMAIL", true, true, "_EMAIL_TITLE_"},
          Case{"NO_ONLINE", true, false, "_ONLINE_TITLE_"}, Case{"WAIT", false, false, "Wait"}}) {
        Show(c.id);
        EXPECT_EQ(dialog.ok().Shown(), c.ok) << c.id;
        EXPECT_EQ(dialog.cancel().Shown(), c.cancel) << c.id;
        EXPECT_EQ(Text(dialog.title()), game.languageManager().GetWord(c.title)) << c.id;
        EXPECT_NE(Text(dialog.message()), "NOT_FOUND") << c.id;
        // OK alone sits in the middle; beside Cancel it keeps its place.
        const float okX = c.cancel ? ui::DialogBox::kOkX : 0;
        if (c.ok) {
            EXPECT_FLOAT_EQ(dialog.ok().node().localPosition.x, okX) << c.id;
        }
        dialog.HideDialog();
        // One dialog serves all the cases, and a show is ignored while another is showing, so each
        // case must be fully hidden before the next begins.
        Run(1);
        EXPECT_FALSE(dialog.NowShowing);
    }
    // WAIT was the last case, and hiding leaves its message in place, so it can still be read
    // here.
    EXPECT_EQ(Text(dialog.message()), "Just wait Please");
}

TEST_F(DialogBoxTest, TheBackgroundTakesTheTableColour) {
    game.settings().SetSelectedTableColor(TableColor::Red);
    Show("RATE");
    EXPECT_EQ(dialog.background().sprite->picture, game.table().SpriteRedTable);
}

TEST_F(DialogBoxTest, OkSendsTheButtonsBackAfterHalfASecondAndActsAfterOneAndAHalf) {
    dialog.DialogID = "EMAIL";
    dialog.ShowDialog(0);
    // The menu buttons are sent out between 0.35 s and 0.45 s after the show.
    Run(0.35f);
    EXPECT_TRUE(events.empty());
    Run(0.1f);
    EXPECT_EQ(events, std::vector<std::string>{"out"});
    // Behind the open dialog nothing can be touched.
    EXPECT_EQ(engine.touch.HitTest({-6, -4.5f, 0})->name(), "Blocker");
    Tap(dialog.ok().node());
    // Counted from the tap: nothing new at 0.45 s, "back" by 0.55 s, still no action at 1.43 s,
    // and the action by 1.53 s. The narrow steps pin the delays to about 0.5 s and 1.5 s.
    Run(0.45f);
    EXPECT_EQ(events.size(), 1u);
    Run(0.1f);
    EXPECT_EQ(events.back(), "back");
    Run(0.88f);
    EXPECT_EQ(events.back(), "back");
    Run(0.1f);
    EXPECT_EQ(events.back(), "ok EMAIL");
    EXPECT_FALSE(dialog.NowShowing);
    // The same point that hit the blocker now hits nothing, so the screen behind can be touched
    // again.
    EXPECT_EQ(engine.touch.HitTest({-6, -4.5f, 0}), nullptr);
}

TEST_F(DialogBoxTest, ASecondShowWhileShowingIsIgnored) {
    Show("RATE");
    // The field does change here, but the dialog on screen keeps the texts it was shown with, and
    // the menu buttons are not sent out twice.
    dialog.DialogID = "EMAIL";
    dialog.ShowDialog(0);
    Run(0.6f);
    EXPECT_EQ(Text(dialog.title()), game.languageManager().GetWord("_RATE_TITLE_"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "out"), 1);
}

TEST_F(DialogBoxTest, EnterPressesOkAndEscapeCancels) {
    Show("RATE");
    EXPECT_TRUE(Press(platform::GameKey::Escape));
    // Two seconds is longer than the 1.5 s delay of an OK, so a missing "ok" entry means cancelled
    // and not merely late.
    Run(2);
    EXPECT_EQ(events, (std::vector<std::string>{"out", "back"}));  // cancelled: no action
    events.clear();
    Show("RATE");
    EXPECT_TRUE(Press(platform::GameKey::Enter));
    Run(2);
    EXPECT_EQ(events.back(), "ok RATE");
}

TEST_F(DialogBoxTest, EscapeOnALoneOkPressesItAndAWaitSwallowsEveryKey) {
    Show("NO_ONLINE");
    Press(platform::GameKey::Escape);
    Run(2);
    EXPECT_EQ(events.back(), "ok NO_ONLINE");
    Show("WAIT");
    // With neither button shown a key has nothing to press, yet it must count as taken, or it
    // would reach the screen behind the dialog.
    EXPECT_TRUE(Press(platform::GameKey::Escape));
    EXPECT_TRUE(Press(platform::GameKey::Enter));
    Run(2);
    EXPECT_TRUE(dialog.NowShowing);
    // Hidden, the dialog lets keys pass to the screen behind it.
    dialog.HideDialog();
    Run(1);
    EXPECT_FALSE(Press(platform::GameKey::Escape));
}

}  // namespace
