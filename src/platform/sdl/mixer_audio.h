#pragma once
// Sound through SDL2_mixer: each clip is loaded once from the resources and played on the
// first free channel, so several sounds overlap, and the mix goes through a limiter so that
// no number of them at once clips. Without a sound device (a server, CI) it stays silent and
// says so once in the log.
#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/sdl/limiter.h"

struct Mix_Chunk;

namespace platform {

class Log;
class Resources;

class MixerAudio : public Audio {
  public:
    // Opens the sound device. The engine (and with it the resources) is made after the
    // audio it is given, so clips can play only once Bind has been called.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void Bind(const Resources& resources, Log& log);
    bool DeviceOpen() const { return open_; }

    void PlayClip(const std::string& name) override;
    bool HasClip(const std::string& name) const override;
    void SetGain(float gain) override;

  private:
    Mix_Chunk* Chunk(const std::string& name);

    bool subsystem_ = false, open_ = false;
    std::string error_;
    float gain_ = 1;
    const Resources* resources_ = nullptr;
    Log* log_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the clip could not be loaded
    // Works on the audio thread only, from the mixer's last step.
    std::unique_ptr<Limiter> limiter_;
};

}  // namespace platform
