#include "content/scene/grab_rig.h"

#include <algorithm>

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_library.h"
#include "platform/anim/legacy_animation.h"
#include "platform/core/runtime.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "player/player_controller.h"

namespace mech::content {
namespace {
using namespace art;
using namespace art::shapes;

constexpr float kChainLength = 10.0f;

// The chain flies out in a blink, stays taut while the soldier is yanked off his feet, and reels
// in as he flies to the robot. Keyed for the speed the chain grab plays it at (5): clip time is
// five times real time, so it is out at 0.08 s, holds until 0.6 s and is back at 0.85 s.
AnimationClipPtr ChainClip() {
  auto c = AnimationClip::Create("ChainAnimation", 4.25f, false);
  c->Scale("Links", {{0.0f, {1, 1, 0.02f}}, {0.4f, {1, 1, 1}}, {3.0f, {1, 1, 1}}, {4.25f, {1, 1, 0.02f}}},
           Interpolation::Linear);
  return c;
}

// Both arms go up with the car, hold it over the head and hurl it forward.
AnimationClipPtr LiftAndThrow() {
  auto c = AnimationClip::Create("LiftAndThrow", 1.2f, false);
  for (const char* arm : {"LeftArm", "RightArm"})
    c->Rotation(
        arm, {{0.0f, {0, 0, 0}}, {0.2f, {-175, 0, 0}}, {0.4f, {-175, 0, 0}}, {0.55f, {-70, 0, 0}}, {1.2f, {0, 0, 0}}});
  c->Rotation("Torso", {{0.0f, {0, 0, 0}}, {0.4f, {8, 0, 0}}, {0.55f, {-14, 0, 0}}, {1.2f, {0, 0, 0}}});
  return c;
}

// The cannon arm points the chain at the soldier, then jerks back as it pulls.
AnimationClipPtr ChainShot() {
  auto c = AnimationClip::Create("ChainShot", 1.4f, false);
  c->Rotation("RightArm",
              {{0.0f, {0, 0, 0}}, {0.4f, {-90, 0, 0}}, {1.0f, {-90, 0, 0}}, {1.15f, {-40, 0, 0}}, {1.4f, {0, 0, 0}}});
  c->Rotation("Torso", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}, {1.15f, {0, 20, 0}}, {1.4f, {0, 0, 0}}});
  return c;
}

const AnimatorControllerPtr& RobotArmsController() {
  static AnimatorControllerPtr c = [] {
    auto ctl = AnimatorController::Create("RobotArms");
    ctl->AddTrigger("IsThrow").AddTrigger("IsChain");
    ctl->AddState("Ready", AnimationClip::Create("Ready", 1.0f, true));
    ctl->AddState("LiftAndThrow", LiftAndThrow());
    ctl->AddState("ChainShot", ChainShot());
    ctl->SetDefaultState("Ready");
    ctl->AddAnyStateTransition("LiftAndThrow").If("IsThrow").Duration(0.05f);
    ctl->AddAnyStateTransition("ChainShot").If("IsChain").Duration(0.05f);
    ctl->AddTransition("LiftAndThrow", "Ready").ExitTime(1.0f);
    ctl->AddTransition("ChainShot", "Ready").ExitTime(1.0f);
    return ctl;
  }();
  return c;
}

// A chained soldier: still, then yanked ("Pull"), then tumbling through the air ("Throw").
const AnimatorControllerPtr& ChainedSoldierController() {
  static AnimatorControllerPtr c = [] {
    HumanoidParts parts;
    auto ctl = AnimatorController::Create("ChainedSoldier");
    ctl->AddTrigger("Pull").AddTrigger("Throw");
    ctl->AddState("Held", clip_library::Idle(parts));
    ctl->AddState("Pull", clip_library::Pull(parts));
    ctl->AddState("Throw", clip_library::Die(parts, 0.7f));
    ctl->SetDefaultState("Held");
    ctl->AddAnyStateTransition("Pull").If("Pull").Duration(0.05f);
    ctl->AddAnyStateTransition("Throw").If("Throw").Duration(0.05f);
    return ctl;
  }();
  return c;
}

// The chain is modelled kChainLength long; this stretches it to the soldier it is aimed at, so it
// ends on him wherever he stands and shortens with him as he is pulled in.
class ChainReach : public Behaviour {
  MECH_COMPONENT(ChainReach, Behaviour)

 public:
  Ref<WeaponLauncher> aim;
  void LateUpdate() override {
    GameObject* target = aim ? aim->target.get() : nullptr;
    float stretch = 1.0f;
    if (target) {
      float reach = glm::distance(transform().position(), target->transform().position() + Vec3(0.0f, 2.0f, 0.0f));
      stretch = std::clamp(reach / kChainLength, 0.1f, 1.6f);
    }
    transform().SetLocalScale({1.0f, 1.0f, stretch});
  }
};

Transform& Point(GameObject& form, const char* name, const Vec3& at) {
  GameObject& go = form.engine().CreateObject(name, &form.transform());
  go.transform().SetLocalPosition(at);
  return go.transform();
}

}  // namespace

void AddGrabRig(GameObject& form, PlayerController& pc) {
  pc.isGrabber = true;
  pc.isChainGrab = true;
  pc.GrabDetectionCenter = Ref<Transform>(&Point(form, "GrabDetectionCenter", {0.0f, 1.0f, 0.0f}));
  pc.GrabTransform = Ref<Transform>(&Point(form, "GrabTransform", {0.0f, 3.3f, 0.25f}));
  pc.GrabObjectPosition = Ref<Transform>(&Point(form, "GrabObjectPosition", {0.0f, 1.0f, 2.6f}));
  pc.runtimeAnimatorChain = ChainedSoldierController();
  if (Transform* model = form.transform().Find("Model"))
    if (!model->gameObject().GetComponent<Animator>())
      model->gameObject().AddComponent<Animator>(RobotArmsController());

  // The chain leaves from the cannon arm's shoulder and turns to the soldier it is aimed at.
  GameObject& chain = Pivot(form, "Chain", {0.6f, 1.9f, 0.3f});
  GameObject& rig = Pivot(chain, "ChainRig", Vec3(0.0f));
  GameObject& links = Pivot(rig, "Links", Vec3(0.0f));
  links.transform().SetLocalScale({1.0f, 1.0f, 0.02f});
  const MaterialPtr& steel = palette::Steel();
  const MaterialPtr& glow = palette::Glow();
  for (int i = 0; i < 20; i++) {
    float z = (static_cast<float>(i) + 0.5f) * kChainLength / 20.0f;
    Vec3 size = i % 2 == 0 ? Vec3(0.08f, 0.2f, 0.62f) : Vec3(0.2f, 0.08f, 0.62f);
    Part(links, "Link", Box(), steel, {0.0f, 0.0f, z}, Vec3(0.0f), size);
  }
  Part(links, "Hook", Cone(), glow, {0.0f, 0.0f, kChainLength + 0.3f}, Vec3(90.0f, 0.0f, 0.0f), Vec3(0.4f, 0.6f, 0.4f));
  if (!pc.Weapons.empty()) rig.AddComponent<ChainReach>().aim = pc.Weapons[0];
  auto& anim = rig.AddComponent<Animation>();
  anim.playAutomatically = false;
  anim.AddClip(ChainClip());
  chain.SetActive(false);
  pc.Chain = Ref<GameObject>(&chain);
}

}  // namespace mech::content
