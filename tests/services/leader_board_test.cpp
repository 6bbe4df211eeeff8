// LeaderBoardManager against the real server: sign-in, the restore-or-push of the counters,
// the post after a result, and what happens signed out or without network.
#include <gtest/gtest.h>

#include "menus/menus.h"
#include "services/leaderboard_panel.h"
#include "services_fixture.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "table/game_manager.h"

namespace servicestest {
namespace {

using support::HeadlessGame;

// Plays a headless game against a real server process and checks each step from several sides: the
// game's log lines, its saved counters, and what the server's boards then hold. A test points the
// game at its server, usually signs in, changes a counter or a screen, and lets the game run until
// the answers are in. Pump waits for one condition, while Idle waits until the follow-up requests
// are done too; a board read before that could still show the old state. Each test has a server of
// its own.
class LeaderBoardTest : public ServicesTest {
  protected:
    void SetUp() override {
        // A score burst of 100 covers the small counters used below while still refusing the 5000
        // wins of the refused-post test.
        server = StartServer({"--data", dir.path() + "/db", "--services-burst", "1000",
                              "--services-per-second", "1000", "--score-burst", "100"});
    }
    // Signs the game in and waits for it.
    bool SignIn(HeadlessGame& h) {
        PointAt(h, Base(*server));
        // Empty means no answer yet, false a failed sign-in; the result is true only when the
        // answer came in time and was yes.
        std::optional<bool> done;
        h.game.leaderBoardManager().SignInToGameServices([&](bool ok) { done = ok; });
        return Pump(h, [&] { return done.has_value(); }) && *done;
    }
    // Until no request is left, counting those the answers' handlers send in turn.
    static bool Idle(HeadlessGame& h) {
        // Having no pending request once is not enough, as a handler may send another. The game
        // runs 0.05 s more and must still have nothing pending; after ten waves without that the
        // result is false.
        for (int wave = 0; wave < 10; ++wave) {
            if (!Pump(h, [&] { return h.game.web().Pending() == 0; })) return false;
            h.Run(0.05f);
            if (h.game.web().Pending() == 0) return true;
        }
        return false;
    }
    // What the board holds for this game's install.
    int64_t BoardScore(HeadlessGame& h, const std::string& board) {
        // Here -1 stands for an answer marked invalid and -2 for none in time, so neither can pass
        // for a counter.
        std::optional<int64_t> score;
        h.game.leaderBoardManager().client().LoadPlayerScore(
            board, [&](bool valid, bool, int64_t s) { score = valid ? s : -1; });
        Pump(h, [&] { return score.has_value(); });
        return score.value_or(-2);
    }

    // Score posts the server has taken so far.
    int64_t PostsAccepted() {
        const std::string name = "tarabel_services_scores_accepted_total ";
        std::string metrics = support::HttpGet(server->HttpUrl("/metrics")).body;
        // The leading newline ties the match to a line that starts with the name, so a comment
        // line that mentions it is passed over. The number then begins one character plus the
        // name's length after the match.
        auto at = metrics.find("\n" + name);
        return at == std::string::npos ? -1 : std::atoll(metrics.c_str() + at + 1 + name.size());
    }

    std::unique_ptr<support::ServerProcess> server;
};

TEST_F(LeaderBoardTest, SignInAdoptsTheServiceNameAndTheSecretStaysInThePreferences) {
    HeadlessGame h;
    h.game.settings().SetUserName("Ana");
    ASSERT_TRUE(SignIn(h)) << server->Output();
    EXPECT_TRUE(h.game.leaderBoardManager().IsConnected());
    EXPECT_TRUE(h.game.menus().hooks.IsSignedIn()) << "the leaderboard button comes in";
    EXPECT_EQ(h.engine.prefs.GetString("AlreadyAuthenticated"), "1");
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Signing In to Game Services"));
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Play Games connected: Ana"));
    const std::string secret = h.engine.prefs.GetString("GameServicesSecret");
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_EQ(InstallSecret(h.engine), secret) << "made once per install";
    for (const std::string& line : h.engine.log.Recent())
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_EQ(server->Output().find(secret), std::string::npos);

    HeadlessGame other;
    EXPECT_NE(InstallSecret(other.engine), secret) << "two installs never share a secret";
}

TEST_F(LeaderBoardTest, TwoAsksInFlightMakeOneSignInAndBothHearTheAnswer) {
    // A fresh install: the set-up scene's sign-in and a tap on the leaderboard button.
    HeadlessGame h;
    PointAt(h, Base(*server));
    LeaderBoardManager& boards = h.game.leaderBoardManager();
    std::optional<bool> first, second;
    // Both asks are made before the game runs, so the second finds the first still unanswered.
    boards.SignInToGameServices([&](bool ok) { first = ok; });
    boards.SignInToGameServices([&](bool ok) { second = ok; });
    ASSERT_TRUE(Pump(h, [&] { return first.has_value() && second.has_value(); }));
    EXPECT_TRUE(*first && *second);
    int connected = 0;
    for (const std::string& line : h.engine.log.Recent())
        connected += line.rfind("TARABEL515: Play Games connected: ", 0) == 0;
    EXPECT_EQ(connected, 1) << "one name made, one line";

    std::optional<bool> again;
    boards.SignInToGameServices([&](bool ok) { again = ok; });
    ASSERT_TRUE(Pump(h, [&] { return again.has_value(); })) << "a later ask is sent anew";
    EXPECT_TRUE(*again);
}

TEST_F(LeaderBoardTest, TheBoardWinsOnlyWhenHigher) {
    HeadlessGame h;
    ASSERT_TRUE(SignIn(h));
    auto& lbm = h.game.leaderBoardManager();
    Game_Settings& settings = h.game.settings();
    // The board holds 6 wins and 2 losses from an earlier install's posts.
    settings.SetWinCount(6);
    settings.SetLoseCount(2);
    // Passing -1 reports the saved counter as it stands, here 6, without changing it.
    lbm.UpdateMisVictorias(-1);
    lbm.UpdateMisDerrotas(-1);
    ASSERT_TRUE(Idle(h));
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Reporting Victorias Value: 6"));

    // A reinstall: the counters start again from nothing but the boards keep them.
    settings.SetWinCount(0);
    settings.SetLoseCount(5);  // more than the board: pushed up
    settings.SetDrawCount(0);  // equal to the board: posted, changes nothing
    // The server's count already holds the posts made above, so the difference is what is checked.
    const int64_t postsBefore = PostsAccepted();
    h.game.scenes().LoadScene(GameScene::_02_Setup_);  // the set-up screen fetches the boards
    ASSERT_TRUE(Idle(h));
    EXPECT_EQ(PostsAccepted() - postsBefore, 2) << "losses and ties posted, wins not";
    // The board's 6 is higher than the 0 here and is taken over; 5 losses beat the board's 2 and
    // are pushed instead.
    EXPECT_EQ(settings.WinCount(), 6);
    EXPECT_EQ(settings.LoseCount(), 5);
    EXPECT_EQ(BoardScore(h, "wins"), 6);
    EXPECT_EQ(BoardScore(h, "losses"), 5);
    EXPECT_EQ(BoardScore(h, "ties"), 0);
    EXPECT_FALSE(h.engine.log.Contains("TARABEL515: Unable to post"));
}

TEST_F(LeaderBoardTest, AResultIsPostedAsTheGameEnds) {
    HeadlessGame h;
    ASSERT_TRUE(SignIn(h));
    h.game.settings().SetDrawCount(3);
    // Ending the game is the whole trigger: the state change raises the counter from 3 to 4 and
    // sends the post, with no call to the manager from here.
    h.game.gameManager().SetGameState(GameState::NoWinner);
    EXPECT_EQ(h.game.settings().DrawCount(), 4);
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Reporting Tablas Value: 4"));
    ASSERT_TRUE(Idle(h));
    EXPECT_EQ(BoardScore(h, "ties"), 4);
}

TEST_F(LeaderBoardTest, ARefusedPostIsLoggedAndTheCounterKept) {
    HeadlessGame h;
    ASSERT_TRUE(SignIn(h));
    h.game.settings().SetWinCount(5000);  // more games than can have been played
    h.game.leaderBoardManager().UpdateMisVictorias(-1);
    ASSERT_TRUE(Idle(h));
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Unable to post Victorias"));
    EXPECT_TRUE(h.engine.log.Contains("score_too_fast"));
    // The board stays at 0 and the game at 5000: a refusal does not pull the counter down to the
    // board's value.
    EXPECT_EQ(h.game.settings().WinCount(), 5000);
    EXPECT_EQ(BoardScore(h, "wins"), 0);
}

TEST_F(LeaderBoardTest, SignedOutOrOfflineNothingIsSentAndTheCountersStay) {
    HeadlessGame h;
    // The address is set but nobody signs in, so the empty queue below comes from being signed
    // out, not from having nowhere to send.
    PointAt(h, Base(*server));
    auto& lbm = h.game.leaderBoardManager();
    h.game.settings().SetDrawCount(2);
    lbm.UpdateMisTablas(-1);
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Not signed in... unable to post Tablas"));
    EXPECT_EQ(h.game.settings().DrawCount(), 2);
    lbm.GetLeaderBoard();
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Not signed in... unable to load leaderboards"));
    EXPECT_EQ(h.game.web().Pending(), 0u);

    // Without network the leaderboard button does nothing at all.
    lbm.networkReachable = [] { return false; };
    int opened = 0;
    lbm.openLeaderboardScreen = [&] { ++opened; };
    lbm.ShowLeaderboard();
    std::optional<bool> signedIn;
    lbm.SignInToGameServices([&](bool ok) { signedIn = ok; });
    EXPECT_EQ(signedIn, false) << "answered at once";
    EXPECT_EQ(h.game.web().Pending(), 0u);
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: No internet connection !"));
    // Lets the game run on, so that an opening that came late would be caught as well.
    h.Run(0.5f);
    EXPECT_EQ(opened, 0);

    // With network it signs in first, then opens the screen.
    lbm.networkReachable = [] { return true; };
    lbm.ShowLeaderboard();
    ASSERT_TRUE(Pump(h, [&] { return opened == 1; }));
    EXPECT_TRUE(lbm.IsConnected());
    lbm.ShowLeaderboard();
    EXPECT_EQ(opened, 2) << "signed in: at once";
}

// A missing node or one without text reads as an empty string, so a row that was not built fails a
// comparison with its expected text instead of crashing the test.
std::string TextOf(const platform::Node* node) {
    return node && node->text ? node->text->text : "";
}

TEST_F(LeaderBoardTest, TheScreenShowsTheTopTenAndThePlayersOwnRowAndCloses) {
    // Eleven players on the board before this one.
    for (int i = 1; i <= 11; ++i) {
        char secret[33];
        std::snprintf(secret, sizeof secret, "%032x", i);
        support::HttpPost(
            server->HttpUrl("/services/signin"),
            "{\"secret\":\"" + std::string(secret) + "\",\"name\":\"P" + std::to_string(i) + "\"}");
        support::HttpPost(server->HttpUrl("/services/score"),
                 "{\"secret\":\"" + std::string(secret) +
                     "\",\"board\":\"wins\",\"score\":" + std::to_string(i) + "}");
    }
    HeadlessGame h;
    h.game.settings().SetUserName("Ana");
    h.game.settings().SetSelectedLanguage("en");
    ASSERT_TRUE(SignIn(h));
    // The secondary menu's leaderboard button, now that the player is signed in.
    h.game.scenes().LoadScene(GameScene::_04_Misc_Menu_);
    h.Run(2);
    platform::Node* button =
        h.engine.sceneRoot().Find("MenuButtonsChoreographer")->Find("buttonLeaderboard");
    ASSERT_NE(button, nullptr);
    // Down and up at the same point make a tap, so the panel is opened through the touch input and
    // not by a direct call.
    h.engine.touch.PointerDown(button->WorldPosition());
    h.engine.touch.PointerUp(button->WorldPosition());
    h.Run(0.6f);
    LeaderboardPanel& panel = h.game.leaderboardPanel();
    ASSERT_TRUE(panel.Showing());
    // The same frame is read again after the panel has been closed and reopened below, so the node
    // must outlive a close.
    platform::Node& frame = panel.frame().node();
    ASSERT_TRUE(Idle(h));
    EXPECT_EQ(TextOf(frame.Find("Title")), "Leaderboards");
    EXPECT_EQ(TextOf(frame.Find("Board_wins")), "Wins");
    EXPECT_EQ(TextOf(frame.Find("wins_1")), "1.  P11   11");
    EXPECT_EQ(TextOf(frame.Find("wins_10")), "10.  P2   2");
    EXPECT_EQ(TextOf(frame.Find("wins_own")), "You:  12.\nAna   0");
    EXPECT_EQ(TextOf(frame.Find("ties_1")), "1.  P1   0") << "everyone shares the first rank";

    h.engine.touch.PointerDown(panel.frame().closeButton()->node().WorldPosition());
    h.engine.touch.PointerUp(panel.frame().closeButton()->node().WorldPosition());
    h.Run(0.5f);
    EXPECT_FALSE(panel.Showing());

    // A service that has gone away: the screen says it cannot reach it.
    server->Stop();
    h.game.leaderBoardManager().ShowLeaderboard();
    // Checked before the game runs again, while the answers are still out; the placeholder stands
    // in the first row and the second is blank.
    EXPECT_EQ(TextOf(frame.Find("wins_1")), "Loading…") << "until the answers come";
    EXPECT_EQ(TextOf(frame.Find("wins_2")), "");
    ASSERT_TRUE(Idle(h));
    EXPECT_TRUE(panel.Showing());
    EXPECT_EQ(TextOf(frame.Find("wins_1")), "The service cannot be reached");
    EXPECT_EQ(TextOf(frame.Find("wins_own")), "");
    EXPECT_TRUE(h.engine.keys.Press(platform::GameKey::Escape));
    EXPECT_FALSE(panel.Showing());
    // Still signed in, the counters' refresh logs each board it could not load.
    h.game.leaderBoardManager().GetLeaderBoard();
    ASSERT_TRUE(Idle(h));
    for (const char* board : {"Victorias", "Derrotas", "Tablas"})
        EXPECT_TRUE(h.engine.log.Contains(std::string("TARABEL515: Failed to load ") + board +
                                          " leaderboard (Android)"))
            << board;
    // Gives a scene change, had Escape started one, time to happen before the scene is read.
    h.Run(0.5f);
    EXPECT_EQ(h.game.scenes().CurrentScene(), GameScene::_04_Misc_Menu_)
        << "Escape closed the panel, not the menu under it";
}

}  // namespace
}  // namespace servicestest
