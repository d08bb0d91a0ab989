#pragma once
// Shared pieces of the physics tests: an engine that runs frames of 1/60 s, object builders and a
// behaviour that writes down every contact it hears of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace mech::test {

// Writes "Kind:otherObjectName" for every contact callback.
class ContactLog : public Behaviour {
  MECH_COMPONENT(ContactLog, Behaviour)
 public:
  ContactLog() { SetThinks(false); }
  void OnTriggerEnter(Collider& c) override { log.push_back("Enter:" + c.name()); }
  void OnTriggerStay(Collider& c) override { log.push_back("Stay:" + c.name()); }
  void OnTriggerExit(Collider& c) override { log.push_back("Exit:" + c.name()); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("Collision:" + c.gameObject->name());
    collisions.push_back(c);
  }
  void OnParticleCollision(GameObject& other) override { log.push_back("Particle:" + other.name()); }
  // The log with runs of the same entry collapsed: "Stay:x" x 7 reads as one "Stay:x".
  std::vector<std::string> Runs() const {
    std::vector<std::string> out;
    for (const auto& e : log)
      if (out.empty() || out.back() != e) out.push_back(e);
    return out;
  }
  std::vector<std::string> log;
  std::vector<Collision> collisions;
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();

  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(1.0 / 60.0);
  }
  GameObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(position);
    go.AddComponent<BoxCollider>(size, Vec3(0.0f), trigger);
    return go;
  }
  GameObject& Ball(const std::string& name, const Vec3& position, float radius = 0.25f, bool gravity = true) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(position);
    go.AddComponent<SphereCollider>(radius);
    go.AddComponent<Rigidbody>().SetUseGravity(gravity);
    return go;
  }
};

}  // namespace mech::test
