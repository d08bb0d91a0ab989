#pragma once
// The lit mesh program's variants, each compiled the first time a draw asks for it, with the
// locations of the uniforms a draw sets looked up once. A variant is kept while its scene's lights
// and fog may still ask for it: one for another scene's lights (the title's, once a level has
// started) is let go when idle, since each holds its compiled form, a megabyte or two on a CPU
// rasteriser.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/backend/sdl/gl_program.h"
#include "platform/backend/sdl/mesh_variant.h"

namespace mech::gl {

struct MeshProgram {
  Program program;
  MeshVariant variant;
  // Per draw.
  int model = -1, normalMatrix = -1, objectScale = -1;
  int color = -1, emission = -1, texA = -1, texB = -1, texScale = -1;
  int pointPosInvRange = -1, pointColor = -1;
  // Which camera pass's uniforms (view, lights, fog) the program holds now.
  uint64_t passStamp = 0;
  // What an instanced batch last set on the program in this pass (the glow, and the point lights
  // as a count and indices into the pass's candidates; -1 for none yet), so that the next batch
  // sets only what changed: batches in a row mostly share their look and often their lamps.
  Vec3 heldEmission{-1.0f};
  std::array<int, 5> heldLights{-1, -1, -1, -1, -1};
  // Drawn in the opaque pass at least once (the driver finishes compiling a program at its first draw).
  bool drawn = false;
  // The renderer's frame that last used it, and whether it is kept whatever the scene's lights.
  uint64_t lastUsedFrame = 0;
  bool pinned = false;
};

class MeshPrograms {
 public:
  // The variant's program; null when it does not build (the driver's message is logged once).
  MeshProgram* Get(const MeshVariant& variant);
  // Whether the variant was built (or tried and failed) already.
  bool Contains(const MeshVariant& variant) const { return programs_.contains(variant.Key()); }
  size_t size() const { return programs_.size(); }
  // Lets go of the variants, not pinned, that a pass under these lights and fog cannot draw with
  // and that no draw used since `usedSince`. Returns how many went.
  size_t ReleaseIdle(uint64_t usedSince, int directionalLights, int fogMode);

 private:
  std::unordered_map<uint32_t, std::unique_ptr<MeshProgram>> programs_;
};

}  // namespace mech::gl
