/*
 * Looks up pictures, sounds and plain files by name in a small asset tree built on disk, and
 * checks the log lines that failed lookups leave. The fixture writes the tree before each test and
 * removes it afterwards; the lookups return a full path, or an empty string when nothing fits. A
 * separate test covers the log itself, both its recent lines in memory and its file.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

struct ResourcesTest : ::testing::Test {
    Log log;
    fs::path dir;
    void SetUp() override {
        log.SetEchoToStderr(false);
        dir = fs::temp_directory_path() /
              (std::string("tarabel-assets-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Oros07 and WhistleOut exist in two formats to show which one wins; flag-mx and CardSlice
        // exist in one, to show the fallback.
        for (const char* f :
             {"CardSprites/SpanishDeck/Oros07.svg", "CardSprites/SpanishDeck/Oros07.png",
              "WorldFlags/flag-mx.png", "Audio/CardSlice.ogg", "Audio/WhistleOut.wav",
              "Audio/WhistleOut.ogg", "Words/words.xml"}) {
            // An ofstream does not create folders, so the parent has to exist first. Repeating
            // this for a folder already made does no harm.
            fs::create_directories((dir / f).parent_path());
            std::ofstream(dir / f) << "x";
        }
    }
    void TearDown() override { fs::remove_all(dir); }
    int MissingLines() const {
        int n = 0;
        for (const auto& line : log.Recent())
            n += line.rfind("TARABEL515: Missing resource", 0) == 0;
        return n;
    }
};

TEST_F(ResourcesTest, FindsPicturesSvgFirstThenPng) {
    Resources r(dir.string(), log);
    EXPECT_EQ(r.PicturePath("CardSprites/SpanishDeck/Oros07"),
              (dir / "CardSprites/SpanishDeck/Oros07.svg").string());
    EXPECT_EQ(r.PicturePath("WorldFlags/flag-mx"), (dir / "WorldFlags/flag-mx.png").string());
    // A name that already carries its extension is also accepted.
    EXPECT_EQ(r.PicturePath("WorldFlags/flag-mx.png"), (dir / "WorldFlags/flag-mx.png").string());
    EXPECT_EQ(r.PicturePath("CardSprites/SpanishDeck"), "") << "a folder is no picture";
}

TEST_F(ResourcesTest, FindsClipsByNameWavFirstThenOgg) {
    Resources r(dir.string(), log);
    EXPECT_EQ(r.ClipPath("WhistleOut"), (dir / "Audio/WhistleOut.wav").string());
    EXPECT_EQ(r.ClipPath("CardSlice"), (dir / "Audio/CardSlice.ogg").string());
    EXPECT_EQ(r.FilePath("Words/words.xml"), (dir / "Words/words.xml").string());
}

TEST_F(ResourcesTest, MissingResourceIsLoggedOnceAndEmpty) {
    Resources r(dir.string(), log);
    EXPECT_EQ(r.PicturePath("CardSprites/SpanishDeck/Copas11"), "");
    EXPECT_EQ(r.PicturePath("CardSprites/SpanishDeck/Copas11"), "");
    EXPECT_EQ(r.ClipPath("Nope"), "");
    EXPECT_EQ(r.ClipPath("Nope"), "");
    // Four failed lookups of two names give two lines. The count is taken before the folder lookup
    // below, which is a further miss.
    EXPECT_EQ(MissingLines(), 2);
    EXPECT_TRUE(log.Contains("TARABEL515: Missing resource CardSprites/SpanishDeck/Copas11"));
    // A clip is reported with its folder but without an extension, since more than one was tried.
    EXPECT_TRUE(log.Contains("TARABEL515: Missing resource Audio/Nope"));
    // A directory is not a picture.
    EXPECT_EQ(r.FilePath("Words"), "");
}

TEST(LogTest, KeepsRecentLinesAndWritesTheFile) {
    Log log;
    log.SetEchoToStderr(false);
    const fs::path file = fs::temp_directory_path() / "tarabel-log-test.txt";
    ASSERT_TRUE(log.OpenFile(file.string()));
    log.Line("TARABEL515: Load scene _01_Splash_");
    EXPECT_TRUE(log.Contains("Load scene _01_Splash_"));
    EXPECT_FALSE(log.Contains("_02_Setup_"));
    // The log still has the file open, so the line must be flushed as it is written to be readable
    // here.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "TARABEL515: Load scene _01_Splash_");
    EXPECT_FALSE(log.OpenFile("/nonexistent-dir/x/log.txt"));
    fs::remove(file);
}

}  // namespace
}  // namespace platform
