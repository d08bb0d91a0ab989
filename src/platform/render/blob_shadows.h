#pragma once
// Blob shadows: one soft dark patch on the ground under each model a camera pass draws, the size
// of everything the model draws, laid on what the physics world finds below it. Worked out without
// any GL, so that the window's pass can be run and checked headless; a backend only draws them.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/fill_budget.h"

namespace mech {

class Camera;
class Engine;
class MeshRenderer;
class Transform;
struct DrawList;
struct RenderSettings;

struct BlobShadow {
  Vec3 center{0.0f};  // on the ground, a little above it
  Vec2 half{0.0f};    // half the patch's size along x and z
  float fade = 1.0f;  // strength factor: height above the ground, and the fill budget's distance fade
};

// The model a blob stands for: a renderer's level-of-detail group (a tree), else the highest
// object above it with components of its own. Objects that only group others (the city's props,
// the traffic) are no model: one blob round all of them would be a faint smear.
Transform* BlobModel(const MeshRenderer& r);

// The blobs of the pass's visible renderers and of those the occluders hid (a blob may show past
// the occluder's edge, and a model's blob is the size of all it draws, so the picture stays the
// same). Each model's box is taken as the exact lowest and highest corners of its renderers' boxes
// and the blobs come out ordered by where they stand: neither depends on the order the renderers
// are listed in, so neither do the rays cast nor the picture. `budget` (when given) fades and drops
// far or tiny blobs for a CPU rasteriser.
void GatherBlobShadows(const Engine& engine, const Camera& camera, float viewHeight, const DrawList& list,
                       const RenderSettings& settings, const ShadowBudget* budget, std::vector<BlobShadow>& out);

}  // namespace mech
