#pragma once
// The game's short sounds, played by id after a delay through the engine's sound output. The
// sound setting is read when a sound is asked for: a sound asked for while sounds are off is
// never scheduled, and switching sounds off does not cancel those already scheduled.
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_vocabulary.h"

namespace platform {
class Node;
}
class SettingsContext;

class Sound_Manager {
  public:
    explicit Sound_Manager(SettingsContext& game);
    ~Sound_Manager();
    Sound_Manager(const Sound_Manager&) = delete;
    Sound_Manager& operator=(const Sound_Manager&) = delete;

    // The clips the sound output knows, by name, in the order of the sound ids.
    std::vector<std::string> audioClips;

    // After `delay` seconds (at once for 0), plays the clip of `id` once, if sounds are on now.
    void PlayAudioWithDelay(Audio id, float delay);
    // The first clip named as the id ("CardSlice" for Audio::CardSlice), or none.
    std::optional<std::string> GetAudioWithName(Audio id) const;

  private:
    void Play(Audio id);

    SettingsContext& game_;
    // Owner of the pending sounds; lives the whole run, so scene changes keep them.
    platform::Node& node_;
};
