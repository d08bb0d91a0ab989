#pragma once
// The arena with the spawner silenced, so that a test places exactly the soldiers it needs and
// holds the player where it wants it.
#include "content/scene/effects.h"
#include "gameplay/gameplay_fixture.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "world/gun_script.h"
#include "world/patrol.h"

namespace mech::test {

inline constexpr const char* kFiveKills =
    R"({"levelObjective": "Take down 5 soldiers", "targetCount": 5, "maximumEnemiesAtATime": 2, "players": ["Robot"]})";

class SoldierFixture : public GameplayFixture {
 protected:
  void StartQuiet(const char* levelJson = kFiveKills) {
    Build(OneLevel(levelJson));
    Start();
    spawner().StopAllSequences();
    for (Patrol* p : engine.FindObjectsOfType<Patrol>()) engine.DestroyImmediate(&p->gameObject());
    spawner().currentInstancedEnemies = 0;
    gc().isCivilianAlert = false;
    HoldPlayerAt(playerSpot);
    Frames(1);
  }
  Patrol& Spawn(bool ranged, Vec3 at, float attackRange = -1.0f) {
    GameObject& go = engine.Instantiate(content::SoldierPrefab(ranged), at, Identity());
    Patrol& p = *go.GetComponent<Patrol>();
    if (attackRange > 0.0f) p.AttackRange = attackRange;
    return p;
  }
  static GunScript* GunOf(Patrol& p) { return p.gameObject().GetComponentInChildren<GunScript>(); }
  GameObject& player() { return gc().currentPlayerController->gameObject(); }
  void HoldPlayerAt(Vec3 at) {
    playerSpot = at;
    player().transform().SetPosition(at);
    if (auto* rb = player().GetComponent<Rigidbody>()) rb->SetVelocity(Vec3(0.0f));
  }
  // Frames with the player pinned, so that its controller's physics cannot drift it.
  void HeldFrames(int n) {
    for (int i = 0; i < n; i++) {
      HoldPlayerAt(playerSpot);
      engine.Frame(1.0 / 60.0);
    }
  }
  void HeldSeconds(double s) { HeldFrames(static_cast<int>(s * 60.0 + 0.5)); }

  Vec3 playerSpot{0.0f, 0.0f, 0.0f};
};

}  // namespace mech::test
