// The secondary menu: its buttons' entrances and exits, and what each button does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "menus/outside_links.h"
#include "menus_fixture.h"
#include "ui/menu_panel.h"

namespace {

using menustest::MenusTest;

class MiscMenuTest : public MenusTest {
  public:
    // Brackets the arrival within a tenth of a second: for 1 it looks at 0.95, when the button
    // must be moving but not yet touchable, and at 1.05, when it must answer. Time counts from the
    // call, so call it straight after LoadScene with no Run between.
    void ExpectArrivesAfter(const std::string& name, float seconds) {
        platform::Node& b = Menu(name);
        const platform::Vec3 start = b.localPosition;
        Run(seconds - 0.05f);
        EXPECT_FALSE(Touchable(b)) << name << " answers before it has arrived";
        // The sum of both coordinates changes for a button sliding along either axis, so one check
        // serves sideways and vertical entrances.
        EXPECT_NE(b.localPosition.x + b.localPosition.y, start.x + start.y) << name;
        Run(0.1f);
        EXPECT_TRUE(Touchable(b)) << name;
    }
};

TEST_F(MiscMenuTest, EachButtonEntersAtItsOwnDelayAfterTheScreensDebut) {
    struct Case {
        const char* name;
        float arrives;  // after the scene opens: the debut's 0.25, the button's delay, 0.5
    };
    // For buttonEmail, 1.5 is 0.25 for the debut, a delay of 0.75 and 0.5 of movement; for
    // buttonRate the delay is 0.25.
    for (const Case c : {Case{"buttonRate", 1}, Case{"buttonHelp", 1}, Case{"buttonShare", 1},
                         Case{"buttonSettings", 1}, Case{"buttonExit", 1.25f},
                         Case{"buttonEmail", 1.5f}, Case{"buttonAbout", 1.5f}}) {
        // Each case loads the scene again, so the entrance starts over and the time runs from
        // zero.
        game.scenes().LoadScene(GameScene::_04_Misc_Menu_);
        ExpectArrivesAfter(c.name, c.arrives);
    }
}

TEST_F(MiscMenuTest, WithoutASignInTheLeaderboardNeverEntersNorLeaves) {
    ToMiscMenu();
    platform::Node& leaderboard = Menu("buttonLeaderboard");
    // Taken two seconds in, when the other buttons have arrived, so this is where the leaderboard
    // stays rather than a point on its way.
    const platform::Vec3 away = leaderboard.localPosition;
    EXPECT_GT(away.y, engine.camera.HalfHeight());  // above the screen
    EXPECT_FALSE(engine.tweens.IsTweening(leaderboard));
    Tap(Menu("buttonRate"));  // the dialog sends the buttons away and back
    Run(0.8f);
    EXPECT_FALSE(engine.tweens.IsTweening(leaderboard));
    Press(platform::GameKey::Escape);
    Run(2);
    EXPECT_EQ(leaderboard.localPosition, away);
    EXPECT_TRUE(Touchable(Menu("buttonEmail")));  // the others came back with their delays
}

TEST_F(MiscMenuTest, SignedInTheLeaderboardEntersWithTheExitAndOpensTheBoard) {
    menus().hooks.IsSignedIn = [] { return true; };
    int shown = 0;
    // The hook only counts its calls and ignores the watch it is handed.
    menus().hooks.ShowLeaderboard = [&](MenuHooks::LeaderboardWatch) { ++shown; };
    game.scenes().LoadScene(GameScene::_04_Misc_Menu_);
    ExpectArrivesAfter("buttonLeaderboard", 1.25f);
    Tap(Menu("buttonLeaderboard"));
    Run(0.3f);
    EXPECT_EQ(shown, 1);
}

TEST_F(MiscMenuTest, RateOpensTheRatingPageWellAfterOk) {
    ToMiscMenu();
    Tap(Menu("buttonRate"));
    Run(0.8f);
    Tap(*Find("MenuButtonsChoreographer/DialogBox/Box/ButtonOk"));
    // The page is due at 1.5 + 0.75 = 2.25 s: nothing may be open at 2.2, and it must be by 2.3.
    Run(2.2f);  // 1.5 s for the dialog, 0.75 s more for the page
    EXPECT_TRUE(desktop.openedURLs.empty());
    Run(0.1f);
    EXPECT_EQ(LastURL(), game.config().ratePage);
    // The event note's address, as the call-home's log sends it (its values escaped).
    EXPECT_TRUE(engine.log.Contains("message=Open%20Rate"));
    EXPECT_TRUE(engine.log.Contains(std::string("Platform ") + platform::PlatformLabel()));
}

TEST_F(MiscMenuTest, TheSupportMailCarriesSpacesAsPercentTwentyNeverPlus) {
    game.settings().SetSelectedLanguage("es");
    ToMiscMenu();
    Tap(Menu("buttonEmail"));
    Run(0.8f);
    // Enter answers the dialog as its Ok button would.
    Press(platform::GameKey::Enter);
    Run(1.6f);
    const std::string url = LastURL();
    // rfind from position 0 can match only at the very start, so this asks whether the address
    // begins with the prefix.
    ASSERT_EQ(url.rfind("mailto:" + game.config().supportEmail + "?subject=", 0), 0u) << url;
    EXPECT_EQ(url.find('+'), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    const std::string subject = links::MailSubject(
        game.languageManager().GetWord("_EMAIL_SUBJECT_"), platform::PlatformLabel());
    // Without a space in the subject, the two checks above would prove nothing about how spaces
    // are escaped.
    EXPECT_NE(subject.find(' '), std::string::npos);
    EXPECT_NE(url.find(links::EscapeForAddress(subject)), std::string::npos);
    // This is " (Linux)" escaped, so the parentheses are encoded too, and the test expects to run
    // on Linux.
    EXPECT_NE(url.find("%20%28Linux%29"), std::string::npos) << url;
}

// No browser or mail program takes the address: the player is told, and has it to paste.
TEST_F(MiscMenuTest, AnAddressNothingOpensIsCopiedWithANotice) {
    desktop.opensURLs = false;
    ToMiscMenu();
    struct Case {
        const char* button;
        std::string copied;
    };
    // For mail the clipboard gets the bare address, without the mailto: prefix or the subject.
    for (const Case& c : {Case{"buttonRate", game.config().ratePage},
                          Case{"buttonEmail", game.config().supportEmail}}) {
        Tap(Menu(c.button));
        Run(0.8f);
        Press(platform::GameKey::Enter);
        // Past the 2.25 s the rating page takes after Ok.
        Run(2.4f);
        EXPECT_EQ(desktop.clipboard, c.copied) << c.button;
        platform::Node* text = Find("MenuButtonsChoreographer/ShareNotice/Text");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(Find("MenuButtonsChoreographer/ShareNotice")->active()) << c.button;
        // The words as fitted: line breaks may stand where spaces were.
        const auto bare = [](std::string t) {
            std::erase_if(t, [](char ch) { return ch == '\n' || ch == ' '; });
            return t;
        };
        EXPECT_EQ(bare(text->text->text), bare(game.languageManager().GetWord("_LINK_COPIED_")));
        // Gives the notice time to leave, so the second round cannot pass on the first round's
        // notice.
        Run(3.5f);
    }
}

TEST_F(MiscMenuTest, CancelledDialogsOpenNothing) {
    ToMiscMenu();
    for (const char* button : {"buttonRate", "buttonEmail"}) {
        Tap(Menu(button));
        Run(0.8f);
        Tap(*Find("MenuButtonsChoreographer/DialogBox/Box/ButtonCancel"));
        // Longer than the 2.25 s a confirmed rating page needs, so a page opening late would be
        // caught; the buttons are also back for the next tap.
        Run(3);
    }
    EXPECT_TRUE(desktop.openedURLs.empty());
    EXPECT_EQ(Scene(), GameScene::_04_Misc_Menu_);
}

// Help opens the how-to-play panel; the help video is a button on it.
TEST_F(MiscMenuTest, HelpOpensTheVideoOfTheLanguageAndDeck) {
    game.settings().SetSelectedLanguage("ru");
    ToMiscMenu();
    Tap(Menu("buttonHelp"));
    Run(1.5f);
    EXPECT_TRUE(desktop.openedURLs.empty());
    Tap(*Find("HowToPlayPanel/Panel/buttonVideo"));
    Run(0.3f);
    // With Russian selected, the address expected is helpVideoEn.
    EXPECT_EQ(LastURL(), game.config().helpVideoEn);
}

TEST_F(MiscMenuTest, ShareWritesThePictureAndPutsTheTextOnTheClipboard) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarabel_share_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    desktop.tempFolder = dir.string();
    ToMiscMenu();
    Tap(Menu("buttonShare"));
    Run(0.4f);
    EXPECT_TRUE(desktop.clipboard.empty());
    Run(0.2f);
    // file_size throws when the file is missing, which fails the test as well; the lower bound
    // rules out an empty picture.
    EXPECT_TRUE(std::filesystem::file_size(dir / "shared img.png") > 1000);
    const std::string text = desktop.clipboard;
    EXPECT_EQ(text, links::ShareText("es", game.config().downloadAddress));
    const platform::Node& notice = *Find("MenuButtonsChoreographer/ShareNotice");
    EXPECT_TRUE(notice.active());
    const platform::Text& said = *notice.Find("Text")->text;
    EXPECT_EQ(said.text, game.languageManager().GetWord("_SHARE_NOTICE_"));
    // Measured at the notice's own text height and weight, the words must be no wider than the
    // sprite behind them.
    EXPECT_LE(desktop.TextWidth(said.text, said.height, said.bold), notice.sprite->size.x);
    EXPECT_TRUE(engine.log.Contains("NativeShare"));
    Run(3.1f);
    EXPECT_FALSE(Find("MenuButtonsChoreographer/ShareNotice")->active());
    std::filesystem::remove_all(dir);
}

TEST_F(MiscMenuTest, ExitAndEscapeGoBackToTheMainMenu) {
    ToMiscMenu();
    Tap(Menu("buttonExit"));
    Run(0.3f);
    EXPECT_FALSE(Touchable(Menu("buttonRate")));  // on their way out
    Run(0.5f);
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
    ToMiscMenu();
    Press(platform::GameKey::Escape);
    Press(platform::GameKey::Escape);
    Run(0.8f);
    EXPECT_EQ(Scene(), GameScene::_03_Main_Menu_);
    // The four are the menu, the main menu through Exit, the menu again, and the main menu through
    // Escape.
    EXPECT_EQ(game.scenes().LoadCount(), 4);  // one load for both presses
}

TEST_F(MiscMenuTest, EscapeClosesAnOpenDialogAndStaysOnTheMenu) {
    ToMiscMenu();
    Tap(Menu("buttonRate"));
    Run(0.8f);
    Press(platform::GameKey::Escape);
    // Leaving the menu takes under 0.8 s in the test above, so a departure would show by now.
    Run(2);
    EXPECT_EQ(Scene(), GameScene::_04_Misc_Menu_);
    EXPECT_FALSE(Find("MenuButtonsChoreographer/DialogBox")->active());
    EXPECT_TRUE(Touchable(Menu("buttonRate")));
}

// A panel as the settings, about and how-to-play panels are: it records what it was asked.
class FakePanel : public ui::MenuPanel {
  public:
    // The menu owns the panel, so the count lives in the test and is held by reference; it must be
    // alive whenever ShowPanel runs.
    explicit FakePanel(int& shows) : shows_(shows) {}
    // The panel itself has to send the menu's buttons away through the callback, which may be
    // unset. showing_ changes first, so NowShowing is already true if the callback asks.
    void ShowPanel(float) override {
        ++shows_;
        showing_ = true;
        if (moveMenuButtonsOut) moveMenuButtonsOut();
    }
    // The mirror of ShowPanel: the state changes first, then the buttons are called back.
    void HidePanel(float) override {
        showing_ = false;
        if (bringMenuButtonsBack) bringMenuButtonsBack();
    }
    bool NowShowing() const override { return showing_; }

  private:
    int& shows_;
    bool showing_ = false;
};

TEST_F(MiscMenuTest, PanelsOpenFromTheirButtonsAndEscapeClosesThem) {
    int settings = 0, about = 0, howTo = 0;
    // The inner lambda's reference is bound to the caller's counter, not to maker's parameter, so
    // it stays valid after maker returns.
    auto maker = [](int& count) {
        return [&count](platform::Node&) { return std::make_unique<FakePanel>(count); };
    };
    menus().hooks.makeSettingsPanel = maker(settings);
    menus().hooks.makeAboutPanel = maker(about);
    menus().hooks.makeHowToPlayPanel = maker(howTo);
    ToMiscMenu();
    Tap(Menu("buttonSettings"));
    // No Run before this check: the panel opens within the tap itself.
    EXPECT_EQ(settings, 1);
    EXPECT_FALSE(Touchable(Menu("buttonAbout")));
    Press(platform::GameKey::Escape);
    Run(2);
    EXPECT_EQ(Scene(), GameScene::_04_Misc_Menu_);  // the panel closed, the menu stayed
    Tap(Menu("buttonAbout"));
    Press(platform::GameKey::Escape);
    // The buttons need this time to come back before the next one can be tapped.
    Run(2);
    Tap(Menu("buttonHelp"));
    Run(1);
    EXPECT_EQ(about, 1);
    EXPECT_EQ(howTo, 1);
    EXPECT_TRUE(desktop.openedURLs.empty());  // the how-to-play panel, not the video
}

}  // namespace
