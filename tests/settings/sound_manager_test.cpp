// Sounds by id after a delay, honouring the sound setting at the moment of the call.
#include "settings/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "headless_game.h"
#include "settings/game_settings.h"

namespace {

int Count(const std::vector<std::string>& played, const std::string& name) {
    return static_cast<int>(std::count(played.begin(), played.end(), name));
}

TEST(SoundManager, WithSoundsOffNothingIsScheduledEvenIfSwitchedOnInTime) {
    HeadlessGame h;
    auto& settings = h.game.settings();
    settings.SetPlaySounds(false);
    // A sound that waits for its delay shows up as a playing tween, so an unchanged count proves
    // that the call left nothing behind.
    const int before = h.engine.tweens.PlayingCount();
    h.game.sound().PlayAudioWithDelay(Audio::YouWin, 0.333f);
    EXPECT_EQ(h.engine.tweens.PlayingCount(), before);
    h.Run(0.1f);
    // Switched on at 0.1 s, before the 0.333 s would have passed. The setting is read when the
    // call is made, so this comes too late to bring the sound back.
    settings.SetPlaySounds(true);
    h.Run(1);
    EXPECT_EQ(Count(h.audio.played, "YouWin"), 0);
}

TEST(SoundManager, PlaysOnceAfterTheDelayEvenIfSwitchedOffMeanwhile) {
    HeadlessGame h;
    h.game.settings().SetPlaySounds(true);
    h.game.sound().PlayAudioWithDelay(Audio::CardSlice, 0.5f);
    h.game.sound().PlayAudioWithDelay(Audio::CardSlice, 0.5f);  // sounds may overlap
    h.Run(0.4f);
    EXPECT_EQ(Count(h.audio.played, "CardSlice"), 0);
    // Switched off at 0.4 s, after both requests were accepted but before they are due at 0.5 s.
    // They still play, because the setting is not read again when the delay ends.
    h.game.settings().SetPlaySounds(false);
    h.Run(0.2f);
    EXPECT_EQ(Count(h.audio.played, "CardSlice"), 2);
    // A further second shows that neither request repeats.
    h.Run(1);
    EXPECT_EQ(Count(h.audio.played, "CardSlice"), 2);
}

TEST(SoundManager, ClipsAreFoundByTheIdsName) {
    HeadlessGame h;
    // The recording output of HeadlessGame knows every name.
    EXPECT_EQ(h.game.sound().GetAudioWithName(Audio::CardSlice), "CardSlice");
    EXPECT_EQ(h.game.sound().GetAudioWithName(Audio::ZSoftPop), "ZSoftPop");
    // One entry for each id, so a newly added Audio value must get its place in this list as well.
    EXPECT_EQ(h.game.sound().audioClips.size(), size_t(kAudioCount));
}

TEST(SoundManager, AnIdWithoutAClipPlaysNothing) {
    platform::EngineConfig config;
    // This output knows a single clip name, so every other id is left without a clip.
    platform::RecordingAudio audio({"CardSlice"});
    platform::Engine engine(config, audio);
    engine.log.SetEchoToStderr(false);
    Game game(engine);
    game.settings().SetPlaySounds(true);
    EXPECT_FALSE(game.sound().GetAudioWithName(Audio::YouWin).has_value());
    audio.played.clear();
    // The sound without a clip is asked for first, to show that it does not stop the one after it.
    game.sound().PlayAudioWithDelay(Audio::YouWin, 0);
    game.sound().PlayAudioWithDelay(Audio::CardSlice, 0);
    // Even with a delay of 0 the sounds are given a few frames to play before the list is checked.
    for (int i = 0; i < 10; ++i) engine.Step(1 / 60.f);
    EXPECT_EQ(audio.played, std::vector<std::string>{"CardSlice"});
}

}  // namespace
