/*
 * A sequence probes a sphere in front of the car at random real-time intervals. A blocked probe
 * sets isInTrigger, pauses the spline and starts the horn sequence; a clear one goes through
 * Release, which undoes all three. FixedUpdate looks only at isInTrigger to decide whether the
 * wheels turn. OnEnable must find the spline and audio source before the sequence starts, as both
 * sequences rely on them.
 */
#include "world/traffic_ai.h"

#include "foundation/event_manager.h"
#include "gameplay/gameplay_controller.h"
#include "platform/core/binding_json.h"
#include "platform/kits/spline/spline_follower.h"
#include "platform/physics/physics.h"
#include "player/player_controller.h"
#include "world/character_anim_script.h"
#include "world/patrol.h"

namespace mech {

void TrafficAI::Bind(TypeBinder<TrafficAI>& b) {
  b.Field("isInTrigger", &TrafficAI::isInTrigger)
      .Field("spline", &TrafficAI::spline)
      .Field("audioSource", &TrafficAI::audioSource)
      .Op("StartHornRoutine", &TrafficAI::StartHornRoutine)
      .Op("OnLevelEnd", &TrafficAI::OnLevelEnd)
      .Op("Probe", &TrafficAI::Probe);
  b.ReadOnly("hornsSounded", [](TrafficAI& t) { return t.hornsSounded(); });
  b.ReadOnly("hornRunning", [](TrafficAI& t) { return static_cast<bool>(t.HornSequence); });
}

void TrafficAI::OnEnable() {
  audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
  spline = Ref<SplineFollower>(GetComponent<SplineFollower>());
  EventManager::onGameEnd.Subscribe(EventHandler::Of(this, &TrafficAI::OnLevelEnd));
  StartSequence(CollisionDetectionSystem());
}

void TrafficAI::OnDisable() {
  EventManager::onGameEnd.Unsubscribe(EventHandler::Of(this, &TrafficAI::OnLevelEnd));
  // Deactivation stops the sequences; the handle must not claim a horn that no longer runs.
  HornSequence = {};
}

Sequence TrafficAI::CollisionDetectionSystem() {
  // Not on the frame it is enabled: the level's cars are made while its hub is still switched off,
  // and each asking then would search the whole scene for it.
  do co_await NextFrame{};
  while (!GameplayController::Instance());
  for (;;) {
    Probe();
    co_await WaitRealSeconds{Random::Range(0.2f, 0.6f)};
  }
}

bool TrafficAI::IsOwn(const Collider& c) const {
  const Transform* t = &c.transform();
  // Colliders on child objects count as the car's own too; otherwise a body part inside the sphere
  // could hold up the probe.
  return &c.gameObject() == &gameObject() || t == &transform() || t->IsChildOf(transform());
}

void TrafficAI::Probe() {
  GameplayController* gc = GameplayController::Instance();
  // Without a controller or its model the probe takes in every layer, and isObstruction alone does
  // the sorting.
  int mask = gc && gc->gameplayModel ? gc->gameplayModel->TrafficMask : kAllLayers;
  Vec3 centre = transform().position() + kUp * kProbeUp + transform().forward() * kProbeAhead;
  for (Collider* c : Physics::OverlapSphere(centre, kProbeRadius, mask)) {
    if (!c || IsOwn(*c)) continue;
    // The first obstruction settles it, so Release runs only after the whole list came up clear.
    if (CheckCollider(*c)) return;
  }
  // Nothing in the way (or only our own parts): drive on, wheels turning, horn quiet.
  Release();
}

void TrafficAI::Release() {
  isInTrigger = false;
  if (HornSequence) StopSequence(HornSequence);
  HornSequence = {};
  if (spline) spline->Resume();
}

bool TrafficAI::CheckCollider(Collider& other) {
  if (isObstruction(other.gameObject())) {
    isInTrigger = true;
    StartHornRoutine();
    if (spline) spline->Pause();
    return true;
  }
  // Clears only the flag: the horn and the spline wait for Release, since a later collider may
  // still block.
  isInTrigger = false;
  return false;
}

bool TrafficAI::isObstruction(GameObject& go) {
  // The player is looked for up the hierarchy, so a collider on a child of the player counts. The
  // other three must sit on the collider's own object.
  return go.GetComponentInParent<PlayerController>() || go.GetComponent<Patrol>() ||
         go.GetComponent<CharacterAnimScript>() || go.GetComponent<TrafficAI>();
}

void TrafficAI::StartHornRoutine() {
  // Stopping the old sequence first keeps a car to one horn loop at a time.
  if (HornSequence) StopSequence(HornSequence);
  HornSequence = StartSequence(HornManager());
}

Sequence TrafficAI::HornManager() {
  for (;;) {
    if (!hornClips.empty()) {
      const AudioClipPtr& clip = hornClips[static_cast<size_t>(Random::Range(0, static_cast<int>(hornClips.size())))];
      if (clip && audioSource) {
        audioSource->PlayOneShot(clip);
        hornsSounded_++;
        co_await WaitRealSeconds{clip->length() + static_cast<float>(Random::Range(6, 12))};
      }
    }
    // Reached at once when there is no clip or no source; without this wait the loop would never
    // give control back.
    co_await NextFrame{};
  }
}

void TrafficAI::FixedUpdate() {
  if (isInTrigger) return;
  for (size_t i = 0; i < wheels.size() && i < 4; i++)
    if (wheels[i]) wheels[i]->transform().Rotate(Vec3(kWheelDegreesPerStep, 0.0f, 0.0f));
}

void TrafficAI::OnLevelEnd() {
  // Mutes the source but stops neither sequence, so probing goes on and hornsSounded_ can still
  // rise.
  if (audioSource) audioSource->mute = true;
}

}  // namespace mech
