#pragma once
// A constant spin about the object's own axes, on real time so that slow motion and pauses do not
// slow it. Once stopped it stays stopped.
#include "platform/core/runtime.h"

namespace mech {

class Rotate : public Behaviour {
  MECH_COMPONENT(Rotate, Behaviour)

 public:
  Vec3 rot{0.0f};  // degrees per second per unit of speed, per axis
  float speed = 1.0f;

  void StopRotation() { stopped = true; }
  bool isStopped() const { return stopped; }

  void Update() override;
  static void Bind(TypeBinder<Rotate>& b);

 private:
  bool stopped = false;
};

}  // namespace mech
