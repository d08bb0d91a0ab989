#pragma once
// Shared pieces of the weapon and enemy kit tests: an engine with a physics world that runs frames
// of 1/60 s, a few object builders, and a receiver that counts the messages a kit sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"
#include "platform/kits/weapons/weapons.h"
#include "platform/physics/physics.h"

namespace mech::test {

// Answers "ApplyDamage" and "OnDead" the way a game component would, and writes them down.
class DamageLog : public Behaviour {
  MECH_COMPONENT(DamageLog, Behaviour)
 public:
  DamageLog() { SetThinks(false); }
  std::vector<DamageRecord> records;
  int deaths = 0;
  void ApplyDamage(const DamageRecord& r) { records.push_back(r); }
  void OnDead() { deaths++; }
  int total() const {
    int t = 0;
    for (const auto& r : records) t += r.amount;
    return t;
  }
  static void Bind(TypeBinder<DamageLog>& b) {
    b.Op("ApplyDamage", &DamageLog::ApplyDamage).Op("OnDead", &DamageLog::OnDead);
  }
};

class KitTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();

  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(1.0 / 60.0);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size,
                  const std::string& tag = "Untagged") {
    GameObject& go = engine.CreateObject(name);
    go.SetTag(tag);
    go.transform().SetPosition(position);
    go.AddComponent<BoxCollider>(size);
    return go;
  }
  GameObject& Tagged(const std::string& name, const Vec3& position, const std::string& tag) {
    GameObject& go = engine.CreateObject(name);
    go.SetTag(tag);
    go.transform().SetPosition(position);
    return go;
  }
};

}  // namespace mech::test
