#pragma once
// PNG files from RGBA pixels, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace mech {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace mech
