#pragma once
// The change of one form into another, played on two models built side by side under one root:
// every part of the first form lifts, turns and shrinks or grows along an arc into a part of the
// second, so the watcher sees the machine take itself apart and rebuild as the other form, not
// one picture dissolving into the next. Runs on real time, so it keeps its length when the game
// slows the world around it.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace mech {
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace mech

namespace mech::content::models {

class FormMorph final : public Behaviour {
  MECH_COMPONENT(FormMorph, Behaviour)

 public:
  // Seconds of the whole change.
  float duration = 3.0f;
  // Sparks shed while the parts move (optional), and the change's sound (optional).
  Ref<ParticleSystem> sparks;
  Ref<AudioSource> sound;
  float sparksPerSecond = 90.0f;

  // Takes the parts of `from` and `to` (children of this object, each a model root, unrotated,
  // `to` may be placed apart) and pairs them. Call once, after both models are built and placed.
  void Setup(GameObject& from, GameObject& to);
  // Back to the first form, whole, and the clock to 0.
  void Restart();
  // Puts every part where it is at `progress` (0 first form, 1 second form).
  void Pose(float progress);
  float progress() const { return duration > 0.0f ? std::min(1.0f, elapsed_ / duration) : 1.0f; }
  int pieceCount() const { return static_cast<int>(pieces_.size()); }

  void OnEnable() override { Restart(); }
  void Update() override;
  static void Bind(TypeBinder<FormMorph>& b);

 private:
  struct Placement {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
  };
  struct Piece {
    Ref<Transform> part;
    Placement rest;                  // where it sits in its own form
    Placement meet;                  // where it hands over to (or takes over from) its partner
    float begin = 0.0f, end = 1.0f;  // share of the change in which it moves
    bool leaving = true;             // a part of the first form (else of the second)
    float lift = 0.5f;
  };
  std::vector<Piece> pieces_;
  float elapsed_ = 0.0f;
};

}  // namespace mech::content::models
