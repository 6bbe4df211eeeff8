#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

struct PrefsTest : ::testing::Test {
    Log log;
    fs::path dir;
    void SetUp() override {
        log.SetEchoToStderr(false);
        dir =
            fs::temp_directory_path() /
            ("tarabel-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File() const { return dir / "prefs.json"; }
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::string Read(const fs::path& p) {
        std::stringstream s;
        s << std::ifstream(p).rdbuf();
        return s.str();
    }
};

TEST_F(PrefsTest, SurvivesARestart) {
    {
        Prefs prefs(dir.string(), log);
        prefs.SetString("UserName", "Ana \"la\" Peña");
        prefs.SetString("WinCount", "3");
        prefs.SetString("Gone", "x");
        prefs.DeleteKey("Gone");
    }
    Prefs again(dir.string(), log);
    EXPECT_EQ(again.GetString("UserName"), "Ana \"la\" Peña");
    EXPECT_EQ(again.GetString("WinCount"), "3");
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_EQ(again.GetString("Gone", "fallback"), "fallback");
    again.DeleteAll();
    EXPECT_TRUE(Prefs(dir.string(), log).All().empty());
}

TEST_F(PrefsTest, EveryChangeIsOnDiskAtOnce) {
    Prefs prefs(dir.string(), log);
    prefs.SetString("PlaySounds", "True");
    EXPECT_NE(Read(File()).find("PlaySounds"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsTest, InterruptedWriteLeavesTheOldValues) {
    { Prefs(dir.string(), log).SetString("WinCount", "7"); }
    // What a crash between writing the temporary file and the rename leaves behind.
    Write(dir / "prefs.json.tmp", "{\"WinCount\": \"8\", \"Lose");
    Prefs prefs(dir.string(), log);
    EXPECT_EQ(prefs.GetString("WinCount"), "7");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    EXPECT_FALSE(log.Contains("unreadable"));
}

struct Corrupt {
    const char* name;
    const char* text;
};

class PrefsCorrupt : public PrefsTest, public ::testing::WithParamInterface<Corrupt> {};

TEST_P(PrefsCorrupt, IsKeptAsideAndAFreshStoreStarts) {
    Write(File(), GetParam().text);
    Prefs prefs(dir.string(), log);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(log.Contains("unreadable"));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(Read(entry.path()), GetParam().text) << "kept byte for byte";
        }
    }
    EXPECT_EQ(aside, 1);
    prefs.SetString("UserName", "Luis");
    EXPECT_EQ(Prefs(dir.string(), log).GetString("UserName"), "Luis");
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsCorrupt,
                         ::testing::Values(Corrupt{"Truncated", "{\"UserName\": \"Lu"},
                                           Corrupt{"NotAnObject", "[1, 2]"},
                                           Corrupt{"NotText", "{\"WinCount\": 3}"},
                                           Corrupt{"Garbage", "\x01\x02 not json"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, MissingFolderIsMadeOnFirstWrite) {
    const fs::path nested = dir / "a" / "b";
    Prefs(nested.string(), log).SetString("K", "V");
    EXPECT_EQ(Prefs(nested.string(), log).GetString("K"), "V");
}

TEST_F(PrefsTest, MemoryOnlyStoreWritesNothing) {
    Prefs prefs("", log);
    prefs.SetString("K", "V");
    EXPECT_EQ(prefs.GetString("K"), "V");
    EXPECT_TRUE(prefs.Path().empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace platform
