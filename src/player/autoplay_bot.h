#pragma once
// The autoplay bot: plays the game as a person would, through the same input and buttons. On the
// menu it answers the consent question, presses Play, confirms a skin of each form and picks the
// campaign's furthest unlocked level; in a level it presses Start, walks toward the nearest enemy
// (a soldier, a vehicle or a boss) along the streets, locks on and fires, changes form a while into
// each level (and back), and after the level's end goes on to the next one. Used by the unattended
// demo, the soak run and the end-to-end tests.
#include "platform/core/runtime.h"
#include "platform/nav/nav_types.h"

namespace mech {

class GameplayController;
class Patrol;
class PlayerController;

class AutoplayBot : public Behaviour {
  MECH_COMPONENT(AutoplayBot, Behaviour)

 public:
  float engageDistance = 18.0f;   // stops walking this close and fights
  float aerialDistance = 28.0f;   // an enemy in the air: nearer, it leaves the lock-on cone
  float gunDistance = 45.0f;      // holds the gun within this range
  float lookAheadSeconds = 1.5f;  // real seconds before pressing a button that appeared
  float changeFormAfter = 6.0f;   // real seconds into a level before it changes form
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
  // Which way to walk from `from` toward `to` along the surface (none when no path is known).
  Vec3 WalkDirection(const Vec3& from, const Vec3& to);
  void Release();
  void ChangeFormOnce(GameplayController& gc);
  // Checkpoint levels: into the car, and on to the nearest checkpoint still standing.
  bool PlaysForCheckpoints(GameplayController& gc) const;
  void DriveToCheckpoints(GameplayController& gc);
  void WalkToCheckpoints(GameplayController& gc);
  Vec3 NearestCheckpoint(const Vec3& from, bool& found) const;
  float stuckSince_ = -1.0f;
  float reverseUntil_ = -1.0f;
  float seenSince_ = -1.0f;
  std::string seenButton_;
  bool firingGun_ = false;
  bool running_ = false;
  // The level the form changes are counted for, when play began in it, and the key held a frame.
  Ref<GameplayController> level_;
  float playingSince_ = -1.0f;
  int formChanges_ = 0;
  std::string keyDown_;
  NavMeshPath path_;
  Vec3 pathGoal_{0.0f};
  float nextPathTime_ = 0.0f;
};

}  // namespace mech
