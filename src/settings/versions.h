#pragma once
// This build's version and the newest published one. The call-home fills LatestVersion when
// its answer arrives; until then it is empty and nothing waits for it.
#include <string>

// The project version, from the build (CMakeLists.txt).
inline constexpr const char* kThisVersion = TARABEL_VERSION;

struct Versions {
    std::string ThisVersion = kThisVersion;
    std::string LatestVersion;

    // A newer build is out: the published version is known and is not this one.
    bool NewVersionPublished() const {
        return !LatestVersion.empty() && LatestVersion != ThisVersion;
    }
};
