#pragma once
// Sound output. The SDL front end plays clips through SDL2_mixer; the headless one records what
// would have played (tests read it).
#include <string>
#include <vector>

namespace platform {

class Audio {
  public:
    virtual ~Audio() = default;
    // Plays a clip once by name; several may overlap. A clip that does not exist plays nothing.
    virtual void PlayClip(const std::string& name) = 0;
    virtual bool HasClip(const std::string& name) const = 0;
    // Loudness of every clip, playing or to come: 1 is the usual level, 0 silent.
    virtual void SetGain(float gain) = 0;
};

// Plays nothing; remembers the names asked for, in order.
class RecordingAudio : public Audio {
  public:
    explicit RecordingAudio(std::vector<std::string> known = {}) : known_(std::move(known)) {}
    void PlayClip(const std::string& name) override { played.push_back(name); }
    bool HasClip(const std::string& name) const override;
    void SetGain(float g) override { gain = g; }
    std::vector<std::string> played;
    float gain = 1;

  private:
    std::vector<std::string> known_;  // empty: every name counts as known
};

}  // namespace platform
