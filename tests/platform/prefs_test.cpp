/*
 * Exercises a string store that saves itself as prefs.json, using real files in a temporary
 * folder. The fixture creates an empty folder before a test and deletes it afterwards. A typical
 * test changes values through one Prefs or plants a damaged file, then opens another Prefs on the
 * same folder to see what a later run would load. The shared log tells whether a load complained.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
        // A parameterised test's name holds a slash, as in
        // "IsKeptAsideAndAFreshStoreStarts/Truncated", so the path can be two levels deep and
        // needs create_directories rather than create_directory.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File() const { return dir / "prefs.json"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line opens a store on it.
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::string Read(const fs::path& p) {
        std::stringstream s;
        // A missing or empty file inserts no characters and gives an empty string, so callers
        // compare contents without a separate existence check.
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
    // The first store has left its scope by now, so these values can come from the file alone.
    Prefs again(dir.string(), log);
    EXPECT_EQ(again.GetString("UserName"), "Ana \"la\" Peña");
    EXPECT_EQ(again.GetString("WinCount"), "3");
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_EQ(again.GetString("Gone", "fallback"), "fallback");
    again.DeleteAll();
    // The store that deleted everything is still alive here, so the deletion must have reached the
    // disk without help from its destructor.
    EXPECT_TRUE(Prefs(dir.string(), log).All().empty());
}

TEST_F(PrefsTest, EveryChangeIsOnDiskAtOnce) {
    Prefs prefs(dir.string(), log);
    prefs.SetString("PlaySounds", "True");
    // Read while the store is still open: a save put off until destruction would fail here.
    EXPECT_NE(Read(File()).find("PlaySounds"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsTest, InterruptedWriteLeavesTheOldValues) {
    { Prefs(dir.string(), log).SetString("WinCount", "7"); }
    // What a crash between writing the temporary file and the rename leaves behind.
    Write(dir / "prefs.json.tmp", "{\"WinCount\": \"8\", \"Lose");
    // The half-written file says 8 and prefs.json says 7. Loading has to ignore the leftover,
    // remove it, and not report it as damage to the real file.
    Prefs prefs(dir.string(), log);
    EXPECT_EQ(prefs.GetString("WinCount"), "7");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    EXPECT_FALSE(log.Contains("unreadable"));
}

// One damaged file: the name becomes the test's suffix, so it must be unique and made of letters,
// digits or underscores; the text is what prefs.json holds before loading.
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
        // rfind with position 0 can match at the start alone, which makes this a prefix test;
        // whatever follows the prefix may vary.
        if (name.rfind("prefs.json.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(Read(entry.path()), GetParam().text) << "kept byte for byte";
        }
    }
    EXPECT_EQ(aside, 1);
    // Setting the bad file aside must leave a store that still saves under the normal name.
    prefs.SetString("UserName", "Luis");
    EXPECT_EQ(Prefs(dir.string(), log).GetString("UserName"), "Luis");
}

// The second text is valid JSON but has an array at its root, so parsing without error is not
// enough to be accepted.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsCorrupt,
                         ::testing::Values(Corrupt{"Truncated", "{\"UserName\": \"Lu"},
                                           Corrupt{"NotAnObject", "[1, 2]"},
                                           Corrupt{"Garbage", "\x01\x02 not json"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Directory order is unspecified, so a caller comparing several copies has to sort them first.
std::vector<fs::path> CopiesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST_F(PrefsTest, ValuesThatAreNotTextAreDroppedAndTheRestKept) {
    const std::string damaged =
        R"({"WinCount": 3, "UserName": "Ana", "PlaySounds": false, "Nested": {"a": "b"},)"
        R"( "Nothing": null, "LoseCount": "5"})";
    Write(File(), damaged);
    Prefs prefs(dir.string(), log);
    EXPECT_EQ(prefs.All(),
              (std::map<std::string, std::string>{{"UserName", "Ana"}, {"LoseCount", "5"}}));
    // The keys are searched with their quotes, so a match means the log named that exact key.
    for (const char* key : {"\"WinCount\"", "\"PlaySounds\"", "\"Nested\"", "\"Nothing\""}) {
        EXPECT_TRUE(log.Contains(key)) << key;
    }
    EXPECT_FALSE(log.Contains("\"UserName\""));
    // Nothing is written until something changes, but the next write replaces the file: the
    // copy is there before it.
    EXPECT_EQ(Read(File()), damaged);
    const auto copies = CopiesIn(dir);
    // Fatal on failure, because the next check indexes copies[0].
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Read(copies[0]), damaged);
    prefs.SetString("WinCount", "0");
    Prefs again(dir.string(), log);
    EXPECT_EQ(again.GetString("UserName"), "Ana");
    EXPECT_EQ(again.GetString("WinCount"), "0");
    // The save left a clean file, so loading it again must not add a second copy.
    EXPECT_EQ(CopiesIn(dir).size(), 1u);
}

// The three rounds run quickly enough to fall in the same second usually, so a copy's name cannot
// rest on a whole-second time alone without one copy overwriting another.
TEST_F(PrefsTest, DamagedFilesWithinOneSecondKeepACopyEach) {
    const std::string files[] = {"{\"UserName\": \"Lu", R"({"WinCount": 3})", "[1]"};
    for (const std::string& text : files) {
        Write(File(), text);
        Prefs prefs(dir.string(), log);
        prefs.SetString("UserName", "Luis");  // the damaged file is gone from its own name
    }
    std::vector<std::string> kept;
    for (const auto& copy : CopiesIn(dir)) kept.push_back(Read(copy));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected(std::begin(files), std::end(files));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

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
    // The fixture's folder exists but received nothing, and an empty folder argument gives an
    // empty path.
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace platform
