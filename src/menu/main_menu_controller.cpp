/*
 * Runs the menu by switching screen objects on and off, passing the player's choices along through
 * Prefs. OnEnable raises the loading screen and schedules the title behind it, while Update
 * applies a title rule every frame from two stored flags and can override what other methods
 * showed. Button methods lead from screen to screen until SelectLevel schedules LoadGameplay. The
 * mode must be stored before the level cards are set up, because InitializeLevelSelection reads it
 * back from the store.
 */
#include "menu/main_menu_controller.h"

#include <algorithm>

#include "ads/ads_utility.h"
#include "foundation/constants.h"
#include "foundation/pref_keys.h"
#include "menu/player_selection_controller.h"
#include "platform/core/application.h"
#include "platform/core/binding_json.h"
#include "platform/store/prefs.h"
#include "platform/tween/tweens.h"

namespace mech {
namespace {
void Show(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
// A missing object counts as not showing, so callers can test optional screens without a null
// check.
bool Showing(const Ref<GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

void MainMenuModel::Bind(TypeBinder<MainMenuModel>& b) {
  b.Field("UIMainMenu", &MainMenuModel::UIMainMenu)
      .Field("UIPlayerSelection", &MainMenuModel::UIPlayerSelection)
      .Field("UIModeSelection", &MainMenuModel::UIModeSelection)
      .Field("UILevelSelection", &MainMenuModel::UILevelSelection)
      .Field("UILevelSelectionUntoldMode", &MainMenuModel::UILevelSelectionUntoldMode)
      .Field("UILoadingScreen", &MainMenuModel::UILoadingScreen)
      .Field("UIConsent", &MainMenuModel::UIConsent)
      .Field("DailyRewardPanel", &MainMenuModel::DailyRewardPanel)
      .Field("CharacterSelectionCamera", &MainMenuModel::CharacterSelectionCamera)
      .Field("mainCanvas", &MainMenuModel::mainCanvas)
      .Field("levelCards", &MainMenuModel::levelCards)
      .Field("levelSelectionRect", &MainMenuModel::levelSelectionRect)
      .Field("ButtonClick", &MainMenuModel::ButtonClick)
      .Field("coinText", &MainMenuModel::coinText)
      .Field("SelectionScreenCoinText", &MainMenuModel::SelectionScreenCoinText)
      .Field("DailyRewardTimerImage", &MainMenuModel::DailyRewardTimerImage)
      .Field("DailyRewardTimerText", &MainMenuModel::DailyRewardTimerText)
      .Field("currentTimerText", &MainMenuModel::currentTimerText)
      .ReadOnly("WhooshFX", [](MainMenuModel& m) { return m.WhooshFX ? m.WhooshFX->name() : std::string(); });
}

void MainMenuController::Bind(TypeBinder<MainMenuController>& b) {
  b.Field("mainMenuModel", &MainMenuController::mainMenuModel)
      .Field("playerSelectionControl", &MainMenuController::playerSelectionControl)
      .Field("untoldLevelCards", &MainMenuController::untoldLevelCards)
      .Field("privacyPolicyAddress", &MainMenuController::privacyPolicyAddress)
      .Field("moreGamesAddress", &MainMenuController::moreGamesAddress)
      .Field("rateUsAddress", &MainMenuController::rateUsAddress)
      .Op("Play", &MainMenuController::Play)
      .Op("SelectMode", &MainMenuController::SelectMode)
      .Op("SelectLevel", &MainMenuController::SelectLevel)
      .Op("BackToMainMenu", &MainMenuController::BackToMainMenu)
      .Op("BackToPlayerSelection", &MainMenuController::BackToPlayerSelection)
      .Op("MoveToModeSelection", &MainMenuController::MoveToModeSelection)
      .Op("BackToModeSelection", &MainMenuController::BackToModeSelection)
      .Op("unlockalllevels", &MainMenuController::unlockalllevels)
      .Op("SetUnlockEverything", &MainMenuController::SetUnlockEverything)
      .Op("UpdateCoinUI", &MainMenuController::UpdateCoinUI)
      .Op("RewardTimerImageSetting", &MainMenuController::RewardTimerImageSetting)
      .Op("PrivacyPolicy", &MainMenuController::PrivacyPolicy)
      .Op("MoreGames", &MainMenuController::MoreGames)
      .Op("RateUS", &MainMenuController::RateUS);
}

// Both limits are inclusive: 2048 MB gives level 0, 4096 MB gives 1, and 4097 MB gives 2.
int MainMenuController::QualityForMemory(int memoryMb) {
  if (memoryMb <= 2048) return 0;
  if (memoryMb <= 4096) return 1;
  return 2;
}

void MainMenuController::Awake() { Application::SetQualityLevel(QualityForMemory(Application::systemMemorySize())); }

// The reference set in the scene wins over the static instance. The result can still be null, so
// callers test it before use.
PlayerSelectionController* MainMenuController::selection() const {
  if (playerSelectionControl) return playerSelectionControl.get();
  return PlayerSelectionController::instance.get();
}

void MainMenuController::OnEnable() {
  // Time scale and fixed step are global, so values left by another scene are reset here; 0.02 s
  // is 50 fixed steps a second.
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
  Application::SetCursorLocked(false);
  RewardTimerImageSetting();
  MainMenuModel* m = mainMenuModel.get();
  // Skipped only when the loading screen is already up and First1 is not 2. With First1 at 0, the
  // Hidden rule in Update takes the loading screen down again on its next run.
  if (m && (Prefs::GetInt(keys::kFirst1, 0) == 2 || !Showing(m->UILoadingScreen))) {
    Log::Info("------------77777777777777777777777777");
    Show(m->UIMainMenu, false);
    Show(m->UILoadingScreen, true);
  }
  // Two chained real-time delays: the loading screen goes at 3.0 s and the title may come at 3.1
  // s. Both callbacks look the model up again, since it may have gone in the meantime.
  Tween::DelayedCall(
      kLoadingSeconds,
      [this] {
        if (!mainMenuModel) return;
        Show(mainMenuModel->UILoadingScreen, false);
        Tween::DelayedCall(
            kTitleAfterLoadingSeconds,
            [this] {
              MainMenuModel* m = mainMenuModel.get();
              if (!m || Showing(m->UIConsent) || Showing(m->UILoadingScreen) || Showing(m->DailyRewardPanel)) return;
              // A player who answered and pressed Play within these 3 s is already further on.
              if (Showing(m->UIPlayerSelection) || Showing(m->UIModeSelection) || Showing(m->UILevelSelection) ||
                  Showing(m->UILevelSelectionUntoldMode))
                return;
              if (Prefs::GetInt(keys::kFirst1, 0) != 2) return;
              Log::Info("------------555555555555555555555555555");
              Show(m->UIMainMenu, true);
            },
            true, this);
      },
      true, this);
  UpdateCoinUI();
}

// Leaves out the consent dialog and the daily reward panel, which Update tests separately before
// it brings the title back.
bool MainMenuController::AnyFlowScreenShowing() const {
  MainMenuModel* m = mainMenuModel.get();
  return m && (Showing(m->UIMainMenu) || Showing(m->UIPlayerSelection) || Showing(m->UIModeSelection) ||
               Showing(m->UILevelSelection) || Showing(m->UILevelSelectionUntoldMode) || Showing(m->UILoadingScreen));
}

void MainMenuController::ReadStoredFlags() {
  uint64_t now = Prefs::Revision();
  if (now == flagsRevision_) return;
  flagsRevision_ = now;
  first1_ = Prefs::GetInt(keys::kFirst1, 0);
  firstP_ = Prefs::GetInt(keys::kFirstP, 0);
}

// Picks one title rule a frame. With no reward panel and First1 at 2, the title is forced on while
// FirstP is 0 and merely allowed afterwards. With no panel, another non-zero First1 and no consent
// dialog, the screens are left alone. In the remaining cases, such as an open panel or First1 at
// 0, both the title and the loading screen are held off.
void MainMenuController::Update() {
  MainMenuModel* model = mainMenuModel.get();
  if (!model) return;
  // The flags change a few times a run (the consent answer, Play): read again only after a write.
  ReadStoredFlags();
  bool panel = Showing(model->DailyRewardPanel);
  bool consent = Showing(model->UIConsent);
  // The screens are held every frame, their lines logged as the rule that holds them changes.
  TitleRule rule = TitleRule::None;
  if (!panel && first1_ == 2) {
    rule = firstP_ == 0 ? TitleRule::ForcedTitle : TitleRule::Allowed;
    if (rule != titleRule_) Log::Info("MainMenu: title screen allowed");
    if (rule == TitleRule::ForcedTitle) {
      if (rule != titleRule_) Log::Info("------------OONNNNN");
      if (MainMenuModel::Instance) Show(MainMenuModel::Instance->UIMainMenu, true);
    }
  } else if (!panel && first1_ != 0 && !consent) {
    // Nothing to do.
  } else {
    rule = TitleRule::Hidden;
    if (rule != titleRule_) Log::Info("OOOOOOOOOFFFFFFFFF-------------");
    Show(model->UILoadingScreen, false);
    Show(model->UIMainMenu, false);
  }
  // Stored even when the rule is None, so that a rule which returns after a pause logs its line
  // again.
  titleRule_ = rule;
  // A returning player who answers the consent question after the title's moment has passed would
  // otherwise face an empty menu: bring the title back once the dialog closes on nothing.
  if (consentWasShowing_ && !consent && !panel && first1_ == 2 && !AnyFlowScreenShowing())
    Show(model->UIMainMenu, true);
  // Has to come after the test above, which detects the dialog closing by comparing this frame's
  // value with the last one.
  consentWasShowing_ = consent;
}

void MainMenuController::PlayClick() {
  if (!mainMenuModel || !mainMenuModel->ButtonClick) return;
  mainMenuModel->ButtonClick->Stop();
  mainMenuModel->ButtonClick->Play();
}

void MainMenuController::Play() {
  // Written before the title is hidden: while FirstP is 0 and First1 is 2, Update would force the
  // title back on in the next frame.
  Prefs::SetInt(keys::kFirstP, 3);
  PlayClick();
  MainMenuModel* m = mainMenuModel.get();
  if (!m) return;
  if (m->mainCanvas) {
    m->mainCanvas->renderMode = RenderMode::ScreenSpaceCamera;
    if (m->CharacterSelectionCamera) m->mainCanvas->worldCamera = m->CharacterSelectionCamera;
    if (auto* scaler = m->mainCanvas->GetComponent<CanvasScaler>()) scaler->screenMatchMode = ScreenMatchMode::Expand;
  }
  Show(m->UIPlayerSelection, true);
  Show(m->UIMainMenu, false);
  if (m->CharacterSelectionCamera) m->CharacterSelectionCamera->gameObject().SetActive(true);
  // Owned by this component, so the ad call is dropped if the menu is destroyed within the 0.65 s.
  Tween::DelayedCall(
      kInterstitialAfterPlaySeconds, [] { AdsUtility::showAd(false); }, true, this);
}

// Mode 2 has its own level screen, and mode 1 has no level choice, so it goes straight to level 0.
// Other modes share the level cards, which are refreshed from that mode's unlock count. Without a
// model the mode is still stored, but no screen changes and no level loads.
void MainMenuController::SelectMode(int modeID) {
  PlayClick();
  Prefs::SetInt(keys::kModeId, modeID);
  MainMenuModel* m = mainMenuModel.get();
  if (!m) return;
  Show(m->UIModeSelection, false);
  Show(m->UILevelSelection, true);
  if (modeID == 2) {
    Show(m->UILevelSelection, false);
    Show(m->UILevelSelectionUntoldMode, true);
    RefreshUntoldLevelCards();
  } else if (modeID == 1) {
    SelectLevel(0);
  } else {
    InitializeLevelSelection();
  }
}

void SetCardsUnlocked(const std::vector<Ref<Button>>& cards, int count) {
  for (size_t i = 0; i < cards.size(); i++) {
    if (!cards[i]) continue;
    // Compared as signed numbers, so a zero or negative count locks all the cards instead of
    // turning into a huge unsigned value. A count of 3 unlocks cards 0, 1 and 2.
    cards[i]->interactable = static_cast<int>(i) < count;
  }
  if (count >= 1 && count <= static_cast<int>(cards.size()) && cards[static_cast<size_t>(count - 1)])
    cards[static_cast<size_t>(count - 1)]->interactable = true;
  for (auto& card : cards) {
    if (!card) continue;
    if (Transform* lock = card->transform().Find("Lock")) lock->gameObject().SetActive(!card->interactable);
    // What a level asks is told once it can be played; behind the lock it only read as a smudge.
    for (const char* detail : {"Objective", "Target"})
      if (Transform* t = card->transform().Find(detail)) t->gameObject().SetActive(card->interactable);
  }
}

void MainMenuController::InitializeLevelSelection() {
  MainMenuModel* m = mainMenuModel.get();
  if (!m) return;
  int mode = Prefs::GetInt(keys::kModeId, 0);
  int count = Prefs::GetInt(keys::UnlockedLevels(mode), keys::kUnlockedLevelsAbsent);
  SetCardsUnlocked(m->levelCards, count);
  // The check for empty cards also protects the division by their number further down.
  if (!m->levelSelectionRect || m->levelCards.empty()) return;
  ScrollRect& scroll = *m->levelSelectionRect;
  // A glide still running from an earlier visit would pull the view against the new one.
  Tween::Kill(&scroll);
  scroll.SetHorizontalNormalizedPosition(1.0f);
  // Past the last card (the mode's last level completed) the focus rests on the last card.
  float focus = std::clamp(static_cast<float>(count - 1) / static_cast<float>(m->levelCards.size()), 0.0f, 1.0f);
  // The view starts at the far end and, after 1 s, glides to the focus within 0.5 s. With 10 cards
  // and a count of 3, the focus is (3 - 1) / 10 = 0.2; a count of 0 gives -0.1, which is clamped
  // to 0.
  Tween::HorizontalNormalizedPos(scroll, focus, kScrollGlideSeconds, false).SetDelay(kScrollGlideDelay).SetOwner(this);
}

// Writes no unlock count itself: it redraws the cards of the stored mode, so new counts must be in
// the store before the call.
void MainMenuController::unlockalllevels() { InitializeLevelSelection(); }

// Asks for mode 2's count by number, so the result does not depend on the mode currently stored.
void MainMenuController::RefreshUntoldLevelCards() {
  SetCardsUnlocked(untoldLevelCards, Prefs::GetInt(keys::UnlockedLevels(2), keys::kUnlockedLevelsAbsent));
}

void MainMenuController::SelectLevel(int index) {
  PlayClick();
  // A second choice while the first is loading would load the gameplay scene twice.
  if (levelLoadScheduled_) return;
  Prefs::SetInt(keys::kLevelId, index);
  MainMenuModel* m = mainMenuModel.get();
  if (m) {
    Show(m->UILevelSelection, false);
    Show(m->UILoadingScreen, true);
  }
  // Nothing in this class clears the flag again, so one controller starts at most one load. Later
  // choices only sound the click and leave the stored level untouched.
  levelLoadScheduled_ = true;
  // Scheduled even without a model: the screens are optional here, the load is not.
  Tween::DelayedCall(
      kSceneLoadSeconds, [this] { LoadGameplay(); }, true, this);
  AdsUtility::hideBanner();
  AdsUtility::showBigBanner(BigBannerPosition::Left, false);
}

// Hides the first grandchild of the loading screen, if there is one, then asks for an ad and loads
// scene 1. Both child counts are checked because GetChild(0) needs a child to return.
void MainMenuController::LoadGameplay() {
  if (mainMenuModel && mainMenuModel->UILoadingScreen) {
    Transform& screen = mainMenuModel->UILoadingScreen->transform();
    if (screen.childCount() > 0 && screen.GetChild(0)->childCount() > 0)
      screen.GetChild(0)->GetChild(0)->gameObject().SetActive(false);
  }
  AdsUtility::showAd(false);
  SceneManager::LoadScene(1);
}

void MainMenuController::BackToMainMenu() {
  PlayClick();
  MainMenuModel* m = mainMenuModel.get();
  if (!m) return;
  Show(m->UIPlayerSelection, false);
  Show(m->UIMainMenu, true);
  if (PlayerSelectionController* s = selection()) s->StartThings();
}

void MainMenuController::BackToPlayerSelection() {
  PlayClick();
  MainMenuModel* m = mainMenuModel.get();
  if (!m) return;
  Show(m->UIModeSelection, false);
  Show(m->UIPlayerSelection, true);
  if (PlayerSelectionController* s = selection()) {
    s->PlayerHandler();
    s->StartThings();
  }
}

// SelectPlayer runs first, while the static indices still hold the current values; they are zeroed
// only at the end, and even when there is no model.
void MainMenuController::MoveToModeSelection() {
  if (PlayerSelectionController::instance) PlayerSelectionController::instance->SelectPlayer();
  PlayClick();
  MainMenuModel* m = mainMenuModel.get();
  if (m) {
    Show(m->UIModeSelection, true);
    Show(m->UIPlayerSelection, false);
  }
  PlayerSelectionModel::currentPlayerIndex = 0;
  PlayerSelectionModel::currentTextureIndex = 0;
}

void MainMenuController::BackToModeSelection() {
  PlayClick();
  MainMenuModel* m = mainMenuModel.get();
  if (!m) return;
  // Both level screens are hidden because the player can come back from either one.
  Show(m->UILevelSelectionUntoldMode, false);
  Show(m->UILevelSelection, false);
  Show(m->UIModeSelection, true);
}

// Reads the balance from the store at the time of the call. Update does not poll it, so code that
// changes the coins must call this to refresh the labels.
void MainMenuController::UpdateCoinUI() {
  if (!mainMenuModel) return;
  std::string coins = std::to_string(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent));
  if (mainMenuModel->coinText) mainMenuModel->coinText->text = coins;
  if (mainMenuModel->SelectionScreenCoinText) mainMenuModel->SelectionScreenCoinText->text = coins;
}

// All badges go dark first, so at most one is lit afterwards. The bonus number is used directly as
// index: number 3 needs at least 4 entries, and entry 0 is never lit. A number of 0 or less, or
// one past the end of the text list, leaves currentTimerText as it was.
void MainMenuController::RewardTimerImageSetting() {
  MainMenuModel* m = mainMenuModel.get();
  if (!m) return;
  for (auto& image : m->DailyRewardTimerImage)
    if (image) image->gameObject().SetActive(false);
  int number = Constants::GetDailyBonusNumber();
  if (number <= 0) return;
  size_t i = static_cast<size_t>(number);
  if (i < m->DailyRewardTimerImage.size() && m->DailyRewardTimerImage[i])
    m->DailyRewardTimerImage[i]->gameObject().SetActive(true);
  if (i < m->DailyRewardTimerText.size()) m->currentTimerText = m->DailyRewardTimerText[i];
}

void MainMenuController::SetUnlockEverything() {
  AdsUtility::removeAds();
  if (PlayerSelectionController* s = selection()) s->UnlockEverything();
  // Comes last so that the cards are drawn from whatever the selection controller has stored by
  // then.
  unlockalllevels();
}

void MainMenuController::PrivacyPolicy() {
  PlayClick();
  Application::OpenURL(privacyPolicyAddress);
}
void MainMenuController::MoreGames() {
  PlayClick();
  Application::OpenURL(moreGamesAddress);
}
void MainMenuController::RateUS() {
  PlayClick();
  Application::OpenURL(rateUsAddress);
}

}  // namespace mech
