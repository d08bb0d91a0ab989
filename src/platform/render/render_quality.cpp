/*
 * Chooses the quality a machine starts with by searching the GL renderer string, in lower case,
 * for the names software drivers use.
 */
#include "platform/render/render_quality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace mech {

bool RenderQuality::IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string name(glRenderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software", "swr ", "lavapipe"})
    if (name.find(word) != std::string::npos) return true;
  // "swr " in the list needs its trailing space, so a bare "swr" is matched here.
  return name == "swr";
}

RenderQuality RenderQuality::DefaultFor(std::string_view glRenderer) {
  RenderQuality q;
  if (IsSoftwareRasteriser(glRenderer)) q.dynamicResolution = true;
  return q;
}

}  // namespace mech
