#pragma once
// Reading a PNG back as plain RGBA values: tests and tools check screenshots with it without
// touching SDL themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
    Color At(int x, int y) const;
};

std::optional<RgbaImage> ReadPng(const std::string& path);

}  // namespace platform
