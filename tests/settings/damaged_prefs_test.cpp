// A preferences file that was edited by hand, damaged or written by a later version, met the
// way a player meets it: the file lies in the preference folder and the game starts on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "settings/table.h"
#include "support/headless_game.h"

namespace {
namespace fs = std::filesystem;

// A test's name from the stored text it starts on.
template <class Case>
std::string StoredName(const ::testing::TestParamInfo<Case>& info) {
    const std::string stored = info.param.stored;
    return stored.empty() ? "Empty" : stored;
}

// Splash and set-up screens, then the main menu starts a local game: the table is up by then.
constexpr float kUntilTheTableIsUp = 14;

std::string ReadFile(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

class DamagedPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = fs::temp_directory_path() /
              ("tarabel-damaged-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void WritePrefs(const std::string& text) {
        std::ofstream(dir / "prefs.json", std::ios::binary) << text;
    }

    // The game started on the folder, as `--prefs DIR --play` starts it, up to its table.
    std::unique_ptr<support::HeadlessGame> StartGame(const std::string& logFile = "") {
        auto h = std::make_unique<support::HeadlessGame>(support::HeadlessSetup{
            .options = {.play = true}, .prefsDir = dir.string(), .logFile = logFile});
        h->game.Start();
        h->Run(kUntilTheTableIsUp);
        EXPECT_EQ(h->game.scenes().CurrentScene(), GameScene::_08_Playing_);
        return h;
    }

    // The copies of damaged files kept beside the store.
    std::vector<fs::path> Copies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    static int LinesWith(const support::HeadlessGame& h, const std::string& fragment) {
        const auto& lines = h.engine.log.Recent();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }

    fs::path dir;
};

// --- the deck style ---

struct StoredStyle {
    const char* stored;
    const char* drawn;   // the picture folder every card face comes from
    const char* centre;  // the centre place's icon
    bool noted;          // one log line says the stored style is unknown
};

class DamagedDeckStyle : public DamagedPrefs, public ::testing::WithParamInterface<StoredStyle> {};

TEST_P(DamagedDeckStyle, FacesSuitsAndTheCentreIconAllComeFromOneKnownStyle) {
    const StoredStyle& c = GetParam();
    WritePrefs(nlohmann::json{{"SelectedDeckStyle", c.stored}}.dump());
    auto h = StartGame();

    const std::string folder = std::string("CardSprites/") + c.drawn + "/";
    const auto& suits = h->deck.myDeckStyles.at(c.drawn);
    ASSERT_EQ(h->deck.CardsList.size(), 40u);
    for (const Card* card : h->deck.CardsList) {
        const std::string& face = card->node().sprite->picture;
        EXPECT_EQ(face.rfind(folder, 0), 0u) << face;
        EXPECT_FALSE(h->engine.resources.PicturePath(face).empty()) << "blank face " << face;
        EXPECT_NE(std::find(suits.begin(), suits.end(), card->Suit), suits.end()) << card->Suit;
    }
    ASSERT_NE(h->dealer.Center->_icon, nullptr);
    EXPECT_EQ(h->dealer.Center->_icon->sprite->picture, c.centre);
    EXPECT_EQ(LinesWith(*h, "Stored SelectedDeckStyle"), c.noted ? 1 : 0);
    EXPECT_EQ(LinesWith(*h, "Missing resource"), 0);
    // The stored text is not rewritten: a later version that wrote it can still read it.
    EXPECT_EQ(h->engine.prefs.GetString("SelectedDeckStyle"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedDeckStyle,
    ::testing::Values(StoredStyle{"Tarot", "SpanishDeck", "Table/CoinCenter", true},
                      StoredStyle{"englishdeck", "SpanishDeck", "Table/CoinCenter", true},
                      StoredStyle{"", "SpanishDeck", "Table/CoinCenter", true},
                      StoredStyle{"EnglishDeck", "EnglishDeck", "Table/SpadeCenter", false},
                      StoredStyle{"LegacyDeck", "LegacyDeck", "Table/CoinCenter", false}),
    StoredName<StoredStyle>);

// --- the table colour ---

struct StoredColour {
    const char* stored;
    const char* baize;
    bool noted;
};

class DamagedTableColour : public DamagedPrefs,
                           public ::testing::WithParamInterface<StoredColour> {};

TEST_P(DamagedTableColour, AnUnknownColourShowsTheGreenBaize) {
    const StoredColour& c = GetParam();
    WritePrefs(nlohmann::json{{"SelectedTableColor", c.stored}}.dump());
    auto h = StartGame();
    const std::string& picture = h->game.table().node().sprite->picture;
    EXPECT_EQ(picture, c.baize);
    EXPECT_FALSE(h->engine.resources.PicturePath(picture).empty());
    EXPECT_EQ(LinesWith(*h, "Stored SelectedTableColor"), c.noted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, DamagedTableColour,
                         ::testing::Values(StoredColour{"Purple", "Table/TableGreen", true},
                                           StoredColour{"green", "Table/TableGreen", true},
                                           StoredColour{"", "Table/TableGreen", true},
                                           StoredColour{"Blue", "Table/TableBlue", false}),
                         StoredName<StoredColour>);

// --- values that are not text ---

TEST_F(DamagedPrefs, AValueOfTheWrongTypeCostsOnlyItsOwnKey) {
    const std::string damaged =
        R"({"WinCount": 3, "LoseCount": "5", "DrawCount": "2", "SelectedTableColor": "Red",)"
        R"( "UserName": "Ana", "PlaySounds": false, "Deal8Cards": "True"})";
    WritePrefs(damaged);
    {
        auto h = StartGame();
        Game_Settings& s = h->game.settings();
        EXPECT_EQ(h->game.table().node().sprite->picture, "Table/TableRed");
        EXPECT_EQ(s.UserName(), "Ana");
        EXPECT_EQ(s.LoseCount(), 5);
        EXPECT_EQ(s.DrawCount(), 2);
        EXPECT_TRUE(s.Deal8Cards());
        EXPECT_EQ(s.WinCount(), 0);   // bad: its default
        EXPECT_TRUE(s.PlaySounds());  // bad: its default (a fresh install makes sound)
        EXPECT_EQ(LinesWith(*h, "\"WinCount\""), 1);
        EXPECT_EQ(LinesWith(*h, "\"PlaySounds\""), 1);

        const auto copies = Copies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), damaged) << "the file as it was, byte for byte";
        // The store itself is readable again, every value text.
        const auto stored = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
        EXPECT_EQ(stored.at("SelectedTableColor"), "Red");
        EXPECT_EQ(stored.at("WinCount"), "0");
        for (const auto& [key, value] : stored.items()) EXPECT_TRUE(value.is_string()) << key;
    }
    // The next start finds a sound file: the same settings, nothing more set aside.
    auto again = StartGame();
    EXPECT_EQ(again->game.table().node().sprite->picture, "Table/TableRed");
    EXPECT_EQ(again->game.settings().UserName(), "Ana");
    EXPECT_EQ(again->game.settings().LoseCount(), 5);
    EXPECT_EQ(Copies().size(), 1u);
    EXPECT_EQ(LinesWith(*again, "unreadable"), 0);
}

TEST_F(DamagedPrefs, AFileThatIsNotJsonIsSetAsideWholeAndAFreshOneStarted) {
    const std::string damaged = R"({"WinCount": "3", "SelectedTableColor": "Red")";
    WritePrefs(damaged);
    auto h = StartGame();
    EXPECT_EQ(h->game.table().node().sprite->picture, "Table/TableGreen");
    EXPECT_EQ(h->game.settings().WinCount(), 0);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damaged);
    const auto fresh = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
    EXPECT_EQ(fresh.at("SelectedTableColor"), "Green");
}

// --- where the notice goes ---

TEST_F(DamagedPrefs, TheNoticeOfADamagedFileReachesTheLogFile) {
    WritePrefs("not json at all");
    const fs::path logFile = dir / "game.log";
    { auto h = StartGame(logFile.string()); }
    const std::string written = ReadFile(logFile);
    EXPECT_NE(written.find("unreadable"), std::string::npos) << written;
    EXPECT_NE(written.find("Load scene _08_Playing_"), std::string::npos) << "one log, start on";
}

}  // namespace
