// The call-home and the event notes from a headless game to the real server.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenes.h"
#include "app/selfplay.h"
#include "menus/buttons_manager_main_menu.h"
#include "menus/menus.h"
#include "services_fixture.h"
#include "settings/scene_manager.h"
#include "table/game_manager.h"

namespace servicestest {
namespace {

using support::HeadlessGame;

// A finger's tap where the node is drawn.
void Tap(HeadlessGame& h, const platform::Node* node) {
    ASSERT_NE(node, nullptr);
    h.engine.touch.PointerDown(node->WorldPosition());
    h.engine.touch.PointerUp(node->WorldPosition());
}

class UsageTest : public ServicesTest {};

TEST_F(UsageTest, AnMxAnswerOnVersion200GivesTheCountryTheStoreButtonAndTheNotice) {
    auto server = StartServer({"--default-country", "MX", "--store-button", "true",
                               "--store-countries", "MX,US", "--latest-version", "2.1.0"});
    HeadlessGame h;
    h.game.versions().ThisVersion = "2.0.0";
    PointAt(h, Base(*server));
    Usage& usage = h.game.usage();
    bool answered = false;
    usage.onAnswered = [&] { answered = true; };
    h.game.StartServices();
    ASSERT_TRUE(Pump(h, [&] { return answered; })) << server->Output();
    EXPECT_EQ(usage.LocalPlayerCountryIsoCode, "MX");
    EXPECT_TRUE(usage.ShowStoreButton);
    EXPECT_EQ(h.game.versions().LatestVersion, "2.1.0");
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: MX:1:true:MX,US:2.1.0:false:0:0"));

    // The next splash holds its notice instead of moving on at once.
    h.game.sceneData().splash.NO_DELAY = true;
    h.game.Start();
    h.Run(1);
    EXPECT_EQ(h.game.scenes().CurrentScene(), GameScene::_01_Splash_);

    // The notice's store badge, once the notice is in, opens the store page 0.75 s later.
    h.Run(1.5f);
    h.desktop.openedURLs.clear();
    Tap(h,
        h.engine.sceneRoot().Find("Splash")->Find("NewVersionDialogBox")->Find("GoogleStoreBadge"));
    h.Run(0.7f);
    EXPECT_TRUE(h.desktop.openedURLs.empty());
    h.Run(0.1f);
    EXPECT_EQ(h.desktop.openedURLs, std::vector<std::string>{h.game.config().storePage});

    // The main menu offers the store button.
    h.game.scenes().LoadScene(GameScene::_03_Main_Menu_);
    h.Run(1);
    EXPECT_TRUE(h.game.menus().mainMenu().StoreButton().Shown());
}

TEST_F(UsageTest, FieldTwoFalseGivesNoStoreButton) {
    auto server = StartServer(
        {"--default-country", "MX", "--store-button", "false", "--store-countries", "MX,US"});
    HeadlessGame h;
    PointAt(h, Base(*server));
    bool answered = false;
    h.game.usage().onAnswered = [&] { answered = true; };
    h.game.StartServices();
    ASSERT_TRUE(Pump(h, [&] { return answered; }));
    EXPECT_EQ(h.game.usage().LocalPlayerCountryIsoCode, "MX");
    EXPECT_FALSE(h.game.usage().ShowStoreButton);
    EXPECT_FALSE(h.game.versions().NewVersionPublished());
    h.game.scenes().LoadScene(GameScene::_03_Main_Menu_);
    h.Run(1);
    EXPECT_FALSE(h.game.menus().mainMenu().StoreButton().Shown());
}

TEST_F(UsageTest, WithNoServiceTheGameStartsAndPlaysWithNoNoticeAndNoStoreButton) {
    // A port that was just free: nothing listens there.
    uint16_t closed = 0;
    {
        auto server = StartServer({});
        closed = server->port();
    }
    HeadlessGame h({.options = {.autoplay = true}});
    PointAt(h, "http://127.0.0.1:" + std::to_string(closed));
    h.game.StartServices();
    ASSERT_TRUE(Pump(h, [&] { return h.game.web().Pending() == 0; }));
    h.Run(0.1f);
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Failed to connect"))
        << "the error text is logged";
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Play Games sign-in failed: "));
    EXPECT_FALSE(h.game.leaderBoardManager().IsConnected());

    h.game.Start();
    std::ostringstream lines;
    const SelfPlayReport report = RunSelfPlay(h.game, 1, lines);  // computers on both sides
    EXPECT_EQ(report.games, 1);
    EXPECT_EQ(report.broken, 0) << lines.str();
    EXPECT_TRUE(h.engine.log.Contains("TARABEL515: Not signed in... unable to post"));
    EXPECT_EQ(h.game.usage().LocalPlayerCountryIsoCode, "");
    EXPECT_FALSE(h.game.usage().ShowStoreButton);
    EXPECT_FALSE(h.game.versions().NewVersionPublished());
}

TEST_F(UsageTest, NotesArriveWhateverTheyHoldAndThePassKeyIsNeverLogged) {
    HeadlessGame h;
    const std::string key = h.game.config().logPassKey;  // the shipped one
    ASSERT_EQ(key.size(), 16u);
    auto server = StartServer({"--log-passkey", key});
    PointAt(h, Base(*server));
    // Unescaped, a space or "&" in a value would cut the address or start a new key.
    h.game.versions().ThisVersion = "2.0 beta&x=1";
    Usage& usage = h.game.usage();
    bool answered = false;
    usage.onAnswered = [&] { answered = true; };
    h.game.StartServices();
    ASSERT_TRUE(Pump(h, [&] { return answered; }));
    usage.LiveLog("A&B c");
    EXPECT_EQ(usage.LogMessage, "A&B c");

    // The notes the menus send as the player meets them: a local game from the game choice,
    // then the rating page from the secondary menu.
    h.game.scenes().LoadScene(GameScene::_05_Hostess_);
    h.Run(1);
    Tap(h, h.engine.sceneRoot().Find("Hostess")->Find("PlayLocalButton"));
    h.Run(0.5f);
    h.game.menus().LiveLog(usage_notes::OpenRate);
    ASSERT_TRUE(Pump(h, [&] { return h.game.web().Pending() == 0; }));

    std::string metrics = support::HttpGet(server->HttpUrl("/metrics")).body;
    for (const char* counted :
         {"{message=\"A&B c\"} 1", "{message=\"StartLocalGame\"} 1", "{message=\"Open Rate\"} 1"})
        EXPECT_NE(metrics.find(counted), std::string::npos) << counted << "\n" << metrics;
    EXPECT_NE(metrics.find("tarabel_services_log_refused_total 0"), std::string::npos);
    EXPECT_TRUE(h.engine.log.Contains(
        "TARABEL515: " + Base(*server) +
        "/log?network=Wifi&platform=" + std::string(platform::PlatformLabel()) +
        "&version=2.0%20beta%26x%3D1&build=1&message=A%26B%20c"));
    for (const std::string& line : h.engine.log.Recent())
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_FALSE(h.engine.log.Contains("passkey"));
    EXPECT_EQ(server->Output().find(key), std::string::npos);
}

}  // namespace
}  // namespace servicestest
