#pragma once
// The autoplay bot: plays the game as a person would, through the same input and buttons. On the
// menu it answers the consent question, presses Play, confirms a skin of each form and picks the
// campaign's furthest unlocked level; in a level it presses Start, walks toward the nearest enemy
// (a soldier, a vehicle or a boss) along the streets, locks on and fires, changes form a while into
// each level (and back), and after the level's end goes on to the next one. A level begun in the
// jet is flown: attack runs at the soldiers on the rooftops, out and back again, above the roofs.
// Used by the unattended demo, the soak run and the end-to-end tests.
#include <optional>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/nav/nav_types.h"

namespace mech {

class AddCoins;
class FlightController;
class GameplayController;
class Patrol;
class PlayerController;

// The first point along a path (its first stretch) where the free width across it is too little
// for the car; none when the car fits all along.
std::optional<Vec3> FirstSqueeze(const std::vector<Vec3>& corners);

class AutoplayBot : public Behaviour {
  MECH_COMPONENT(AutoplayBot, Behaviour)

 public:
  float engageDistance = 18.0f;   // stops walking this close and fights
  float aerialDistance = 28.0f;   // an enemy in the air: nearer, it leaves the lock-on cone
  float gunDistance = 45.0f;      // holds the gun within this range
  float lookAheadSeconds = 1.5f;  // real seconds before pressing a button that appeared
  float changeFormAfter = 6.0f;   // real seconds into a level before it changes form
  // Real seconds an enemy overhead may go untouched before the bot walks out to open ground.
  float unreachableAfter = 12.0f;
  // The jet: how far past a target it flies before it turns back for the next run, and how far
  // under the level's ceiling it cruises.
  float runInDistance = 130.0f;
  float cruiseBelowCeiling = 6.0f;
  int levelsPlayed = 0;

  void Update() override;
  static void Bind(TypeBinder<AutoplayBot>& b);

 private:
  bool PressWhenShown(const std::string& buttonPath);
  void PlayMenu();
  void Drive();
  GameObject* NearestEnemy(const Vec3& from) const;
  // Whether a shot from the form would reach `target` rather than something in between.
  bool ClearShot(PlayerController& from, GameObject& target) const;
  bool ClearShotFrom(const Vec3& origin, GameObject& self, GameObject& target) const;
  // A walkable spot a stand-off away from an enemy overhead, from which the line to it is clear
  // (none when every spot round it is shut in), other than the one tried last.
  std::optional<Vec3> OpenGroundFor(GameObject& self, GameObject& target, const Vec3& from) const;
  // Which way to walk from `from` toward `to` along the surface (none when no path is known).
  Vec3 WalkDirection(const Vec3& from, const Vec3& to);
  // The same for the car, which keeps further from walls and posts than a walker.
  Vec3 DriveDirection(const Vec3& from, const Vec3& to);
  void Release();
  void ChangeFormOnce(GameplayController& gc);
  // Checkpoint levels: into the car, and on to the nearest checkpoint still standing.
  bool PlaysForCheckpoints(GameplayController& gc) const;
  void DriveToCheckpoints(GameplayController& gc);
  void WalkToCheckpoints(GameplayController& gc);
  Vec3 NearestCheckpoint(const Vec3& from, bool& found);
  // The jet: attack runs at the nearest enemy, climbing over whatever stands ahead.
  void FlyAtEnemies(GameplayController& gc);
  // Whether something solid stands in the jet's way a couple of seconds ahead.
  bool BlockedAhead(FlightController& jet) const;
  float stuckSince_ = -1.0f;
  float reverseUntil_ = -1.0f;
  int stuckCount_ = 0;  // times in a row the car stuck in about one place
  Vec3 stuckAt_{0.0f};
  float seenSince_ = -1.0f;
  std::string seenButton_;
  bool firingGun_ = false;
  bool firingJet_ = false;
  bool running_ = false;
  // The level the form changes are counted for, when play began in it, and the key held a frame.
  Ref<GameplayController> level_;
  float playingSince_ = -1.0f;
  int formChanges_ = 0;
  std::string keyDown_;
  NavMeshPath path_;
  Vec3 pathGoal_{0.0f};
  float nextPathTime_ = 0.0f;
  // The level's coins and checkpoints, looked up again every so often rather than every frame:
  // they are few, and come and go at the pace of pickups.
  std::vector<Ref<AddCoins>> coins_;
  float nextCoinsLookup_ = -1.0f;
  Ref<GameplayController> coinsLevel_;
  // The jet's run: flying on past its target until it is far enough to turn back; and where it was
  // a moment ago, to tell a jet pressed against a wall.
  bool extending_ = false;
  float extendUntil_ = -1.0f;
  Vec3 lastJetPosition_{0.0f};
  float lastJetCheck_ = -1.0f;
  float climbUntil_ = -1.0f;
  // The enemy being fought, how much health it had when last hit, and since when it has gone
  // untouched; the open ground walked to when it is overhead and out of reach.
  Ref<GameObject> fought_;
  float foughtHealth_ = 0.0f;
  float untouchedSince_ = -1.0f;
  std::optional<Vec3> openGround_;
  std::optional<Vec3> lastOpenGround_;
};

}  // namespace mech
