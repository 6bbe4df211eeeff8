#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/resources.h"

namespace platform {
namespace {
// Enough for a deck landing card by card under a melody.
constexpr int kChannels = 24;

void LimitMix(void* data, Uint8* stream, int bytes) {
    auto* limiter = static_cast<Limiter*>(data);
    const int frames = bytes / int(sizeof(int16_t) * limiter->Channels());
    limiter->Process(reinterpret_cast<int16_t*>(stream), frames);
}
}  // namespace

MixerAudio::MixerAudio() {
    // A machine without sound hardware (a server, CI) has no /dev/snd: ALSA would only fill
    // stderr with its complaints, so only the sound servers are tried there.
    if (!SDL_getenv("SDL_AUDIODRIVER") && access("/dev/snd", F_OK) != 0) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    }
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) {
        error_ = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; OGG is optional
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = Mix_GetError();
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The limiter works on 16-bit samples; another format plays at full level without it.
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS) {
        limiter_ = std::make_unique<Limiter>(frequency, channels);
        Mix_Volume(-1, int(MIX_MAX_VOLUME * Limiter::kMixLevel));
        Mix_SetPostMix(LimitMix, limiter_.get());
    }
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
    }
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Bind(const Resources& resources, Log& log) {
    resources_ = &resources;
    log_ = &log;
    if (!open_) log.Line("TARABEL515: No sound device, playing silently: " + error_);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::string file = resources_->ClipPath(name);  // logs a missing clip once
    if (!file.empty()) {
        chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) log_->Line("TARABEL515: Cannot load sound " + file + ": " + Mix_GetError());
    }
    chunks_[name] = chunk;
    return chunk;
}

void MixerAudio::PlayClip(const std::string& name) {
    if (!open_ || !resources_) return;
    Mix_Chunk* chunk = Chunk(name);
    // All channels busy: this sound is dropped rather than cutting one that plays.
    if (chunk) Mix_PlayChannel(-1, chunk, 0);
}

void MixerAudio::SetGain(float gain) {
    if (gain == gain_) return;
    gain_ = gain;
    // Clips mix below full level so that a loud level has room above the usual one.
    if (open_)
        Mix_Volume(-1,
                   std::clamp(int(MIX_MAX_VOLUME * Limiter::kMixLevel * gain), 0, MIX_MAX_VOLUME));
}

bool MixerAudio::HasClip(const std::string& name) const {
    return resources_ && !resources_->ClipPath(name).empty();
}

}  // namespace platform
