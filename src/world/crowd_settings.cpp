/*
 * Keeps one quality setting in step between the preferences and the navigation world. Awake
 * applies the stored value and hands navigation and animation the same focus callback, which
 * OnDestroy takes back. The static Choose and Chosen go through a live component when they find
 * one and otherwise use the preferences alone, so they also work with no engine running.
 */
#include "world/crowd_settings.h"

#include <string>

#include "platform/anim/animation_system.h"
#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {

bool Choosable(NavAvoidance q) {
  return q == NavAvoidance::Low || q == NavAvoidance::Medium || q == NavAvoidance::High;
}

}  // namespace

void CrowdSettings::Bind(TypeBinder<CrowdSettings>& b) {
  b.Property(
      "avoidanceQuality", [](CrowdSettings& s) { return s.avoidanceQuality(); },
      [](CrowdSettings& s, NavAvoidance q) {
        // The setter only returns false on a bad value; callers through the binding get an error
        // instead.
        if (!s.SetAvoidanceQuality(q)) throw BindingError("avoidanceQuality must be Low, Medium or High");
      });
}

NavAvoidance CrowdSettings::Stored() {
  const std::string text = Prefs::GetString(kSettingKey);
  // Compares with EnumName, the same text the setters write, so a saved choice reads back as
  // itself.
  for (NavAvoidance q : {NavAvoidance::Low, NavAvoidance::Medium, NavAvoidance::High})
    if (text == EnumName(q)) return q;
  return kDefault;
}

void CrowdSettings::Awake() {
  Engine& engine = gameObject().engine();
  Apply(engine, Stored());
  // The camera is looked up on each call, so a change of main camera is followed and a missing one
  // gives nullopt. The engine is captured by reference and must outlive the callback.
  auto focus = [&engine]() -> std::optional<Vec3> {
    auto* render = engine.FindSystem<RenderWorld>();
    Camera* camera = render ? render->MainCamera() : nullptr;
    if (!camera) return std::nullopt;
    return camera->transform().position();
  };
  engine.System<NavigationWorld>().SetAvoidanceFocus(focus);
  // The same focus spares the far crowd's poses: nobody sees a distant soldier's stride.
  engine.System<AnimationSystem>().SetFocus(focus);
}

void CrowdSettings::OnDestroy() {
  if (auto* nav = gameObject().engine().FindSystem<NavigationWorld>()) nav->SetAvoidanceFocus(nullptr);
  if (auto* anim = gameObject().engine().FindSystem<AnimationSystem>()) anim->SetFocus(nullptr);
}

NavAvoidance CrowdSettings::avoidanceQuality() const {
  auto* nav = gameObject().engine().FindSystem<NavigationWorld>();
  return nav ? nav->avoidance().quality : Stored();
}

bool CrowdSettings::SetAvoidanceQuality(NavAvoidance quality) {
  if (!Choosable(quality)) return false;
  // Refused values have already returned, so the preferences and the crowd change together or not
  // at all.
  Prefs::SetString(kSettingKey, EnumName(quality));
  Apply(gameObject().engine(), quality);
  return true;
}

bool CrowdSettings::Choose(NavAvoidance quality) {
  Engine* engine = Engine::TryGet();
  if (CrowdSettings* live = engine ? engine->FindObjectOfType<CrowdSettings>() : nullptr)
    return live->SetAvoidanceQuality(quality);
  if (!Choosable(quality)) return false;
  Prefs::SetString(kSettingKey, EnumName(quality));
  return true;
}

NavAvoidance CrowdSettings::Chosen() {
  Engine* engine = Engine::TryGet();
  if (CrowdSettings* live = engine ? engine->FindObjectOfType<CrowdSettings>() : nullptr)
    return live->avoidanceQuality();
  return Stored();
}

void CrowdSettings::Apply(Engine& engine, NavAvoidance quality) {
  NavigationWorld& nav = engine.System<NavigationWorld>();
  // Copies the whole setting and changes one field, so the other avoidance values survive.
  CrowdAvoidance a = nav.avoidance();
  a.quality = quality;
  nav.SetAvoidance(a);
}

}  // namespace mech
