#pragma once
// Small builders shared by the play screen's widgets: a node showing a picture, a round
// button, and the node that owns a widget's tree for the whole run.
#include <memory>
#include <string>

#include "platform/math.h"

namespace platform {
class Node;
}

namespace playscreen {

// A child of `parent` drawing `picture` at `size` world units (scale 1), at `position`.
platform::Node& PictureNode(platform::Node& parent, const std::string& name,
                            const std::string& picture, platform::Vec3 size,
                            platform::Vec3 position, bool visible = true);

// A picture with a circular touch area of the picture's half width.
platform::Node& RoundButton(platform::Node& parent, const std::string& name,
                            const std::string& picture, float diameter, platform::Vec3 position);

}  // namespace playscreen
