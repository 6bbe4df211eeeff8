// The shipped game config: every key has text, and a damaged file is one clear log line.
#include "settings/game_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/headless_game.h"

namespace {

// Looks at the config from two sides: as a started headless game holds it, and as Load returns it
// for a file written to a temp folder. Load takes the engine's log and reports there, so both
// tests read the log as well as the values.
TEST(GameConfig, TheShippedFileHasEveryAddress) {
    support::HeadlessGame h;
    const GameConfig& c = h.game.config();
// The key list applies this macro to each of its names, so a key added to the list is checked here
// too; #name puts the key into the failure message.
#define TARABEL_CONFIG_EXPECT(name) EXPECT_FALSE(c.name.empty()) << #name;
    TARABEL_CONFIG_KEYS(TARABEL_CONFIG_EXPECT)
#undef TARABEL_CONFIG_EXPECT
    EXPECT_EQ(c.storePage.rfind("https://", 0), 0u);
    EXPECT_EQ(c.reservedNameDevice.size(), 32u);
    EXPECT_FALSE(h.engine.log.Contains("Game config"));
}

TEST(GameConfig, AMissingOrDamagedFileIsOneLineAndLeavesTheValuesEmpty) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "tarabel_config_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* content;  // null: no file
        const char* said;
    };
    // The third file also lacks keys such as supportEmail, yet one log line is still expected.
    for (const Case c : {Case{nullptr, "file not found"}, Case{"{ not json", "not a JSON object"},
                         Case{R"({"storePage": 7, "ratePage": "r"})", "no text for storePage"}}) {
        support::HeadlessGame h;
        const std::string path = (dir / "config.json").string();
        // The first case needs the file absent, even if an interrupted run left one behind.
        std::filesystem::remove(path);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        if (c.content) std::ofstream(path) << c.content;
        // Starting the game may log lines of its own; the count below must see only Load's.
        h.engine.log.ClearRecent();
        const GameConfig config = GameConfig::Load(path, h.engine.log);
        EXPECT_TRUE(config.storePage.empty());
        ASSERT_EQ(h.engine.log.Recent().size(), 1u) << c.said;
        EXPECT_NE(h.engine.log.Recent().front().find(path), std::string::npos);
        EXPECT_NE(h.engine.log.Recent().front().find(c.said), std::string::npos);
        // Only the third case gets here: a good value survives beside a bad one.
        if (c.content && std::string(c.content).find("ratePage") != std::string::npos) {
            EXPECT_EQ(config.ratePage, "r");
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
