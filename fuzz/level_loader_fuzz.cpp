// Feeds arbitrary bytes to the levels loader. It must answer a level set or an error naming the
// place of the fault, and never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameplay/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  mech::LevelLoadResult r = mech::ParseLevelSet(text, "fuzz.json");
  // Exactly one of the two: a set, or an error that names the source.
  if (r.levels.has_value() == !r.error.empty()) std::abort();
  if (!r.levels && r.error.rfind("fuzz.json: ", 0) != 0) std::abort();
  return 0;
}
