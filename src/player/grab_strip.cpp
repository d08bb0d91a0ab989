/*
 * Clears an object tree of its game logic by walking its behaviours and destroying each one that a
 * fixed list of engine types does not match.
 */
#include "player/grab_strip.h"

#include "platform/anim/animator.h"
#include "platform/anim/legacy_animation.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace mech {
namespace {

// A cast also matches derived types, so every kind of Collider is kept. Whatever is not listed
// here gets destroyed by StripBehaviours, so a new component type that must survive a grab needs
// its own entry.
bool EnginePart(Behaviour* b) {
  return dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b) || dynamic_cast<AudioSource*>(b) ||
         dynamic_cast<AudioListener*>(b) || dynamic_cast<NavMeshAgent*>(b) || dynamic_cast<MeshRenderer*>(b) ||
         dynamic_cast<Animator*>(b) || dynamic_cast<Animation*>(b) || dynamic_cast<ParticleSystem*>(b) ||
         dynamic_cast<Light*>(b) || dynamic_cast<Camera*>(b) || dynamic_cast<LODGroup*>(b);
}

}  // namespace

void StripBehaviours(GameObject& root) {
  Engine& engine = root.engine();
  for (Behaviour* b : root.GetComponentsInChildren<Behaviour>(true)) {
    if (EnginePart(b)) continue;
    // Off now, gone at the end of the frame: nothing of it runs again in between.
    b->SetEnabled(false);
    engine.Destroy(b);
  }
}

}  // namespace mech
