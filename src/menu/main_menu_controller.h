#pragma once
// The main menu scene's controller: which screen shows, the way from the title through robot
// selection and mode selection to level selection, the chosen mode and level stored and the
// gameplay scene loaded; also the quality level, the coin balance, the daily bonus badge, three
// outside addresses and the unlock-everything reward. A scene single instance.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/outside_addresses.h"
#include "foundation/singleton.h"
#include "menu/main_menu_model.h"
#include "platform/core/runtime.h"

namespace mech {

class PlayerSelectionController;

class MainMenuController : public Singleton<MainMenuController> {
  MECH_COMPONENT(MainMenuController, Singleton<MainMenuController>)

 public:
  Ref<MainMenuModel> mainMenuModel;
  Ref<PlayerSelectionController> playerSelectionControl;
  // The cards of the mode-2 screen, card i = level i; locked beyond that mode's unlock count.
  std::vector<Ref<Button>> untoldLevelCards;
  // The outside addresses (settings; their defaults live with the others in one place).
  std::string privacyPolicyAddress = addresses::kPrivacyPolicy;
  std::string moreGamesAddress = addresses::kMakerStorePage;
  std::string rateUsAddress = addresses::kOwnStorePage;

  static constexpr float kLoadingSeconds = 3.0f;
  static constexpr float kTitleAfterLoadingSeconds = 0.1f;
  static constexpr float kInterstitialAfterPlaySeconds = 0.65f;
  static constexpr float kSceneLoadSeconds = 3.5f;
  static constexpr float kScrollGlideDelay = 1.0f;
  static constexpr float kScrollGlideSeconds = 0.5f;

  void Play();
  void SelectMode(int modeID);
  void SelectLevel(int index);
  void BackToMainMenu();
  void BackToPlayerSelection();
  void MoveToModeSelection();
  void BackToModeSelection();
  void unlockalllevels();
  void SetUnlockEverything();
  void UpdateCoinUI();
  void RewardTimerImageSetting();
  void PrivacyPolicy();
  void MoreGames();
  void RateUS();

  // The quality level for a device of `memoryMb` megabytes.
  static int QualityForMemory(int memoryMb);
  // The click sound, from its start.
  void PlayClick();
  // Locks the mode-2 cards beyond that mode's unlock count (when its screen shows).
  void RefreshUntoldLevelCards();
  bool levelLoadScheduled() const { return levelLoadScheduled_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  static void Bind(TypeBinder<MainMenuController>& b);

 private:
  void InitializeLevelSelection();
  void LoadGameplay();
  PlayerSelectionController* selection() const;
  bool AnyFlowScreenShowing() const;
  // "First1" and "FirstP" as last read, and the store's revision they were read at.
  void ReadStoredFlags();
  int first1_ = 0, firstP_ = 0;
  uint64_t flagsRevision_ = 0;
  // Which of the per-frame rules held the title last frame (its log line is written on a change).
  enum class TitleRule { None, Allowed, ForcedTitle, Hidden };
  TitleRule titleRule_ = TitleRule::None;
  bool levelLoadScheduled_ = false;
  bool consentWasShowing_ = false;
};

// Shows exactly the cards below `count` as playable; a card's child "Lock", if any, shows on the
// locked ones, and its children "Objective" and "Target", if any, on the playable ones only.
void SetCardsUnlocked(const std::vector<Ref<Button>>& cards, int count);

}  // namespace mech
