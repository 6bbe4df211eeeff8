// Word lookup: keys in the selected language, texts that pass through, line breaks, and what
// a missing or damaged word table does to the game (one log line, "NOT_FOUND", no crash).
#include "settings/language_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "headless_game.h"
#include "platform/node.h"
#include "settings/game_settings.h"
#include "table/game_manager.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own under the test temp dir, removed afterwards.
struct TempDir {
    fs::path path;
    // The folder name comes only from `name`, so two live TempDirs with the same name would share
    // one folder, and the second would wipe the first.
    explicit TempDir(const std::string& name)
        : path(fs::path(::testing::TempDir()) / ("tarabel_words_" + name)) {
        // Clears whatever an earlier run left behind if it ended before the destructor ran;
        // otherwise the "missing" case could find an old words.xml. A path that does not exist is
        // no error here.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The overload taking an error code reports failure instead of throwing. A destructor is
        // noexcept by default, so a throw from here would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Returns the full path, ready for the loader. `file` may name subfolders, which are made
    // first.
    std::string Write(const std::string& file, const std::string& text) const {
        const fs::path p = path / file;
        fs::create_directories(p.parent_path());
        // Binary mode keeps each "\n" one byte on every platform. The stream is a temporary, so it
        // is flushed and closed at the end of this statement, before a caller can read the file.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

// Counts lines, not occurrences: a line holding the fragment twice adds one. It sees only what
// Recent() returns, so a test that calls ClearRecent first counts from that point.
int LinesContaining(const platform::Log& log, const std::string& fragment) {
    const auto& lines = log.Recent();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

TEST(Words, KeysAreLookedUpInTheSelectedLanguageAndOtherTextsPassThrough) {
    HeadlessGame h;
    Language_Manager& words = h.game.languageManager();
    // A key has an underscore at both ends. "_NO_SUCH_WORD_" has the shape but no entry, so it
    // reads NOT_FOUND, while "OK_" lacks the first underscore and comes back unchanged.
    struct Case {
        const char* language;
        const char* key;
        const char* want;
    } cases[] = {
        {"es", "_OK_", "Aceptar"},
        {"en", "_OK_", "OK"},
        {"ru", "_OK_", "ОК"},
        {"zh", "_OK_", "确定"},
        {"de", "_CANCEL_", "Abbrechen"},
        {"ja", "_CONF_LANG_", "言語"},
        {"fr", "_NO_SUCH_WORD_", "NOT_FOUND"},
        {"es", "Rematch?", "Rematch?"},  // not a key: shown as written
        {"ja", "OK_", "OK_"},
        {"es", "", ""},
        {"it", "Wait", "Wait"},
    };
    for (const Case& c : cases) {
        // One game serves all the cases, so each lookup has to follow the language set just before
        // it, not one remembered from start-up.
        h.game.settings().SetSelectedLanguage(std::string(c.language));
        EXPECT_EQ(words.GetWord(c.key), c.want) << c.language << " " << c.key;
    }
}

TEST(Words, ASceneTextKeepsItsWordUntilItIsTranslatedAgain) {
    HeadlessGame h;
    h.game.settings().SetSelectedLanguage(LanguagesID::es);
    platform::Node& label = h.engine.sceneRoot().AddChild("Label");
    label.text = platform::Text{.text = "_REMATCH_"};
    // Start overwrites the key in the node's text with the word. The node's text no longer holds
    // "_REMATCH_" afterwards, which is why the later change of language leaves the label in
    // Spanish.
    Language_3DText::Start(label, h.game.languageManager());
    EXPECT_EQ(label.text->text, "¿Revancha?");

    h.game.settings().SetSelectedLanguage(LanguagesID::de);
    EXPECT_EQ(h.game.settings().SelectedLanguage(), "de");  // stored at once
    EXPECT_EQ(label.text->text, "¿Revancha?");
    EXPECT_EQ(h.game.languageManager().GetWord("_REMATCH_"), "Revanche?");

    // A node without a text must be left without one: Start may neither read the empty optional
    // nor fill it in.
    platform::Node& bare = h.engine.sceneRoot().AddChild("NoText");
    Language_3DText::Start(bare, h.game.languageManager());
    EXPECT_FALSE(bare.text.has_value());
}

TEST(Words, BackslashNInTheFileIsALineBreak) {
    TempDir dir("breaks");
    // In these raw strings \n is two characters, a backslash and an n, just as a translator types
    // it in the file. The expected values below are ordinary literals, where "\n" is one line
    // break and "a\\b" has a single backslash, so only the pair backslash-n is converted.
    const std::string path = dir.Write(
        "w.xml", R"(<Data><en Key="_TWO_" Val="Good game!\nBye!"/><en Key="_ONE_" Val="a\b"/>)"
                 R"(<en Key="_END_" Val="x\n"/><es Key="_TWO_" Val="\n\n"/></Data>)");
    const WordTableLoad load = LoadWordTable(path, {"es", "en"});
    EXPECT_EQ(load.problem, "");
    EXPECT_EQ(load.languages.at("en").at("_TWO_"), "Good game!\nBye!");
    EXPECT_EQ(load.languages.at("en").at("_ONE_"), "a\\b");
    EXPECT_EQ(load.languages.at("en").at("_END_"), "x\n");
    EXPECT_EQ(load.languages.at("es").at("_TWO_"), "\n\n");

    // The shipped bubble text shows on two lines in every language.
    HeadlessGame h;
    // The cast from the index relies on the LanguagesID values running from 0 to kLanguageCount -
    // 1 without a gap.
    for (int i = 0; i < kLanguageCount; ++i) {
        h.game.settings().SetSelectedLanguage(LanguagesID(i));
        const std::string word = h.game.languageManager().GetWord("_GOOD_GAME_BYE_");
        EXPECT_EQ(std::count(word.begin(), word.end(), '\n'), 1) << word;
        // A backslash left in the word would mean an escape was not converted and would be shown
        // to the player.
        EXPECT_EQ(word.find('\\'), std::string::npos) << word;
    }
}

TEST(Words, AnUnknownStoredLanguageIsSaidOnceAndReadAsTheDefault) {
    // The value goes into the store through the hook, before the game is made, so the game meets
    // it as a preference saved by an earlier run.
    HeadlessGame h(1280, 720, {},
                   [](platform::Engine& e) { e.prefs.SetString("SelectedLanguage", "xx"); });
    Language_Manager& words = h.game.languageManager();
    // Two different lookups, so that a message written on every lookup would be counted twice
    // below and fail the test.
    EXPECT_EQ(words.GetWord("_OK_"), "Aceptar");
    EXPECT_EQ(words.GetWord("_CANCEL_"), "Cancelar");
    EXPECT_EQ(LinesContaining(h.engine.log, "SelectedLanguage \"xx\" is unknown, using es"), 1);
    EXPECT_EQ(h.game.settings().SelectedLanguage(), "xx");  // left as stored
}

// A damaged table: one line naming the file and the fault; every key reads NOT_FOUND.
TEST(Words, AMissingOrDamagedTableIsOneLineAndNotFound) {
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        const char* problem;
    } cases[] = {
        {"missing", nullptr, "file not found"},
        {"cut", "<Data>\n<es Key=\"_OK_\" Val=\"Aceptar\"/>\n<en Key=\"_OK_\" Val=\"OK\"\n",
         "not well-formed XML at line 3"},
        {"notxml", "just some words", "not well-formed XML at line 1"},
        {"otherroot", "<Words><es Key=\"_OK_\" Val=\"Aceptar\"/></Words>", "no top element"},
        {"nolanguage", "<Data><fr Key=\"_OK_\" Val=\"OK\"/></Data>", "no words for es, en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(c.name);
        const std::string path = (dir.path / "words.xml").string();
        // With null content nothing is written, and `path` names a file that does not exist in a
        // folder that does.
        if (c.content) dir.Write("words.xml", c.content);
        HeadlessGame h;
        Language_Manager& words = h.game.languageManager();
        // The languages and the file are fields that Load reads, so both have to be set before the
        // call.
        words.languageIDs = {"es", "en"};
        words.languagesXMLFile = path;  // an absolute path stands as it is
        // Drops the lines written while the game was being made, so the count of exactly one
        // covers Load alone.
        h.engine.log.ClearRecent();
        words.Load();
        EXPECT_EQ(h.engine.log.Recent().size(), 1u);
        EXPECT_EQ(LinesContaining(h.engine.log, path), 1);
        EXPECT_EQ(LinesContaining(h.engine.log, c.problem), 1);
        // The game was made with the shipped table, which does have "_OK_". NOT_FOUND therefore
        // also shows that a failed Load does not leave the earlier words in use.
        EXPECT_EQ(words.GetWord("_OK_"), "NOT_FOUND");
        EXPECT_EQ(words.GetWord("Plain text"), "Plain text");
    }
}

// The whole game with no word table: it still opens, deals and plays a game to its end.
TEST(Words, WithoutAWordTableTheGameStartsAndPlays) {
    TempDir assets("assets");
    // Links every entry of the real asset folder except Words, so the word table is the one thing
    // the game lacks. Removing the temp folder later deletes the links, not the assets they point
    // to.
    for (const auto& entry : fs::directory_iterator(TARABEL_ASSET_DIR)) {
        if (entry.path().filename() != "Words") {
            fs::create_symlink(entry.path(), assets.path / entry.path().filename());
        }
    }
    // Built by hand because HeadlessGame's set-up has no field for the asset folder. Audio, engine
    // and game are declared in this order so that they are destroyed in reverse, each before the
    // object it was given.
    platform::EngineConfig config;
    config.seed = 515;
    config.assetDir = assets.path.string();
    platform::RecordingAudio audio;
    platform::Engine engine(config, audio);
    // Has to come before the game is made, or the game's start-up lines would reach stderr.
    engine.log.SetEchoToStderr(false);
    Game game(engine, GameOptions{.autoplay = true, .play = true});
    EXPECT_TRUE(engine.log.Contains("Word table " + (assets.path / "Words/words.xml").string() +
                                    ": file not found; texts show NOT_FOUND"));
    EXPECT_EQ(game.languageManager().GetWord("_OK_"), "NOT_FOUND");

    game.Start();
    bool played = false;
    // The limit is 36000 frames, 600 s of game time. It turns a game that gets stuck into a failed
    // check instead of an endless loop; a finished game leaves the loop at once.
    for (int frame = 0; frame < 60 * 600 && !played; ++frame) {
        engine.Step(1 / 60.f);
        played = game.gameManager().gameState() == GameState::GameFinished;
    }
    EXPECT_TRUE(played);
}

}  // namespace
