/*
 * Looks a clip name up by exact, case-sensitive match in the known names.
 */
#include "platform/audio.h"

#include <algorithm>

namespace platform {

bool RecordingAudio::HasClip(const std::string& name) const {
    return known_.empty() || std::find(known_.begin(), known_.end(), name) != known_.end();
}

}  // namespace platform
