/*
 * Plays the menu's card animations as timed sequences. ModsSelectionAnimation starts ModsEntry,
 * which drops the mode cards one after another through DropCard and PlayCardSound.
 * LevelCardsSlideIn is the shared entry for a group of level cards. Cards that are not set are
 * skipped without changing the timing of the others.
 */
#include "menu/animation_handler.h"

#include "platform/core/binding_json.h"
#include "platform/tween/tweens.h"

namespace mech {

void AnimationHandler::Bind(TypeBinder<AnimationHandler>& b) {
  b.Field("arenaMod", &AnimationHandler::arenaMod)
      .Field("whirlpoolMod", &AnimationHandler::whirlpoolMod)
      .Field("stuntMod", &AnimationHandler::stuntMod)
      .Field("raceMod", &AnimationHandler::raceMod)
      .Field("freeMod", &AnimationHandler::freeMod)
      .Field("arenaLevelCards", &AnimationHandler::arenaLevelCards)
      .Field("whirlpoolLevelCards", &AnimationHandler::whirlpoolLevelCards)
      .Field("stuntLevelCards", &AnimationHandler::stuntLevelCards)
      .Field("raceLevelCards", &AnimationHandler::raceLevelCards)
      .Field("modCardsSound", &AnimationHandler::modCardsSound)
      .Op("ModsSelectionAnimation", &AnimationHandler::ModsSelectionAnimation)
      .Op("ModsSelectionAnimationReverse", &AnimationHandler::ModsSelectionAnimationReverse)
      .Op("ArenaLevelSelectionAnimation", &AnimationHandler::ArenaLevelSelectionAnimation)
      .Op("WhirlPoolLevelSelectionAnimation", &AnimationHandler::WhirlPoolLevelSelectionAnimation)
      .Op("RaceLevelSelectionAnimation", &AnimationHandler::RaceLevelSelectionAnimation)
      .Op("StuntLevelSelectionAnimation", &AnimationHandler::StuntLevelSelectionAnimation)
      .Op("ArenaLevelSelectionAnimationReverse", &AnimationHandler::ArenaLevelSelectionAnimationReverse)
      .Op("WhirlPoolLevelSelectionAnimationReverse", &AnimationHandler::WhirlPoolLevelSelectionAnimationReverse)
      .Op("RaceSelectionAnimationReverse", &AnimationHandler::RaceSelectionAnimationReverse)
      .Op("StuntLevelSelectionAnimtionReverse", &AnimationHandler::StuntLevelSelectionAnimtionReverse);
}

void AnimationHandler::Awake() { animationHandler = Ref<AnimationHandler>(this); }

void AnimationHandler::ModsSelectionAnimation() { StartSequence(ModsEntry()); }

void AnimationHandler::PlayCardSound() {
  if (!modCardsSound) return;
  // Cards land 0.2 seconds apart, so a sound still playing is stopped and started again from the
  // beginning.
  modCardsSound->Stop();
  modCardsSound->Play();
}

void AnimationHandler::DropCard(const Ref<RectTransform>& card) {
  // This object is set as the tween's owner, tying the movement to the handler.
  if (card) Tween::AnchorPosY(*card, kCardRestY, kCardDropSeconds, /*snapping=*/false).SetOwner(this);
}

// The drops start at 0.5, 0.7, 0.9, 1.1 and 1.3 seconds; the sound goes with the first three.
Sequence AnimationHandler::ModsEntry() {
  co_await WaitSeconds{0.5f};
  DropCard(arenaMod);
  PlayCardSound();
  co_await WaitSeconds{0.2f};
  DropCard(whirlpoolMod);
  PlayCardSound();
  co_await WaitSeconds{0.2f};
  DropCard(stuntMod);
  PlayCardSound();
  co_await WaitSeconds{0.2f};
  DropCard(raceMod);
  co_await WaitSeconds{0.2f};
  DropCard(freeMod);
  // Counted in real time, unlike the waits above, so the time scale does not stretch this last
  // pause.
  co_await WaitRealSeconds{0.2f};
}

void AnimationHandler::ModsSelectionAnimationReverse() {
  // Zero-length tweens: the layout lands at this frame's tween update.
  if (arenaMod) Tween::AnchorPosY(*arenaMod, kCardRestY, 0.0f, false);
  // The three cards set by X stand 400 apart: -375, 25 and 425.
  if (whirlpoolMod) Tween::AnchorPosX(*whirlpoolMod, -375.0f, 0.0f, false);
  if (stuntMod) Tween::AnchorPosX(*stuntMod, 25.0f, 0.0f, false);
  if (raceMod) Tween::AnchorPosX(*raceMod, 425.0f, 0.0f, false);
}

// Both parameters are taken by value because the sequence goes on after the caller has returned,
// when references to the caller's temporaries would no longer be valid.
Sequence AnimationHandler::LevelCardsSlideIn(Ref<RectTransform> group, std::string line) {
  co_await WaitSeconds{0.1f};
  Log::Info(line);
  // The slide starts after the 0.1 second wait and takes 1.5 seconds, so the group rests at 0
  // after about 1.6.
  if (group) Tween::AnchorPosX(*group, 0.0f, 1.5f, false).SetOwner(this);
}

}  // namespace mech
