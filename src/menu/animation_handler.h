#pragma once
// The mode selection screen's entrance: its five mode cards drop in one after another with the
// card sound. Also puts the cards back in their resting layout at once, and holds the card sound
// that the menu tween manager plays. Reached through the static `animationHandler`.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class AnimationHandler : public Behaviour {
  MECH_COMPONENT(AnimationHandler, Behaviour)

 public:
  AnimationHandler() { SetThinks(false); }

  static inline Ref<AnimationHandler> animationHandler;

  // The mode cards, in entry order.
  Ref<RectTransform> arenaMod, whirlpoolMod, stuntMod, raceMod, freeMod;
  Ref<RectTransform> arenaLevelCards, whirlpoolLevelCards, stuntLevelCards, raceLevelCards;
  Ref<AudioSource> modCardsSound;

  static constexpr float kCardRestY = -50.0f;
  static constexpr float kCardDropSeconds = 0.2f;

  void ModsSelectionAnimation();
  void ModsSelectionAnimationReverse();
  // Wired to the level selection screens, and deliberately without effect: the level cards stand
  // where the scene lays them out. The slides they could start are kept below, unstarted.
  void ArenaLevelSelectionAnimation() {}
  void WhirlPoolLevelSelectionAnimation() {}
  void RaceLevelSelectionAnimation() {}
  void StuntLevelSelectionAnimation() {}
  void ArenaLevelSelectionAnimationReverse() {}
  void WhirlPoolLevelSelectionAnimationReverse() {}
  void RaceSelectionAnimationReverse() {}
  void StuntLevelSelectionAnimtionReverse() {}

  // The card sound from its start (also the menu tween manager's card sound).
  void PlayCardSound();

  void Awake() override;
  static void Bind(TypeBinder<AnimationHandler>& b);

 private:
  Sequence ModsEntry();
  void DropCard(const Ref<RectTransform>& card);
  // A level-card group sliding in to x = 0 after a short pause, logging its line ("Arena level
  // selctin", "whirlpool level selctin", "race level selctin", "stunt level selctin"); nothing
  // starts it yet.
  Sequence LevelCardsSlideIn(Ref<RectTransform> group, std::string line);
};

}  // namespace mech
