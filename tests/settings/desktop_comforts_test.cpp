// The desktop's comforts among the settings: the sound level and how a store from before
// levels reads, full screen (the stored switch, the desktop and the keys), the table pace.
#include <gtest/gtest.h>

#include <string>

#include "headless_game.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "table/game_manager.h"

namespace {

// Checks that sound level, full screen and table pace follow from the text in the preference
// store, and that changing them reaches the audio, the desktop and the engine's pace. The tests
// build a headless game, set preferences directly or through Game_Settings, and then look at the
// value in force or at what the headless parts recorded. StoredLevel is one row of the sound
// table: the text under two keys and the level that must result.
struct StoredLevel {
    const char* playSounds;  // null: no such key
    const char* soundLevel;  // null: no such key
    SoundLevel reads;
};

TEST(SoundLevel, AStoreFromBeforeLevelsReadsOnAsNormalAndOffAsOff) {
    // A known SoundLevel decides by itself. When it is missing or unknown, PlaySounds decides:
    // exactly "True" or no key at all gives Normal, and other text such as "true" gives Off. So
    // "Deafening" reads as Normal beside "True" but as Off beside "False".
    const StoredLevel cases[] = {
        {"True", nullptr, SoundLevel::Normal},   {"False", nullptr, SoundLevel::Off},
        {"true", nullptr, SoundLevel::Off},      {nullptr, nullptr, SoundLevel::Normal},
        {"True", "Quiet", SoundLevel::Quiet},    {"True", "Loud", SoundLevel::Loud},
        {"False", "Off", SoundLevel::Off},       {"True", "Deafening", SoundLevel::Normal},
        {"False", "Deafening", SoundLevel::Off},
    };
    for (const StoredLevel& c : cases) {
        HeadlessGame h;
        auto& prefs = h.engine.prefs;
        // Emptying the store first makes a null in the table really mean an absent key, whatever
        // was written while the game was built.
        prefs.DeleteAll();
        if (c.playSounds) prefs.SetString("PlaySounds", c.playSounds);
        if (c.soundLevel) prefs.SetString("SoundLevel", c.soundLevel);
        SCOPED_TRACE(std::string(c.playSounds ? c.playSounds : "-") + " / " +
                     (c.soundLevel ? c.soundLevel : "-"));
        EXPECT_EQ(h.game.settings().SoundLevelInForce(), c.reads);
    }
}

TEST(SoundLevel, CyclesThroughFourLevelsKeepingTheSwitchInStep) {
    HeadlessGame h;
    Game_Settings& s = h.game.settings();
    auto& prefs = h.engine.prefs;
    // Starting from Off makes the first step land on Quiet, and the fourth step comes round to Off
    // again.
    s.SetSoundLevel(SoundLevel::Off);
    // PlaySounds is "False" only beside Off, so the two keys never contradict each other.
    const std::pair<const char*, const char*> expected[] = {
        {"Quiet", "True"}, {"Normal", "True"}, {"Loud", "True"}, {"Off", "False"}};
    for (const auto& [level, playSounds] : expected) {
        s.NextSoundLevel();
        EXPECT_EQ(prefs.GetString("SoundLevel"), level);
        EXPECT_EQ(prefs.GetString("PlaySounds"), playSounds) << level;
    }
    // The old switch sets the level too.
    s.SetPlaySounds(true);
    // The loop ended on Off, so switching sound on leads to Normal and not back to the last
    // audible level, Loud.
    EXPECT_EQ(s.SoundLevelInForce(), SoundLevel::Normal);
}

TEST(SoundLevel, ASoundPlaysAtTheLevelItHasWhenItPlays) {
    HeadlessGame h;
    Game_Settings& s = h.game.settings();
    Sound_Manager& sound = h.game.sound();
    // Normal is pinned to a gain of exactly 1. The other two are compared with SoundGain here, and
    // further down only checked to lie on the right side of 1.
    const std::pair<SoundLevel, float> levels[] = {
        {SoundLevel::Quiet, SoundGain(SoundLevel::Quiet)},
        {SoundLevel::Loud, SoundGain(SoundLevel::Loud)},
        {SoundLevel::Normal, 1.0f}};
    for (const auto& [level, gain] : levels) {
        s.SetSoundLevel(level);
        // The list of played sounds keeps growing through the loop, so each round compares with
        // its own starting size.
        const size_t before = h.audio.played.size();
        sound.PlayAudioWithDelay(Audio::ButtonPush, 0);
        EXPECT_EQ(h.audio.played.size(), before + 1) << Name(level);
        EXPECT_FLOAT_EQ(h.audio.gain, gain) << Name(level);
    }
    EXPECT_LT(SoundGain(SoundLevel::Quiet), 1);
    EXPECT_GT(SoundGain(SoundLevel::Loud), 1);
    // Off schedules nothing at all.
    s.SetSoundLevel(SoundLevel::Off);
    const size_t before = h.audio.played.size();
    sound.PlayAudioWithDelay(Audio::ButtonPush, 0.2f);
    // One second is well past the 0.2 s delay, so a sound that had been scheduled would have
    // played by now.
    h.Run(1);
    EXPECT_EQ(h.audio.played.size(), before);
}

TEST(FullScreen, TheKeysToggleItOnEveryScreenAndTheStoreRemembersIt) {
    HeadlessGame h;
    h.game.Start();
    h.Run(1);
    EXPECT_FALSE(h.desktop.fullScreen);
    h.engine.keys.Press(platform::GameKey::FullScreen);
    // No frame runs between the key press and these checks, so the listener must change both the
    // desktop and the store at once.
    EXPECT_TRUE(h.desktop.fullScreen);
    EXPECT_EQ(h.engine.prefs.GetString("FullScreen"), "True");
    h.Run(20);  // on to the main menu: still the same listener
    h.engine.keys.Press(platform::GameKey::FullScreen);
    EXPECT_FALSE(h.desktop.fullScreen);
    EXPECT_EQ(h.engine.prefs.GetString("FullScreen"), "False");
}

TEST(FullScreen, AGameStartsFullScreenWhenItWasLeftSo) {
    HeadlessGame h(1280, 720, {},
                   [](platform::Engine& e) { e.prefs.SetString("FullScreen", "True"); });
    // Building the game leaves the window as it was; the stored switch takes effect in Start.
    EXPECT_FALSE(h.desktop.fullScreen);
    h.game.Start();
    EXPECT_TRUE(h.desktop.fullScreen);
}

TEST(TablePace, NormalUnlessFastIsStored) {
    // The match is exact, so "fast" in small letters falls back to Normal.
    const std::pair<const char*, TablePace> cases[] = {
        {"Normal", TablePace::Normal}, {"Fast", TablePace::Fast}, {"fast", TablePace::Normal}};
    for (const auto& [stored, pace] : cases) {
        HeadlessGame h;
        h.engine.prefs.SetString("TablePace", stored);
        EXPECT_EQ(h.game.settings().TablePaceInForce(), pace) << stored;
    }
    HeadlessGame h;
    // With no key stored the pace counts as Normal, so a single toggle must store "Fast".
    h.engine.prefs.DeleteAll();
    h.game.settings().ToggleTablePace();
    EXPECT_EQ(h.engine.prefs.GetString("TablePace"), "Fast");
    EXPECT_EQ(PaceFactor(TablePace::Normal), 1.0f);
    EXPECT_EQ(PaceFactor(TablePace::Fast), 2.0f);
}

// The pace is taken when a game starts: a fast local game, an online game at the usual pace
// whatever the setting, and the menus always at the usual pace.
TEST(TablePace, OnlyALocalGameRunsFastAndTheMenusNever) {
    const std::pair<GameLocation, float> cases[] = {{GameLocation::Local, 2.0f},
                                                    {GameLocation::OnLine, 1.0f}};
    for (const auto& [location, pace] : cases) {
        HeadlessGame h;
        h.game.settings().SetTablePace(TablePace::Fast);
        // The location has to be set before the playing scene loads, because loading is when the
        // pace is chosen.
        h.game.gameManager().gameLocation = location;
        h.game.scenes().LoadScene(GameScene::_08_Playing_);
        EXPECT_EQ(h.engine.pace, pace);
        // Going idle must bring the pace back to 1. The local case shows the change, from 2; the
        // online case was at 1 already.
        h.game.gameManager().SetGameState(GameState::Idle);
        EXPECT_EQ(h.engine.pace, 1.0f);
    }
}

}  // namespace
