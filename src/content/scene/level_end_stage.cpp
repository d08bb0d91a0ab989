/*
 * Builds what the end of a level needs before it is reached: a prefab for the final bullet and a
 * celebration stage with one hidden dancer per robot. Most of the moving parts are left switched
 * off and handed over as references, to Bullet inside the prefab and to the gameplay model and
 * controller for the rest. The bullet's clip drives its camera by object name and fires timed
 * events, so names in the clip and in the prefab must agree. The players' forms must already be in
 * the model, because the dancers are counted from them.
 */
#include "content/scene/level_end_stage.h"

#include <algorithm>

#include "content/art/assembly.h"
#include "content/art/primitives.h"
#include "content/models/models.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/last_bullet_spawn.h"
#include "gameplay/level_end.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/legacy_animation.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "player/bullet.h"
#include "player/confirmed_skin.h"
#include "player/player_controller.h"

namespace mech::content {
namespace {

// Far above the tallest roof and the jet's ceiling, so no player view ever meets it.
const Vec3 kStage{0.0f, 900.0f, 0.0f};

// The random spreads follow the base values, so an effect keeps its character when scaled: a speed
// of 7 gets a spread of 2.8, a size of 0.7 one of 0.21. Looping, rate and shape are left to the
// caller.
ParticleSystem& Effect(GameObject& go, Vec4 from, Vec4 to, float speed, float size, float life) {
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.startColor = from;
  ps.endColor = to;
  ps.startSpeed = speed;
  ps.startSpeedRandom = speed * 0.4f;
  ps.startSize = size;
  ps.startSizeRandom = size * 0.3f;
  ps.startLifetime = life;
  ps.startLifetimeRandom = life * 0.3f;
  return ps;
}

// The steady rate is set to zero and the whole count leaves at time 0. With looping off, the
// effect fires once per play; callers adjust shape, drag or gravity on the returned system.
ParticleSystem& OneBurst(GameObject& go, int count, Vec4 from, Vec4 to, float speed, float size, float life) {
  auto& ps = Effect(go, from, to, speed, size, life);
  ps.looping = false;
  ps.duration = life;
  ps.rateOverTime = 0.0f;
  ps.bursts.push_back({0.0f, count});
  return ps;
}

// The clip's events lie within its first two seconds of real time (it plays sped up against the
// slow motion): the trail lights, two shell parts fall away, then the bullet is sent home.
AnimationClipPtr BulletClip() {
  // The clip does not loop, and it takes its name from Bullet so that both sides use the same one.
  auto clip = AnimationClip::Create(Bullet::kClipName, 2.0f, false);
  // The camera swings from the bullet's side to behind it, closing in as it goes.
  clip->Rotation("CamPivot", {{0.0f, {10.0f, -110.0f, 0.0f}}, {1.5f, {4.0f, -8.0f, 0.0f}}, {2.0f, {2.0f, 0.0f, 0.0f}}});
  // At the end the pivot has no yaw left, so the camera sits on the bullet's +Z side, behind a
  // nose that points along -Z. Its distance on that axis shrinks from 2.2 to 1.5.
  clip->Position("CamPivot/BulletCam",
                 {{0.0f, {0.0f, 0.35f, 2.2f}}, {1.5f, {0.3f, 0.45f, 1.6f}}, {2.0f, {0.3f, 0.45f, 1.5f}}});
  // Event times are in clip seconds, and the last, at 1.6, still falls before the camera's final
  // key at 2.0. The shell parts go in falling order, 1 and then 0.
  clip->Event(0.0f, "SetTimeScale", std::any(0.1f));
  clip->Event(0.3f, "ActiveTrail");
  clip->Event(0.5f, "DropBulletPart", std::any(1));
  clip->Event(0.9f, "DropBulletPart", std::any(0));
  clip->Event(1.6f, "TravelTowardsEnemy");
  return clip;
}

// A dance of raised arms, a swaying chest and a bounce, one second a round.
AnimationClipPtr DanceClip() {
  // First and last keys of each curve are equal, so the loop has no jump. The right arm repeats
  // the left arm's poses mirrored and half a round later: the left is at -150 at the start, the
  // right at 150 at 0.5.
  auto clip = AnimationClip::Create("Dance", 1.0f, true);
  clip->Curve("LeftArm", ClipProperty::LocalRotation,
              {{0.0f, {0.0f, 0.0f, -150.0f}}, {0.5f, {-60.0f, 0.0f, -40.0f}}, {1.0f, {0.0f, 0.0f, -150.0f}}},
              Interpolation::Smooth, true);
  clip->Curve("RightArm", ClipProperty::LocalRotation,
              {{0.0f, {-60.0f, 0.0f, 40.0f}}, {0.5f, {0.0f, 0.0f, 150.0f}}, {1.0f, {-60.0f, 0.0f, 40.0f}}},
              Interpolation::Smooth, true);
  clip->Curve("Torso", ClipProperty::LocalRotation,
              {{0.0f, {0.0f, -20.0f, 0.0f}}, {0.5f, {0.0f, 20.0f, 0.0f}}, {1.0f, {0.0f, -20.0f, 0.0f}}},
              Interpolation::Smooth, true);
  clip->Curve("Head", ClipProperty::LocalRotation,
              {{0.0f, {0.0f, 0.0f, 12.0f}}, {0.5f, {0.0f, 0.0f, -12.0f}}, {1.0f, {0.0f, 0.0f, 12.0f}}},
              Interpolation::Smooth, true);
  // The hips peak at 0.25 and 0.75, which gives two bounces to one swing of the arms. The keys are
  // offsets, so they hold no height of their own for the model.
  clip->PositionOffset("Hips", {{0.0f, {0.0f, 0.0f, 0.0f}},
                                {0.25f, {0.0f, 0.18f, 0.0f}},
                                {0.5f, {0.0f, 0.0f, 0.0f}},
                                {0.75f, {0.0f, 0.18f, 0.0f}},
                                {1.0f, {0.0f, 0.0f, 0.0f}}});
  return clip;
}

// The materials are static: they are made on the first call and shared by later stages, so a
// change to one shows on every stage that uses it.
void BuildStage(Engine& engine) {
  static MaterialPtr floor = [] {
    auto m = Material::Make("StageFloor", {0.16f, 0.18f, 0.26f, 1.0f});
    return m;
  }();
  static MaterialPtr rim = [] {
    auto m = Material::Make("StageRim", {1.0f, 0.62f, 0.1f, 1.0f});
    m->emission = Vec3(0.9f, 0.5f, 0.05f);
    return m;
  }();
  static MaterialPtr backdrop = Material::Make("StageBackdrop", {0.22f, 0.26f, 0.5f, 1.0f});
  static MaterialPtr neon = [] {
    auto m = Material::Make("StageNeon", {0.3f, 0.9f, 1.0f, 1.0f});
    m->emission = Vec3(0.3f, 0.9f, 1.0f);
    return m;
  }();
  GameObject& stage = engine.CreateObject("CelebrationStage");
  stage.transform().SetPosition(kStage);
  // Lowered by half its height, the floor has its upper face at the stage's origin, the height at
  // which the dancers are placed.
  art::Part(stage, "Floor", art::MakeCylinder(6.0f, 0.4f, 40), floor, {0.0f, -0.2f, 0.0f});
  art::Part(stage, "Rim", art::MakeTorus(6.0f, 0.12f, 48, 8), rim, {0.0f, 0.02f, 0.0f});
  art::Part(stage, "Backdrop", art::MakeBox({16.0f, 9.0f, 0.4f}), backdrop, {0.0f, 4.5f, -5.0f});
  // The backdrop's front face is at -5 + 0.2 = -4.8. A strip 0.1 deep centred at -4.75 therefore
  // starts exactly on it and stands out in front.
  art::Part(stage, "NeonTop", art::MakeBox({15.0f, 0.18f, 0.1f}), neon, {0.0f, 6.2f, -4.75f});
  for (int i = 0; i < 7; i++) {
    // Seven lamps run from x = -6 to 6 in steps of 2, with neon bars at even places and orange
    // ones at odd places.
    float x = -6.0f + 2.0f * static_cast<float>(i);
    art::Part(stage, "Light" + std::to_string(i), art::MakeSphere(0.3f), rim, {x, 7.2f, -4.7f});
    art::Part(stage, "Bar" + std::to_string(i), art::MakeBox({0.12f, 5.0f, 0.1f}), i % 2 ? rim : neon,
              {x, 3.4f, -4.75f});
  }
}

}  // namespace

Prefab LastBulletPrefab() {
  return {
      "LastBullet", [](GameObject& root) {
        Engine& engine = root.engine();
        static MaterialPtr brass = [] {
          auto m = Material::Make("Brass", {0.85f, 0.62f, 0.25f, 1.0f});
          m->emission = Vec3(0.15f, 0.1f, 0.02f);
          return m;
        }();
        static MaterialPtr copper = Material::Make("Copper", {0.75f, 0.35f, 0.18f, 1.0f});
        auto& bullet = root.AddComponent<Bullet>();
        bullet.camStopDistance = 3.0f;
        // The nose points along the bullet's back axis: Bullet faces away from its goal.
        GameObject& mesh = art::Pivot(root, "BulletMesh", Vec3(0.0f));
        // Turned by 90 degrees, the cylinder lies along Z. With a length of 0.4 and its centre at
        // 0.1 it spans -0.1 to 0.3, so the tail at 0.35 starts just behind it.
        art::Part(mesh, "Case", art::MakeCylinder(0.09f, 0.4f, 20), brass, {0.0f, 0.0f, 0.1f}, Vec3(90.0f, 0.0f, 0.0f));
        art::Part(mesh, "Nose", art::MakeCone(0.09f, 0.25f, 20), copper, {0.0f, 0.0f, -0.22f},
                  Vec3(-90.0f, 0.0f, 0.0f));
        // The mesh, tail and both shell-part effects start off; Bullet holds the references
        // through which they can be switched on.
        mesh.SetActive(false);
        bullet.bulletMesh = Ref<GameObject>(&mesh);

        GameObject& tail = engine.CreateObject("Tail", &root.transform());
        tail.transform().SetLocalPosition({0.0f, 0.0f, 0.35f});
        auto& trail = Effect(tail, {1.0f, 0.9f, 0.6f, 0.8f}, {1.0f, 0.5f, 0.2f, 0.0f}, 0.3f, 0.12f, 0.4f);
        trail.rateOverTime = 80.0f;
        trail.shapeAngle = 4.0f;
        trail.additive = true;
        tail.SetActive(false);
        bullet.bulletTailObject = Ref<GameObject>(&tail);

        GameObject& middle = engine.CreateObject("MiddlePart", &root.transform());
        OneBurst(middle, 12, {0.9f, 0.7f, 0.3f, 1.0f}, {0.5f, 0.4f, 0.2f, 0.0f}, 1.2f, 0.06f, 0.8f).gravityModifier =
            0.3f;
        middle.SetActive(false);
        bullet.middlePart_Particle = Ref<GameObject>(&middle);
        GameObject& end = engine.CreateObject("EndPart", &root.transform());
        end.transform().SetLocalPosition({0.0f, 0.0f, 0.3f});
        OneBurst(end, 20, {1.0f, 0.8f, 0.4f, 1.0f}, {0.6f, 0.3f, 0.1f, 0.0f}, 1.8f, 0.05f, 0.7f).additive = true;
        end.SetActive(false);
        bullet.endPart_Particle = Ref<GameObject>(&end);

        // "CamPivot" and "BulletCam" below it are the paths BulletClip animates. Renaming or
        // moving either one here without the clip would leave the camera unanimated.
        GameObject& pivot = art::Pivot(root, "CamPivot", Vec3(0.0f));
        // The starting position repeats the clip's first key, so the camera does not jump when the
        // clip begins.
        GameObject& camObject = art::Pivot(pivot, "BulletCam", {0.0f, 0.35f, 2.2f}, {6.0f, 180.0f, 0.0f});
        auto& cam = camObject.AddComponent<Camera>();
        cam.fieldOfView = 50.0f;
        cam.nearClipPlane = 0.05f;
        cam.depth = 5.0f;
        bullet.cam = Ref<Camera>(&cam);

        auto& anim = root.AddComponent<Animation>();
        // The clip carries the slow-motion and launch events, so it must wait for an explicit play
        // instead of starting as the prefab appears.
        anim.playAutomatically = false;
        anim.AddClip(BulletClip());
      }};
}

void BuildLevelEndStage(Engine& engine, GameplayModel& model, GameplayController& controller) {
  model.lastBulletTemplate = LastBulletPrefab();
  GameObject& spawn = engine.CreateObject("LastBulletSpawn");
  spawn.AddComponent<LastBulletSpawnPoint>();
  controller.Part<LevelEnd>().currentBulletSpawn = Ref<Transform>(&spawn.transform());

  BuildStage(engine);
  // One dancer per robot in play (DancingRobots[i] is robot i), built as that robot and painted
  // with the skin confirmed for it, each filmed from its own side of the stage.
  const Vec3 cameraAt[] = {{0.0f, 2.0f, 7.0f}, {-4.5f, 2.4f, 5.5f}, {4.5f, 1.8f, 5.5f}};
  // The count is the highest playerIndex plus one: forms with indices 0, 0 and 1 give two dancers.
  // Empty references are skipped, and an empty list still gives one dancer.
  int robots = 1;
  for (auto& form : model.playersList)
    if (form) robots = std::max(robots, form->playerIndex + 1);
  AnimationClipPtr dance = DanceClip();
  for (int i = 0; i < robots; i++) {
    GameObject& dancer = engine.CreateObject("DancingRobot" + std::to_string(i));
    dancer.transform().SetPosition(kStage);
    GameObject& body = engine.CreateObject("Model", &dancer.transform());
    // The index wraps round the skins, so more robots than skins is allowed. The painter below is
    // given the body and the skin choices for robot i.
    models::BuildRobotModel(body, models::FormSkins(0)[static_cast<size_t>(i % models::kSkinsPerForm)]);
    auto& paint = dancer.AddComponent<PlayerMaterialChange>();
    paint.Meshes = {Ref<GameObject>(&body)};
    paint.Material_ = models::SkinChoices(static_cast<int>(PlayerType::Robot), i);
    dancer.AddComponent<ConfirmedSkin>(static_cast<int>(PlayerType::Robot));
    // The player sits on the model, not on the dancer, so that the clip finds the limbs beneath
    // it. One clip object serves all the dancers.
    auto& anim = body.AddComponent<Animation>();
    anim.clip = dance;
    anim.AddClip(dance);
    anim.playAutomatically = true;
    GameObject& camObject = engine.CreateObject("DanceCamera", &dancer.transform());
    // Three views are shared out in turn, so robot 3 films from the same side as robot 0. The
    // camera is a child of the dancer and goes on and off with it.
    camObject.transform().SetLocalPosition(cameraAt[i % 3]);
    // Aimed over the robot's head, so that the banner above it leaves the robot in view.
    camObject.transform().LookAt(kStage + Vec3(0.0f, 2.3f, 0.0f));
    auto& cam = camObject.AddComponent<Camera>();
    cam.fieldOfView = 50.0f;
    cam.depth = 5.0f;
    // All dancers stand on the same spot, each with its own camera, so they stay off until one is
    // chosen.
    dancer.SetActive(false);
    model.DancingRobots.emplace_back(&dancer);
  }

  GameObject& slam = engine.CreateObject("FinalGroundSlamParticle");
  slam.transform().SetPosition(kStage + Vec3(0.0f, 0.1f, 0.0f));
  auto& dust = OneBurst(slam, 80, {0.95f, 0.85f, 0.6f, 0.9f}, {0.7f, 0.6f, 0.5f, 0.0f}, 7.0f, 0.7f, 1.2f);
  dust.shape = ParticleShape::Sphere;
  dust.drag = 1.5f;
  // The sparks hang under the dust, so switching the slam object on or off governs both bursts.
  GameObject& sparks = engine.CreateObject("Sparks", &slam.transform());
  auto& s = OneBurst(sparks, 50, {1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.0f, 0.0f}, 11.0f, 0.2f, 0.7f);
  s.shape = ParticleShape::Sphere;
  s.additive = true;
  s.gravityModifier = 1.0f;
  slam.SetActive(false);
  model.FinalGroundSlamParticle = Ref<GameObject>(&slam);
}

}  // namespace mech::content
