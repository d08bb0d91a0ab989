/*
 * Fills the streets with cars and civilians that follow closed paths. PopulateStreets turns each
 * lane and walk into a SplinePath, shares the wanted numbers out by path length, and places each
 * rider through Ride at even distances. The two prefabs carry the colliders, sounds and scripts,
 * with a SplineFollower that Ride then ties to its path. For civilians the animator's state also
 * sets the speed, through StridePace.
 */
#include "content/scene/street_life.h"

#include <algorithm>
#include <cmath>

#include "content/art/palette.h"
#include "content/layers.h"
#include "content/models/models.h"
#include "content/scene/effects.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/kits/spline/spline_follower.h"
#include "platform/kits/spline/spline_path.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "world/character_anim_script.h"
#include "world/traffic_ai.h"
#include "world/traffic_car_destroy.h"

namespace mech::content {
namespace {

std::vector<AudioClipPtr> Clips(std::initializer_list<const char*> names) {
  std::vector<AudioClipPtr> out;
  for (const char* n : names) out.push_back(ClipLibrary::Get(n));
  return out;
}

// Running away with both arms thrown up: reads as panic from across the street.
AnimationClipPtr PanicRun() {
  const float period = 0.5f;
  auto c = AnimationClip::Create("Panic", period, true);
  // Each swing goes from a to b at half the period and back to a at its end (0, 0.25 and 0.5
  // seconds), so the loop closes without a jump. The legs get opposite values and so stay in
  // opposite phase.
  auto swing = [period](Vec3 a, Vec3 b) { return std::vector<Keyframe>{{0.0f, a}, {period * 0.5f, b}, {period, a}}; };
  c->Rotation("LeftLeg", swing({-50, 0, 0}, {45, 0, 0}))
      .Rotation("RightLeg", swing({45, 0, 0}, {-50, 0, 0}))
      .Rotation("LeftArm", swing({-160, 0, -15}, {-140, 0, -30}))
      .Rotation("RightArm", swing({-140, 0, 30}, {-160, 0, 15}))
      .Rotation("Torso", swing({-8, 0, 0}, {-12, 0, 0}))
      .Rotation("Head", swing({10, -10, 0}, {10, 10, 0}));
  return c;
}

// Strolls by default; "Alert" sets it running in panic, "Death" drops it wherever it is.
const AnimatorControllerPtr& CivilianController() {
  // Built on the first call and then shared by every civilian, so a change to it reaches all of
  // them.
  static AnimatorControllerPtr c = [] {
    HumanoidParts parts;
    auto ctl = AnimatorController::Create("Civilian");
    ctl->AddTrigger("Alert").AddTrigger("Death");
    ctl->AddState("Walk", clip_library::Walk(parts, 1.1f, 25.0f));
    ctl->AddState("Panic", PanicRun());
    ctl->AddState("Death", clip_library::Die(parts, 0.8f));
    ctl->SetDefaultState("Walk");
    // No transition leads back to "Walk": once alarmed, a civilian leaves the panic only through
    // "Death".
    ctl->AddTransition("Walk", "Panic").If("Alert").Duration(0.15f);
    ctl->AddAnyStateTransition("Death").If("Death").Duration(0.1f);
    return ctl;
  }();
  return c;
}

// The pace that goes with the animation: a stroll, or running once alarmed. Only the civilian's
// set-up knows that panic means hurrying, so the alarm itself only touches the animation.
class StridePace : public Behaviour {
  MECH_COMPONENT(StridePace, Behaviour)

 public:
  Ref<Animator> animator;
  Ref<SplineFollower> follower;
  void Update() override {
    if (!animator || !follower) return;
    // The name must match the state added in CivilianController. If they differ, the civilian
    // plays the panic run at strolling speed.
    float pace = animator->GetCurrentStateInfo().IsName("Panic") ? kAlarmedRunSpeed : kStrollSpeed;
    if (follower->speed != pace) follower->speed = pace;
  }
};

// Length of the closed loop: the modulo adds the side from the last point back to the first. A
// square with sides of 10 gives 40, a single point gives 0.
float PathLength(const std::vector<Vec3>& pts) {
  float len = 0.0f;
  for (size_t i = 0; i < pts.size(); i++) len += glm::length(pts[(i + 1) % pts.size()] - pts[i]);
  return len;
}

// The city's asphalt and pavement tops: wheels and feet stand on them, not in them.
constexpr float kAsphaltTop = 0.02f;
constexpr float kPavementTop = 0.09f;

Ref<SplinePath> MakePath(Engine& engine, Transform& parent, const std::string& name, std::vector<Vec3> points,
                         float height) {
  // The height given here replaces whatever height the points came with, so paths are flat.
  for (Vec3& p : points) p.y = height;
  GameObject& go = engine.CreateObject(name, &parent);
  auto& path = go.AddComponent<SplinePath>();
  path.points = std::move(points);
  // Must stay in step with PathLength, which counts the closing side too.
  path.closed = true;
  return Ref<SplinePath>(&path);
}

// Shares `count` out by weight (largest remainders), so the spacing is even city-wide.
std::vector<int> Share(int count, const std::vector<float>& weights) {
  std::vector<int> out(weights.size(), 0);
  float total = 0.0f;
  for (float w : weights) total += w;
  // With nothing to share or nothing to share by, everyone gets zero. This also keeps the division
  // below away from a zero total.
  if (total <= 0.0f || count <= 0) return out;
  std::vector<std::pair<float, size_t>> rest;
  int given = 0;
  for (size_t i = 0; i < weights.size(); i++) {
    float exact = static_cast<float>(count) * weights[i] / total;
    out[i] = static_cast<int>(std::floor(exact));
    given += out[i];
    rest.push_back({exact - static_cast<float>(out[i]), i});
  }
  // The paths that lost most to rounding down come first. Ten over weights 50, 30 and 25 is 4.76,
  // 2.86 and 2.38: the floors 4, 2 and 2 leave two over, which go to the second and then the
  // first, giving 5, 3 and 2.
  std::sort(rest.begin(), rest.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (size_t k = 0; given < count; k = (k + 1) % rest.size(), given++) out[rest[k].second]++;
  return out;
}

GameObject& Ride(Engine& engine, const Prefab& prefab, Transform& parent, const Ref<SplinePath>& path, float distance,
                 float speed, float sideOffset) {
  Vec3 at = path->GetPointAtDistance(distance);
  GameObject& go = engine.Instantiate(prefab, at, LookRotation(path->GetTangentAtDistance(distance)), &parent);
  // The follower starts at the same distance the object was placed at, so it does not jump on its
  // first move. A prefab without a follower is just placed there.
  if (auto* f = go.GetComponent<SplineFollower>()) {
    f->path = path;
    f->startDistance = distance;
    f->speed = speed;
    f->offset = Vec3(sideOffset, 0.0f, 0.0f);
  }
  return go;
}

}  // namespace

// Adds a point on the straight before and after each real turn and keeps the corner itself between
// them. The corners form a closed loop, so the first and last are neighbours; an empty list gives
// an empty result.
std::vector<Vec3> LanePathPoints(const std::vector<Vec3>& corners, float lead) {
  std::vector<Vec3> out;
  size_t n = corners.size();
  for (size_t k = 0; k < n; k++) {
    Vec3 prev = corners[(k + n - 1) % n], here = corners[k], next = corners[(k + 1) % n];
    Vec3 in = here - prev, outDir = next - here;
    float li = glm::length(in), lo = glm::length(outDir);
    // A corner bending less than about 2.6 degrees (cosine 0.999) passes through as it is. The
    // length tests come first, so a doubled corner never leads to a division by zero.
    bool turn = li > 1e-3f && lo > 1e-3f && glm::dot(in / li, outDir / lo) < 0.999f;
    if (!turn) {
      out.push_back(here);
      continue;
    }
    // The lead is held to 40 percent of the side, so the added points of two neighbouring corners
    // cannot cross. On a side of 4 a lead of 2 becomes 1.6, leaving 0.8 between them.
    out.push_back(here - in / li * std::min(lead, li * 0.4f));
    out.push_back(here);
    out.push_back(here + outDir / lo * std::min(lead, lo * 0.4f));
  }
  return out;
}

Prefab TrafficCarPrefab(int variant) {
  static const Vec4 paints[] = {Rgb(200, 40, 40),  Rgb(40, 90, 200),  Rgb(240, 240, 236), Rgb(30, 32, 36),
                                Rgb(250, 190, 40), Rgb(60, 160, 90),  Rgb(150, 150, 156), Rgb(120, 40, 140),
                                Rgb(240, 120, 30), Rgb(100, 180, 220)};
  // Any variant is valid, as the index wraps round the ten paints: 12 takes the third one. The
  // builder below copies the colour, so it does not depend on this call's locals.
  Vec4 paint = paints[static_cast<size_t>(std::abs(variant)) % std::size(paints)];
  return {"TrafficCar", [paint](GameObject& root) {
            root.SetTag("TrafficCar");
            root.SetLayer(layers::kTraffic);
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildTrafficCarModel(model, paint);
            root.AddComponent<BoxCollider>(Vec3(1.9f, 1.5f, 4.3f), Vec3(0.0f, 0.8f, 0.0f));
            // Kinematic, because the follower moves the car along its path and physics forces must
            // not push it off.
            root.AddComponent<Rigidbody>().SetIsKinematic(true);
            auto& horn = root.AddComponent<AudioSource>(ClipLibrary::Get("horn"));
            horn.playOnAwake = false;
            horn.spatialBlend = 1.0f;
            horn.maxDistance = 120.0f;
            auto& follower = root.AddComponent<SplineFollower>();
            follower.speed = kTrafficSpeed;
            auto& ai = root.AddComponent<TrafficAI>();
            ai.hornClips = Clips({"horn", "horn_2", "horn_3"});
            // A wheel name the model lacks is skipped, so the list can be shorter than four.
            for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
              if (Transform* t = root.transform().FindDeep(w)) ai.wheels.emplace_back(&t->gameObject());
            root.AddComponent<TrafficCarDestroy>().death_anim = ExplosionPrefab(1.4f);
          }};
}

Prefab CivilianPrefab(int variant) {
  return {"Civilian", [variant](GameObject& root) {
            root.SetTag("Civilian");
            root.SetLayer(layers::kCivilian);
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildCivilianModel(model, variant);
            // Solid, so that shells meet it; the scene lets the player's bodies pass through people.
            root.AddComponent<CapsuleCollider>(0.35f, 1.8f, 1, Vec3(0.0f, 0.9f, 0.0f));
            root.AddComponent<Rigidbody>().SetIsKinematic(true);
            auto& animator = root.AddComponent<Animator>(CivilianController());
            auto& voice = root.AddComponent<AudioSource>(ClipLibrary::Get("death_cry"));
            voice.playOnAwake = false;
            voice.spatialBlend = 1.0f;
            voice.maxDistance = 80.0f;
            auto& follower = root.AddComponent<SplineFollower>();
            follower.speed = kStrollSpeed;
            root.AddComponent<CharacterAnimScript>().screams = Clips({"scream", "scream_2", "scream_3"});
            // Needs the animator and the follower made above; without both refs its update does
            // nothing.
            auto& pace = root.AddComponent<StridePace>();
            pace.animator = Ref<Animator>(&animator);
            pace.follower = Ref<SplineFollower>(&follower);
          }};
}

StreetLife PopulateStreets(Engine& engine, const std::vector<TrafficLane>& lanes,
                           const std::vector<std::vector<Vec3>>& walks, int cars, int civilians) {
  StreetLife life;
  GameObject& root = engine.CreateObject("StreetLife");
  GameObject& laneRoot = engine.CreateObject("TrafficLanes", &root.transform());
  GameObject& walkRoot = engine.CreateObject("Walks", &root.transform());
  GameObject& traffic = engine.CreateObject("Traffic", &root.transform());
  GameObject& people = engine.CreateObject("Civilians", &root.transform());

  std::vector<float> laneLengths;
  for (size_t i = 0; i < lanes.size(); i++) {
    std::vector<Vec3> pts = LanePathPoints(lanes[i].points);
    // Measured before the points are moved into the path, since pts must not be read after that.
    laneLengths.push_back(PathLength(pts));
    life.lanes.push_back(
        MakePath(engine, laneRoot.transform(), "Lane" + std::to_string(i), std::move(pts), kAsphaltTop));
  }
  std::vector<float> walkLengths;
  for (size_t i = 0; i < walks.size(); i++) {
    // Every other walk goes round the other way, so people pass each other.
    std::vector<Vec3> pts = walks[i];
    if (i % 2 == 1) std::reverse(pts.begin(), pts.end());
    // The bare corners are enough here: LanePathPoints only adds points lying on the sides, which
    // leaves the length as it is.
    walkLengths.push_back(PathLength(pts));
    life.walks.push_back(
        MakePath(engine, walkRoot.transform(), "Walk" + std::to_string(i), LanePathPoints(pts, 2.0f), kPavementTop));
  }

  std::vector<int> carShare = Share(cars, laneLengths);
  // Runs on from the cars into the civilians: after 12 cars the first civilian gets variant 12.
  int variant = 0;
  for (size_t i = 0; i < life.lanes.size(); i++) {
    // The path's own length, as the distances handed to Ride are measured along that path. The
    // lengths gathered above only serve as weights.
    float len = life.lanes[i]->length();
    for (int k = 0; k < carShare[i]; k++) {
      // Half a gap at the start keeps the spacing even across the loop's seam: 4 cars on 100 stand
      // at 12.5, 37.5, 62.5 and 87.5, with 25 from the last to the first. A lane whose share is
      // zero never gets to this division.
      float d = len * (static_cast<float>(k) + 0.5f) / static_cast<float>(carShare[i]);
      GameObject& car =
          Ride(engine, TrafficCarPrefab(variant++), traffic.transform(), life.lanes[i], d, kTrafficSpeed, 0.0f);
      // Named before it joins the list, so the numbers start at 0 and run on across all lanes.
      car.SetName("TrafficCar" + std::to_string(life.cars.size()));
      life.cars.emplace_back(&car);
    }
  }
  std::vector<int> walkShare = Share(civilians, walkLengths);
  for (size_t i = 0; i < life.walks.size(); i++) {
    float len = life.walks[i]->length();
    for (int k = 0; k < walkShare[i]; k++) {
      float d = len * (static_cast<float>(k) + 0.5f) / static_cast<float>(walkShare[i]);
      // Side by side on the pavement, not in single file.
      float side = static_cast<float>(k % 3 - 1) * 0.5f;
      // The side offset repeats in threes: k of 0, 1 and 2 gives -0.5, 0 and 0.5.
      GameObject& person =
          Ride(engine, CivilianPrefab(variant++), people.transform(), life.walks[i], d, kStrollSpeed, side);
      person.SetName("Civilian" + std::to_string(life.civilians.size()));
      life.civilians.emplace_back(&person);
    }
  }
  return life;
}

}  // namespace mech::content
