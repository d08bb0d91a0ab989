/*
 * Runs a timer coroutine on endless levels that calls ShowAdWithLoading when an advert is due, and
 * reports the kill count when the component is disabled. The two ends share started_: Start sets
 * it once the level is known to be endless, and OnDisable reads it.
 */
#include "gameplay/endless_adverts.h"

#include <algorithm>
#include <array>

#include "ads/custom_analytics.h"
#include "gameplay/level_targets.h"
#include "platform/tween/tween.h"

namespace mech {

namespace {
constexpr float kAdvertEvery = 180.0f;  // game seconds between periodic adverts
}

std::string OpenWorldBucket(int kills) {
  static constexpr std::array<int, 19> kBuckets = {5,   10,  20,  30,  40,  50,  75,  100, 125, 150,
                                                   200, 250, 300, 400, 500, 600, 750, 900, 1000};
  // Seven kills give 10 and so "0010"; 1001 is above every bucket and keeps 2000.
  int label = 2000;
  for (int b : kBuckets)
    if (b >= kills) {
      label = b;
      break;
    }
  std::string s = std::to_string(label);
  return std::string(4 - std::min<size_t>(4, s.size()), '0') + s;
}

void EndlessAdverts::Expose(ConcernBinder<EndlessAdverts>& b) {
  b.Field("initialTime", &EndlessAdverts::initialTime).Op("ShowAdWithLoading", &EndlessAdverts::ShowAdWithLoading);
}

void EndlessAdverts::Start() {
  // Set-up has run by now (every concern is enabled before any starts): the level is known.
  if (!hasModel() || !hub().isEndless) return;
  started_ = true;
  StartSequence(AdLoader());
}

Sequence EndlessAdverts::AdLoader() {
  initialTime = Time::time();
  if (hub().phase.ended()) co_return;
  for (;;) {
    co_await WaitRealSeconds{1.0f};
    if (Time::time() > initialTime + kAdvertEvery) {
      // Restarted before the wait for the boss, so that wait counts towards the next 180 s: after
      // a 60 s wait about 120 s remain.
      initialTime = Time::time();
      while (Part<LevelTargets>().currentBossEnemy) co_await WaitRealSeconds{2.0f};
      co_await WaitRealSeconds{1.0f};
      ShowAdWithLoading();
    }
    co_await NextFrame{};
    if (hub().phase.ended()) co_return;
  }
}

void EndlessAdverts::ShowAdWithLoading() {
  if (!hasModel()) return;
  panelPending_ = true;
  Tween::DelayedCall(
      1.0f,
      [this] {
        panelPending_ = false;
        if (model().UIAdLoading) model().UIAdLoading->SetActive(true);
      },
      true, this);
  Part<LevelTargets>().bossEnemyDead = true;
  Tween::DelayedCall(
      6.0f,
      [this] {
        GameplayModel& m = model();
        if (!m.HeadTowardsVoiceOver.empty() && m.VoiceOverSource)
          m.VoiceOverSource->PlayOneShot(Random::Element(m.HeadTowardsVoiceOver));
      },
      true, this);
}

// The flag lets the report go out even if the model is gone by now; the second test covers leaving
// before Start. With 37 kills the event is OPEN_WORLD_0040.
void EndlessAdverts::OnDisable() {
  // The scene is being left: say how far the endless run got.
  if (!started_ && !(hasModel() && hub().isEndless)) return;
  CustomAnalytics::logDesignEvent("OPEN_WORLD_" + OpenWorldBucket(Part<LevelTargets>().currentTargetAchieved));
}

}  // namespace mech
