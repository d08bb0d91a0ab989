#include "platform/backend/sdl/png_writer.h"

// Debian's libstb carries the implementation; only the declarations are needed here.
#include <stb_image_write.h>

#include "platform/core/log.h"

namespace mech {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("could not write " + path);
    return false;
  }
  return true;
}

}  // namespace mech
