/*
 * Holds boxes in the object's space and works out their world matrices and joint bounds on demand,
 * keeping them until the transform or the boxes change. While enabled it is registered with the
 * render world.
 */
#include "platform/render/occluder.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_world.h"

namespace mech {

Occluder& Occluder::AddBox(const Vec3& center, const Vec3& size) {
  boxes_.push_back({center, glm::abs(size)});
  world_.valid = false;
  return *this;
}

const Occluder::WorldCache& Occluder::World() const {
  const Transform& t = transform();
  WorldCache& c = world_;
  if (c.valid && c.stamp == t.changeStamp() && c.boxCount == boxes_.size()) return c;
  const Mat4 model = t.localToWorldMatrix();
  c.matrices.clear();
  c.bounds = Bounds{};
  for (const Box& b : boxes_) {
    Mat4 m = glm::scale(glm::translate(model, b.center), b.size);
    c.matrices.push_back(m);
    // The bits of i choose the corner's signs: 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; i++)
      c.bounds.Encapsulate(Vec3(m * Vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f)));
  }
  c.stamp = t.changeStamp();
  c.boxCount = boxes_.size();
  c.valid = true;
  return c;
}

void Occluder::OnEnable() { gameObject().engine().System<RenderWorld>().Add(this); }
void Occluder::OnDisable() {
  // FindSystem does not create a missing render world just to leave it.
  if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

void Occluder::Bind(TypeBinder<Occluder>& b) {
  b.ReadOnly("boxCount", [](Occluder& o) { return static_cast<int>(o.boxes().size()); });
}

}  // namespace mech
