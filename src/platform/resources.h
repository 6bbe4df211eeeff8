#pragma once
// Resources by path: pictures ("CardSprites/SpanishDeck/Oros07" -> assets/<path>.svg or .png)
// and sound clips by name ("CardSlice" -> assets/Audio/CardSlice.wav or .ogg). A missing
// resource is logged once ("TARABEL515: Missing resource ...") and the game goes on without it.
#include <map>
#include <string>

namespace platform {

class Log;

class Resources {
  public:
    Resources(std::string assetDir, Log& log);

    const std::string& AssetDir() const { return assetDir_; }
    // Full file path of a picture, or empty (logged once) when none exists.
    std::string PicturePath(const std::string& path) const;
    // Full file path of a sound clip by its name, or empty (logged once).
    std::string ClipPath(const std::string& name) const;
    // Full file path of any other shipped file (e.g. "Words/words.xml"), or empty.
    std::string FilePath(const std::string& relative) const;

  private:
    std::string Resolve(const std::string& stem, const char* const* extensions, int n) const;
    std::string assetDir_;
    Log& log_;
    mutable std::map<std::string, std::string> cache_;
};

}  // namespace platform
