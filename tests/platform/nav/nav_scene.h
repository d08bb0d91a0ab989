#pragma once
// Small scenes for the navigation tests: flat ground and box buildings.
#include "platform/core/runtime.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/navigation_world.h"

namespace mech::navtest {

inline NavMeshSource& AddBox(Engine& engine, const char* name, Vec3 center, Vec3 size,
                             NavSourceArea area = NavSourceArea::Walkable) {
  GameObject& go = engine.CreateObject(name);
  go.transform().SetPosition(center);
  auto& src = go.AddComponent<NavMeshSource>();
  src.SetBox(Vec3(0.0f), size);
  src.area = area;
  return src;
}

// A square of ground `side` units wide, its top at y = 0.
inline NavMeshSource& AddGround(Engine& engine, float side) {
  return AddBox(engine, "Ground", Vec3(0, -0.5f, 0), Vec3(side, 1, side));
}

// A building standing on the ground, its roof at `height`.
inline NavMeshSource& AddBuilding(Engine& engine, Vec3 footprintCenter, Vec3 size, NavSourceArea area) {
  return AddBox(engine, "Building", footprintCenter + Vec3(0, size.y * 0.5f, 0), size, area);
}

inline NavMeshAgent& AddAgent(Engine& engine, Vec3 position, float baseOffset = 0.0f) {
  GameObject& go = engine.CreateObject("Agent");
  go.SetActive(false);
  go.transform().SetPosition(position);
  auto& agent = go.AddComponent<NavMeshAgent>();
  agent.baseOffset = baseOffset;
  go.SetActive(true);
  return agent;
}

inline void Simulate(Engine& engine, float seconds) {
  const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
}

inline float Planar(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace mech::navtest
