/*
 * Stages a parachute landing in two steps. Enabling the drop picks a centre ahead of the player,
 * spreads landing points around it and calls Begin on each paratrooper, which then lowers itself
 * in Update until Land replaces it with a counted soldier. The landed_ flag keeps a paratrooper
 * idle before Begin and after landing, and Begin resets it for another drop.
 */
#include "world/parachute_drop.h"

#include <cmath>

#include "gameplay/gameplay_controller.h"
#include "platform/core/binding_json.h"
#include "platform/nav/navigation_world.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"
#include "world/spawn_controller.h"

namespace mech {

void Paratrooper::Bind(TypeBinder<Paratrooper>& b) {
  b.Field("fallSpeed", &Paratrooper::fallSpeed).Field("landingPoint", &Paratrooper::landingPoint);
  b.ReadOnly("landed", [](Paratrooper& p) { return p.landed(); });
}

void Paratrooper::Begin(const Vec3& from, const Vec3& landing) {
  landingPoint = landing;
  landed_ = false;
  landedSoldier.reset();
  // A time offset of 0 to 6.27 s, so that men dropped together do not swing in step.
  swayPhase_ = static_cast<float>(Random::Range(0, 628)) / 100.0f;
  transform().SetPosition(from);
  gameObject().SetActive(true);
}

void Paratrooper::Update() {
  if (landed_) return;
  Vec3 at = transform().position();
  at.y -= fallSpeed * Time::deltaTime();
  // A slow swing under the canopy, so the drop reads as floating rather than sliding.
  float t = Time::time() + swayPhase_;
  transform().SetRotation(FromEuler({6.0f * std::sin(t * 1.3f), 0.0f, 6.0f * std::cos(t * 1.1f)}));
  // A frame's fall can overshoot the ground, so the man is set exactly on the landing point.
  if (at.y <= landingPoint.y) {
    transform().SetPosition(landingPoint);
    Land();
    return;
  }
  transform().SetPosition(at);
}

void Paratrooper::Land() {
  landed_ = true;
  gameObject().SetActive(false);
  // Without a soldier prefab the paratrooper just disappears and no enemy is counted.
  if (!soldier) return;
  GameObject& man = SpawnController::SpawnCountedEnemy(gameObject().engine(), soldier, landingPoint, Identity());
  landedSoldier = Ref<GameObject>(&man);
}

void ParachuteDrop::Bind(TypeBinder<ParachuteDrop>& b) {
  b.Field("dropHeight", &ParachuteDrop::dropHeight)
      .Field("aheadDistance", &ParachuteDrop::aheadDistance)
      .Field("ringRadius", &ParachuteDrop::ringRadius);
}

void ParachuteDrop::OnEnable() {
  GameplayController* gc = GameplayController::Instance();
  Vec3 centre = transform().position();
  if (gc && gc->currentPlayerController) {
    Transform& player = gc->currentPlayerController->transform();
    Vec3 ahead = player.forward();
    if (Camera* cam = gc->GetCurrentCamera(gc->currentPlayerType)) ahead = cam->transform().forward();
    ahead.y = 0.0f;
    // A camera looking straight down leaves almost no horizontal part to normalize, so world +z is
    // used instead.
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0.0f, 0.0f, 1.0f);
    // Over the walkable ground there; where a house stands in the way, nearer.
    centre = player.position();
    // By default this tries 30, 22.5, 15 and 7.5 units; if none is near walkable ground, the
    // centre stays at the player.
    for (float d : {aheadDistance, aheadDistance * 0.75f, aheadDistance * 0.5f, aheadDistance * 0.25f}) {
      if (auto onSurface = NavMesh::SamplePosition(player.position() + ahead * d, 3.0f)) {
        centre = *onSurface;
        break;
      }
    }
  }
  transform().SetPosition(centre);
  const size_t n = paratroopers.size();
  for (size_t i = 0; i < n; i++) {
    if (!paratroopers[i]) continue;
    // The half step puts four men at 45, 135, 225 and 315 degrees; an unset entry leaves a gap in
    // the ring.
    float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    Vec3 landing = centre + Vec3(ringRadius * std::cos(a), 0.0f, ringRadius * std::sin(a));
    // Land on the walkable surface (a street, not inside a house): where the ring point has none
    // near, at the ring's centre.
    if (auto onSurface = NavMesh::SamplePosition(landing, 3.0f))
      landing = *onSurface;
    else
      landing = centre;
    // Starts straight above the landing point, as Update changes only the height: 26 units at 3.8
    // per second take about 6.8 s.
    paratroopers[i]->Begin(landing + Vec3(0.0f, dropHeight, 0.0f), landing);
  }
}

}  // namespace mech
