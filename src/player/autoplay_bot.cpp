#include "player/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/pref_keys.h"
#include "gameplay/fire_control.h"
#include "gameplay/form_transformation.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/mode_level.h"
#include "platform/core/binding_json.h"
#include "platform/input/input.h"
#include "platform/kits/controllers/car_controller.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/kits/weapons/weapon_targets.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_input.h"
#include "player/player_controller.h"
#include "rewards/daily_bonus.h"
#include "world/patrol.h"
#include "world/pickups.h"
#include "world/spawn_controller.h"

namespace mech {

namespace {
constexpr float kCarFeeler = 5.0f;  // how far ahead of its bumper the car looks for posts and walls
// The free width across its way that the car needs to pass and to turn: a walkers' gap narrower
// than this (an alley between two houses, the pavement between a house and a kiosk) is one it
// would wedge itself in.
constexpr float kCarSqueeze = 4.0f;
constexpr float kSqueezeLookAhead = 80.0f;  // how much of the path ahead is measured
constexpr float kSqueezeStep = 1.5f;

// The free width across `along` at `at`, between what stands still on either side.
float WidthAcross(const Vec3& at, const Vec3& along) {
  const Vec3 side = glm::normalize(glm::cross(Vec3(0.0f, 1.0f, 0.0f), along));
  float width = 0.0f;
  for (float s : {1.0f, -1.0f}) {
    RaycastHit hit;
    float room = kCarSqueeze;
    if (Physics::Raycast(at + Vec3(0.0f, 0.75f, 0.0f), side * s, kCarSqueeze, kAllLayers, &hit,
                         QueryTriggers::Ignore) &&
        hit.collider && !hit.collider->attachedRigidbody())
      room = hit.distance;
    width += room;
  }
  return width;
}
}  // namespace

std::optional<Vec3> FirstSqueeze(const std::vector<Vec3>& corners) {
  float walked = 0.0f;
  for (size_t i = 0; i + 1 < corners.size() && walked < kSqueezeLookAhead; i++) {
    Vec3 d = corners[i + 1] - corners[i];
    d.y = 0.0f;
    const float length = glm::length(d);
    if (length < 1e-3f) continue;
    for (float t = 0.0f; t < length && walked + t < kSqueezeLookAhead; t += kSqueezeStep) {
      const Vec3 at = corners[i] + (corners[i + 1] - corners[i]) * (t / length);
      if (WidthAcross(at, d / length) < kCarSqueeze) return at;
    }
    walked += length;
  }
  return std::nullopt;
}

void AutoplayBot::Bind(TypeBinder<AutoplayBot>& b) {
  b.Field("engageDistance", &AutoplayBot::engageDistance)
      .Field("gunDistance", &AutoplayBot::gunDistance)
      .Field("levelsPlayed", &AutoplayBot::levelsPlayed)
      .Field("changeFormAfter", &AutoplayBot::changeFormAfter)
      .Field("unreachableAfter", &AutoplayBot::unreachableAfter)
      .Field("runInDistance", &AutoplayBot::runInDistance)
      .Field("cruiseBelowCeiling", &AutoplayBot::cruiseBelowCeiling);
}

// Presses a button once it has been on screen for a moment, as a person reading it would.
bool AutoplayBot::PressWhenShown(const std::string& path) {
  GameObject* go = gameObject().engine().Find(path, false);
  if (!go) {
    if (seenButton_ == path) seenButton_.clear();
    return false;
  }
  if (seenButton_ != path) {
    seenButton_ = path;
    seenSince_ = Time::unscaledTime();
    return false;
  }
  if (Time::unscaledTime() - seenSince_ < lookAheadSeconds) return false;
  seenButton_.clear();
  return static_cast<bool>(gameObject().engine().System<UiInput>().Click(path));
}

void AutoplayBot::Release() {
  if (running_) Input::FeedKey("LeftShift", false);
  running_ = false;
  Input::SetAxisOverride("RightStickX", 0.0f);
  Input::SetAxisOverride("Horizontal", 0.0f);
  Input::SetAxisOverride("Vertical", 0.0f);
  if (firingGun_)
    if (GameplayController* gc = GameplayController::Instance()) gc->Part<FireControl>().Fire(false);
  firingGun_ = false;
  if (firingJet_) Input::FeedButton("Fire1", false);
  firingJet_ = false;
}

// A live enemy under the spawner's enemy parent: a soldier (or a robot boss) not yet down, or a
// vehicle whose health pool still holds.
static bool IsLiveEnemy(GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  if (auto* p = go.GetComponent<Patrol>()) return !p->isDead();
  if (auto* pool = go.GetComponent<HealthPool>()) return !pool->dead() && go.tag() == "Enemy";
  return false;
}

GameObject* AutoplayBot::NearestEnemy(const Vec3& from) const {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  // The spawner puts every enemy, controller on its root, directly under its enemy parent:
  // looking there spares a walk of the whole city every frame.
  std::vector<GameObject*> enemies;
  SpawnController* spawner = SpawnController::Instance();
  if (spawner && spawner->spawnModel && spawner->spawnModel->TargetParent) {
    for (Transform* t : spawner->spawnModel->TargetParent->transform().children()) enemies.push_back(&t->gameObject());
  } else {
    for (Patrol* p : gameObject().engine().FindObjectsOfType<Patrol>()) enemies.push_back(&p->gameObject());
  }
  for (GameObject* go : enemies) {
    if (!IsLiveEnemy(*go)) continue;
    float d = glm::distance(go->transform().position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = go;
    }
  }
  return best;
}

// Through the menu as a player would: answer the consent question, Play, confirm a skin of each
// form, then the campaign's furthest unlocked level.
void AutoplayBot::PlayMenu() {
  int unlocked = Prefs::GetInt(keys::UnlockedLevels(0), keys::kUnlockedLevelsAbsent);
  std::string card = "MainMenu/UILevelSelection/levelSelectionRect/Content/LevelCard" +
                     std::to_string(std::clamp(unlocked, 1, 10) - 1);
  // The daily bonus window, when it is up, waits for its offered day.
  DailyBonus* bonus = gameObject().engine().FindObjectOfType<DailyBonus>();
  std::string day = "MainMenu/DailyRewardPanel/Card/Days/Day" + std::to_string((bonus ? bonus->currentBonus : 0) + 1);
  for (const std::string& path :
       {std::string("MainMenu/UIConsent/Card/YesButton"), day, std::string("MainMenu/UIMainMenu/PlayButton"),
        std::string("MainMenu/UIPlayerSelection/StatsPanel/NextBtn"),
        std::string("MainMenu/UIPlayerSelection/StatsPanel/SelectBtn"),
        std::string("MainMenu/UIModeSelection/CampaignCard"), card}) {
    if (!gameObject().engine().Find(path, false)) continue;
    PressWhenShown(path);
    return;
  }
}

bool AutoplayBot::ClearShot(PlayerController& from, GameObject& target) const {
  return ClearShotFrom(from.transform().position(), from.gameObject(), target);
}

bool AutoplayBot::ClearShotFrom(const Vec3& feet, GameObject& self, GameObject& target) const {
  Vec3 origin = feet + Vec3(0.0f, 1.6f, 0.0f);
  Vec3 aim = target.transform().position() + Vec3(0.0f, 1.0f, 0.0f);
  Vec3 d = aim - origin;
  float length = glm::length(d);
  if (length < 1e-3f) return true;
  for (const RaycastHit& hit : Physics::RaycastAll(origin, d / length, length, kAllLayers, QueryTriggers::Ignore)) {
    if (!hit.collider) continue;
    GameObject& go = hit.collider->gameObject();
    if (IsPartOf(go, &self) || IsPartOf(go, &target)) continue;
    if (go.GetComponentInParent<Patrol>() || go.GetComponentInParent<HealthPool>())
      continue;  // another enemy: a hit too
    return false;
  }
  return true;
}

std::optional<Vec3> AutoplayBot::OpenGroundFor(GameObject& self, GameObject& target, const Vec3& from) const {
  constexpr int kSpots = 16;
  const Vec3 below = target.transform().position();
  std::optional<Vec3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < kSpots; i++) {
    const float a = 6.2831853f * static_cast<float>(i) / kSpots;
    const Vec3 ring = below + Vec3(std::cos(a), 0.0f, std::sin(a)) * aerialDistance;
    std::optional<Vec3> spot = NavMesh::SamplePosition(Vec3(ring.x, from.y, ring.z), 6.0f);
    if (!spot || (lastOpenGround_ && glm::distance(*spot, *lastOpenGround_) < 6.0f)) continue;
    if (below.y - spot->y < 3.0f || !ClearShotFrom(*spot, self, target)) continue;
    const float d = glm::distance(*spot, from);
    if (d < bestDistance) {
      bestDistance = d;
      best = spot;
    }
  }
  return best;
}

// What is left of an enemy: the vehicles' and bosses' pool, or a soldier's health.
static float HealthOf(GameObject& enemy) {
  if (auto* pool = enemy.GetComponent<HealthPool>()) return pool->fraction();
  if (auto* p = enemy.GetComponent<Patrol>()) return static_cast<float>(p->health);
  return 0.0f;
}

Vec3 AutoplayBot::WalkDirection(const Vec3& from, const Vec3& to) {
  if (Time::unscaledTime() >= nextPathTime_ || glm::distance(to, pathGoal_) > 3.0f) {
    nextPathTime_ = Time::unscaledTime() + 0.25f;
    pathGoal_ = to;
    if (!NavMesh::CalculatePath(from, to, path_)) path_.ClearCorners();
  }
  for (const Vec3& corner : path_.corners) {
    Vec3 d = corner - from;
    d.y = 0.0f;
    if (glm::length(d) > 1.5f) return glm::normalize(d);
  }
  return Vec3(0.0f);
}

// The walkers' path, its bends moved out from the kerbs, posts and house corners beside them: it
// keeps half a walker's width from them, a car needs more than half its own.
Vec3 AutoplayBot::DriveDirection(const Vec3& from, const Vec3& to) {
  constexpr float kClearance = 2.4f;
  if (Time::unscaledTime() >= nextPathTime_ || glm::distance(to, pathGoal_) > 3.0f) {
    nextPathTime_ = Time::unscaledTime() + 0.25f;
    pathGoal_ = to;
    if (!NavMesh::CalculateVehiclePath(from, to, path_)) path_.ClearCorners();
    // A gap the walkers' surface runs through but the car would wedge in is closed to the car's
    // paths, and the way found again round it (a few gaps a time at most).
    for (int gaps = 0; gaps < 4; gaps++) {
      const std::optional<Vec3> squeeze = FirstSqueeze(path_.corners);
      if (!squeeze || !NavMesh::CloseToVehicles(*squeeze)) break;
      if (!NavMesh::CalculateVehiclePath(from, to, path_)) path_.ClearCorners();
    }
    for (size_t i = 0; i + 1 < path_.corners.size(); i++) {
      Vec3& c = path_.corners[i];
      Vec3 push(0.0f);
      for (const Vec3& dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        RaycastHit hit;
        if (Physics::Raycast(c + Vec3(0.0f, 0.75f, 0.0f), dir, kClearance, kAllLayers, &hit, QueryTriggers::Ignore) &&
            hit.collider && !hit.collider->attachedRigidbody())
          push -= dir * (kClearance - hit.distance);
      }
      c += push;
    }
  }
  for (const Vec3& corner : path_.corners) {
    Vec3 d = corner - from;
    d.y = 0.0f;
    if (glm::length(d) > 3.0f) return glm::normalize(d);
  }
  return Vec3(0.0f);
}

void AutoplayBot::Update() {
  if (!keyDown_.empty()) {
    Input::FeedKey(keyDown_, false);
    keyDown_.clear();
  }
  Engine& engine = gameObject().engine();
  if (engine.activeSceneIndex() == 0) {
    PlayMenu();
    return;
  }
  GameplayController* gc = GameplayController::Instance();
  if (!gc) return;
  if (gc->phase.ended() || gc->phase.playerDown()) {
    Release();
    if (PressWhenShown("Windows/UILevelComplete/NextButton") || PressWhenShown("Windows/UILevelFail/RestartButton"))
      levelsPlayed++;
    return;
  }
  if (!gc->phase.started()) {
    PressWhenShown("Windows/UIObjective/Card/StartButton");
    return;
  }
  if (PlaysForCheckpoints(*gc)) return DriveToCheckpoints(*gc);
  // The bot never changes into the jet itself: a level begun in it is flown to its end, since what
  // spawned on the rooftops for the jet stays out of reach of the forms on the ground.
  if (gc->currentPlayerType == PlayerType::Flying) return FlyAtEnemies(*gc);
  ChangeFormOnce(*gc);
  Drive();
}

bool AutoplayBot::PlaysForCheckpoints(GameplayController& gc) const {
  LevelController* level = gc.currentLevelController.get();
  return level && level->levelModel && level->levelModel->targetType == TargetType::Checkpoint;
}

// On foot, like a stick pushed towards the checkpoint relative to the camera, running.
void AutoplayBot::WalkToCheckpoints(GameplayController& gc) {
  PlayerController* pc = gc.currentPlayerController.get();
  Camera* cam = gc.GetCurrentCamera(gc.currentPlayerType);
  if (!pc || !cam) return Release();
  bool found = false;
  Vec3 me = pc->transform().position();
  Vec3 to = NearestCheckpoint(me, found) - me;
  to.y = 0.0f;
  Vec3 fwd = cam->transform().forward(), right = cam->transform().right();
  fwd.y = right.y = 0.0f;
  if (!found || glm::length(to) < 1e-3f || glm::length(fwd) < 1e-3f || glm::length(right) < 1e-3f) return Release();
  Vec3 dir = glm::normalize(to);
  float v = glm::dot(dir, glm::normalize(fwd)), h = glm::dot(dir, glm::normalize(right));
  float m = std::max(std::abs(h), std::abs(v));
  Input::SetAxisOverride("Horizontal", h / m);
  Input::SetAxisOverride("Vertical", v / m);
  if (!running_) Input::FeedKey("LeftShift", true);
  running_ = true;
}

Vec3 AutoplayBot::NearestCheckpoint(const Vec3& from, bool& found) {
  GameplayController* gc = GameplayController::Instance();
  if (Time::unscaledTime() >= nextCoinsLookup_ || coinsLevel_.get() != gc) {
    nextCoinsLookup_ = Time::unscaledTime() + 0.5f;
    coinsLevel_ = Ref<GameplayController>(gc);
    coins_.clear();
    for (AddCoins* c : gameObject().engine().FindObjectsOfType<AddCoins>()) coins_.emplace_back(c);
  }
  found = false;
  Vec3 best{0.0f};
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<AddCoins>& ref : coins_) {
    AddCoins* c = ref.get();
    if (!c || !c->gameObject().activeInHierarchy() || !c->isTarget || c->collected()) continue;
    float d = glm::distance(c->transform().position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = c->transform().position();
      found = true;
    }
  }
  return best;
}

// A checkpoint level is a drive (its form buttons are hidden: it is played in the form it starts
// in): the car steers along the streets to the nearest checkpoint, backing off a wall it has
// stuck on.
void AutoplayBot::DriveToCheckpoints(GameplayController& gc) {
  if (gc.currentPlayerType != PlayerType::Car) return WalkToCheckpoints(gc);
  PlayerController* pc = gc.currentPlayerController.get();
  if (!pc) return Release();
  bool found = false;
  Vec3 me = pc->transform().position();
  Vec3 goal = NearestCheckpoint(me, found);
  if (!found) {
    Input::SetAxisOverride("Horizontal", 0.0f);
    Input::SetAxisOverride("Vertical", 0.0f);
    return;
  }
  Vec3 to = goal - me;
  to.y = 0.0f;
  // Along the streets: a checkpoint behind a block is reached round it, not by pushing at its wall.
  const Vec3 road = DriveDirection(me, goal);
  if (glm::length(road) > 1e-3f) to = road;
  Vec3 fwd = pc->transform().forward();
  fwd.y = 0.0f;
  if (glm::length(to) < 1e-3f || glm::length(fwd) < 1e-3f) return;
  Vec3 f = glm::normalize(fwd), d = glm::normalize(to);
  // Signed angle from the car's heading to the goal, positive to the right.
  float err = glm::degrees(std::atan2(f.z * d.x - f.x * d.z, glm::dot(f, d)));
  float steer = std::clamp(err / 30.0f, -1.0f, 1.0f);
  // A post, a hydrant or a house corner just off the nose: swing the other way, as a driver would.
  float feel[3] = {kCarFeeler, kCarFeeler, kCarFeeler};  // left, ahead, right
  for (int i = 0; i < 3; i++) {
    Vec3 ray = FromEuler(Vec3(0.0f, (i - 1) * 25.0f, 0.0f)) * f;
    RaycastHit hit;
    if (Physics::Raycast(me + Vec3(0.0f, 0.6f, 0.0f) + f * 2.0f, ray, kCarFeeler, kAllLayers, &hit,
                         QueryTriggers::Ignore) &&
        hit.collider && !hit.collider->attachedRigidbody())
      feel[i] = hit.distance;
  }
  const float nearest = std::min({feel[0], feel[1], feel[2]});
  if (nearest < kCarFeeler)
    steer = std::clamp(steer + (feel[0] < feel[2] ? 1.0f : -1.0f) * (1.0f - nearest / kCarFeeler) * 1.5f, -1.0f, 1.0f);
  float throttle = std::abs(err) > 100.0f ? 0.5f : 1.0f;
  float speed = 0.0f;
  if (auto* car = pc->gameObject().GetComponentInChildren<CarController>()) speed = std::abs(car->forwardSpeed());
  float now = Time::unscaledTime();
  if (now < reverseUntil_) {
    // Backing off: the wheels turned the other way swing the nose round towards the goal; stuck
    // again and again in one place, it backs further and tries the other lock in turn.
    Input::SetAxisOverride("Horizontal", (stuckCount_ % 2 == 1 ? -1.0f : 1.0f) * (steer < 0.0f ? -1.0f : 1.0f));
    Input::SetAxisOverride("Vertical", -1.0f);
    return;
  }
  if (speed < 1.0f) {
    if (stuckSince_ < 0.0f) stuckSince_ = now;
    if (now - stuckSince_ > 1.5f) {
      stuckCount_ = glm::distance(me, stuckAt_) < 4.0f ? stuckCount_ + 1 : 1;
      stuckAt_ = me;
      reverseUntil_ = now + std::min(1.2f * static_cast<float>(stuckCount_), 4.0f);
      stuckSince_ = -1.0f;
    }
  } else {
    stuckSince_ = -1.0f;
  }
  Input::SetAxisOverride("Horizontal", steer);
  Input::SetAxisOverride("Vertical", throttle);
}

// A while into each level, a change of form by its key, as a player trying the buttons would: the
// robot into the bull (which walks and fights the same way), and a while later back into the robot;
// a level that starts in another form goes straight to the robot.
void AutoplayBot::ChangeFormOnce(GameplayController& gc) {
  if (level_.get() != &gc) {
    level_ = Ref<GameplayController>(&gc);
    playingSince_ = Time::unscaledTime();
    formChanges_ = 0;
  }
  if (formChanges_ >= 2 ||
      Time::unscaledTime() - playingSince_ < changeFormAfter * static_cast<float>(formChanges_ + 1))
    return;
  FormTransformation& change = gc.Part<FormTransformation>();
  if (change.isTransforming) return;
  PlayerType now = gc.currentPlayerType;
  if (now == PlayerType::Robot && formChanges_ > 0) return;
  PlayerType next = now == PlayerType::Robot ? PlayerType::Animal : PlayerType::Robot;
  if (!change.IsConversionAvailable(next)) return;
  keyDown_ = next == PlayerType::Animal ? "4" : "1";
  Input::FeedKey(keyDown_, true);
  formChanges_++;
}

void AutoplayBot::Drive() {
  GameplayController* gc = GameplayController::Instance();
  PlayerController* pc = gc->currentPlayerController.get();
  Camera* cam = gc->GetCurrentCamera(gc->currentPlayerType);
  if (!pc || !cam) return Release();
  Vec3 me = pc->transform().position();
  GameObject* target = NearestEnemy(me);
  if (!target) return Release();
  Vec3 to = target->transform().position() - me;
  to.y = 0.0f;
  float distance = glm::length(to);
  // Steer relative to the camera, like a stick.
  Vec3 fwd = cam->transform().forward();
  fwd.y = 0.0f;
  Vec3 right = cam->transform().right();
  right.y = 0.0f;
  float h = 0.0f, v = 0.0f;
  // Something flying is only in the lock-on cone from afar: keep back from it, as a player would.
  const bool aerial = target->transform().position().y - me.y > 3.0f;
  const float wanted = aerial ? aerialDistance : engageDistance;
  auto stick = [&](const Vec3& dir) {
    v = glm::dot(dir, glm::normalize(fwd));
    h = glm::dot(dir, glm::normalize(right));
    float m = std::max(std::abs(h), std::abs(v));
    if (m > 1e-3f) {
      h /= m;
      v /= m;
    }
  };
  const bool canSteer = glm::length(fwd) > 1e-3f && glm::length(right) > 1e-3f && distance > 1e-3f;
  // An enemy overhead that our shots never touch (a helicopter hovering low over the roofs, a roof
  // edge between it and us): after a while, out to open ground a stand-off away, where the line to
  // it is clear; still untouched a while after, another spot.
  const float now = Time::unscaledTime();
  const float health = HealthOf(*target);
  if (fought_.get() != target || health < foughtHealth_) {
    fought_ = Ref<GameObject>(target);
    foughtHealth_ = health;
    untouchedSince_ = now;
    openGround_.reset();
    lastOpenGround_.reset();
  }
  if (aerial && !openGround_ && now - untouchedSince_ > unreachableAfter) {
    openGround_ = OpenGroundFor(pc->gameObject(), *target, me);
    if (openGround_) {
      lastOpenGround_ = openGround_;
      Log::Info("Autoplay: out of reach of " + target->name() + ", to open ground");
    }
    untouchedSince_ = now;
  }
  if (openGround_) {
    Vec3 left = *openGround_ - me;
    left.y = 0.0f;
    if (glm::length(left) < 2.0f || !aerial) {
      openGround_.reset();
      untouchedSince_ = now;
    }
  }
  // A tree, a lamp post or a house corner in the way takes every shot: then closer, or round it.
  const bool clear = ClearShot(*pc, *target);
  if (canSteer && openGround_) {
    Vec3 walk = WalkDirection(me, *openGround_);
    Vec3 straight = *openGround_ - me;
    straight.y = 0.0f;
    stick(glm::length(walk) > 1e-3f ? walk : glm::normalize(straight));
  } else if (canSteer && (distance > wanted || (!clear && !aerial && distance > 6.0f))) {
    // Along the walkable surface, round the houses a straight line would run into.
    Vec3 walk = WalkDirection(me, target->transform().position());
    stick(glm::length(walk) > 1e-3f ? walk : to / distance);
  } else if (canSteer && aerial && distance < wanted - 4.0f) {
    stick(-to / distance);
  } else if (canSteer && aerial && !clear) {
    // Something stands between it and us: side-step round it rather than come under it.
    stick(glm::normalize(glm::cross(Vec3(0.0f, 1.0f, 0.0f), to / distance)));
  } else if (canSteer) {
    // Close enough: turn to face it with a small step, so that the lock-on cone finds it.
    h = glm::dot(to / distance, glm::normalize(right)) * 0.6f;
    v = 0.15f;
  }
  Input::SetAxisOverride("Horizontal", h);
  Input::SetAxisOverride("Vertical", v);
  bool run = distance > wanted * 2.0f || openGround_.has_value();
  if (run != running_) Input::FeedKey("LeftShift", run);
  running_ = run;
  // Swing the camera onto the target with the right stick, so that the lock-on cone (which looks
  // along the camera) finds it, as a player aims.
  if (glm::length(fwd) > 1e-3f && distance > 1e-3f) {
    Vec3 f = glm::normalize(fwd);
    Vec3 d = to / distance;
    float err = glm::degrees(std::atan2(f.x * d.z - f.z * d.x, glm::dot(f, d)));
    Input::SetAxisOverride("RightStickX", std::clamp(-err / 25.0f, -1.0f, 1.0f));
  }
  gc->Part<FireControl>().Fire(0);  // the missile button's cool-down spaces the shots
  bool gun = distance < gunDistance;
  if (gun != firingGun_) gc->Part<FireControl>().Fire(gun);
  firingGun_ = gun;
}

bool AutoplayBot::BlockedAhead(FlightController& jet) const {
  Vec3 from = jet.transform().position();
  Vec3 ahead = jet.transform().forward();
  ahead.y = std::max(ahead.y, 0.0f);  // a dive is pulled out of by the height hold, not by this
  if (glm::length(ahead) < 1e-3f) return false;
  ahead = glm::normalize(ahead);
  const float reach = std::max(jet.speed(), 10.0f) * 2.0f;
  // The wings span about six units: the centre and both tips look ahead.
  Vec3 side = glm::normalize(glm::cross(Vec3(0.0f, 1.0f, 0.0f), ahead)) * 3.0f;
  for (const Vec3& o : {Vec3(0.0f), side, -side, Vec3(0.0f, -1.5f, 0.0f)})
    for (const RaycastHit& hit : Physics::RaycastAll(from + o, ahead, reach, kAllLayers, QueryTriggers::Ignore)) {
      if (!hit.collider || IsPartOf(hit.collider->gameObject(), &jet.gameObject())) continue;
      if (hit.collider->attachedRigidbody()) continue;  // soldiers, cars, shells: not a wall
      return true;
    }
  return false;
}

// The jet always flies forward, so it cannot stand off and aim as the robot does: it makes runs.
// It turns onto the nearest enemy and, lined up, puts the nose down onto it (the lock-on cone looks
// along the nose, a little down), holding the missile button while a lock holds; once the target has
// slipped under or behind it, it flies on to the run-in distance and turns back for the next run.
// Between runs it cruises a little under the level's ceiling, above the rooftops the soldiers stand
// on, and it climbs away from whatever stands ahead.
void AutoplayBot::FlyAtEnemies(GameplayController& gc) {
  PlayerController* pc = gc.currentPlayerController.get();
  FlightController* jet = pc ? pc->GetComponent<FlightController>() : nullptr;
  if (!jet) return Release();
  const Vec3 me = jet->transform().position();
  const float now = Time::unscaledTime();
  float floor = 20.0f, ceiling = 60.0f;
  if (LevelController* level = gc.currentLevelController.get(); level && level->levelModel) {
    floor = static_cast<float>(level->levelModel->playerMinHeight);
    ceiling = static_cast<float>(level->levelModel->playerMaxHeight);
  }
  const float cruise = std::max(floor + 2.0f, ceiling - cruiseBelowCeiling);

  // Pressed against a wall the jet slides along it at a fraction of its speed: climb away, turning,
  // for a moment.
  if (lastJetCheck_ < 0.0f || now - lastJetCheck_ > 1.0f) {
    const float expected = jet->speed() * (now - lastJetCheck_);
    if (lastJetCheck_ >= 0.0f && now - lastJetCheck_ < 2.0f && glm::distance(me, lastJetPosition_) < 0.5f * expected)
      climbUntil_ = now + 1.5f;
    lastJetCheck_ = now;
    lastJetPosition_ = me;
  }

  GameObject* target = NearestEnemy(me);
  float h = 0.35f;  // nothing to fight: a wide circle
  float diveStick = 0.0f;
  if (target) {
    const Vec3 at = target->transform().position();
    Vec3 to = at - me;
    to.y = 0.0f;
    const float distance = glm::length(to);
    Vec3 f = jet->transform().forward();
    f.y = 0.0f;
    float err = 0.0f;  // degrees from the nose to the target, positive to the right
    if (distance > 1e-3f && glm::length(f) > 1e-3f) {
      Vec3 d = to / distance;
      f = glm::normalize(f);
      err = glm::degrees(std::atan2(f.z * d.x - f.x * d.z, glm::dot(f, d)));
    }
    // Flown over (or circling under the turn): fly on, for a while at most, since a wall at the
    // city's edge may cut the way out short.
    if (extending_ && (distance > runInDistance || now > extendUntil_)) extending_ = false;
    if (!extending_ && distance < 0.35f * runInDistance && std::abs(err) > 60.0f) {
      extending_ = true;
      extendUntil_ = now + 0.6f * runInDistance / std::max(jet->speed(), 10.0f);
    }
    h = extending_ ? 0.0f : std::clamp(err / 25.0f, -1.0f, 1.0f);
    // Lined up, the nose goes down onto the target, so that it stays in the cone that looks along
    // the nose while the missiles leave; the level's floor holds the jet off the ground.
    if (!extending_ && std::abs(err) < 30.0f && distance < 1.2f * runInDistance) {
      float dive = glm::degrees(std::atan2(me.y - at.y, std::max(distance, 1.0f)));
      diveStick = std::clamp(dive / std::max(jet->maxPitch, 1.0f), 0.0f, 0.9f);
    }
  } else {
    extending_ = false;
  }

  // Up on the stick climbs.
  float v = diveStick > 0.0f ? -diveStick : std::clamp((cruise - me.y) / 8.0f, -1.0f, 1.0f);
  // Something ahead (a tower, the city's edge): climb, and turn away from it the way the turn was
  // going.
  if (now < climbUntil_ || BlockedAhead(*jet)) {
    v = 1.0f;
    h = h < 0.0f ? -1.0f : 1.0f;
  }
  Input::SetAxisOverride("Horizontal", h);
  Input::SetAxisOverride("Vertical", v);

  // The missile button held while the jet's lock-on launcher has its target.
  bool locked = false;
  if (!pc->Weapons.empty())
    if (WeaponLauncher* launcher = pc->Weapons[0].get()) locked = launcher->target.get() != nullptr;
  if (locked != firingJet_) Input::FeedButton("Fire1", locked);
  firingJet_ = locked;
}

}  // namespace mech
