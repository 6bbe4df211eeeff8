#include "settings/sound_manager.h"

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/settings_context.h"

Sound_Manager::Sound_Manager(SettingsContext& game)
    : game_(game), node_(game.engine().root().AddChild("Sound_Manager")) {
    for (int i = 0; i < kAudioCount; ++i) {
        const char* name = Name(static_cast<Audio>(i));
        if (game_.engine().audio.HasClip(name)) audioClips.emplace_back(name);
    }
}

// Its node's death cancels the sounds still waiting.
Sound_Manager::~Sound_Manager() {
    node_.Destroy();
}

void Sound_Manager::PlayAudioWithDelay(Audio id, float delay) {
    if (!game_.settings().PlaySounds()) return;
    if (delay <= 0) {
        Play(id);
        return;
    }
    // The delayed call belongs to node_, not to a scene's node, so a sound asked for just before a
    // scene change still plays.
    game_.engine().tweens.DelayedCall(node_, delay, [this, id] { Play(id); });
}

std::optional<std::string> Sound_Manager::GetAudioWithName(Audio id) const {
    const std::string name = Name(id);
    for (const std::string& clip : audioClips) {
        if (clip == name) return clip;
    }
    return std::nullopt;
}

void Sound_Manager::Play(Audio id) {
    auto clip = GetAudioWithName(id);
    if (!clip) return;
    // The level as it stands when the sound plays. Turning sounds off cancels none already
    // asked for: those keep the last level.
    const SoundLevel level = game_.settings().SoundLevelInForce();
    if (level != SoundLevel::Off) game_.engine().audio.SetGain(SoundGain(level));
    game_.engine().audio.PlayClip(*clip);
}
