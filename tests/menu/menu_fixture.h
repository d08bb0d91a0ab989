#pragma once
// The real main menu scene on a fresh in-memory store, played at 60 frames a second. Scene 1 is
// an empty stand-in, so a level choice shows up as the active scene changing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/ad_mediation_manager.h"
#include "ads/ads_utility.h"
#include "ads/custom_analytics.h"
#include "content/scene/main_menu_scene.h"
#include "foundation/constants.h"
#include "foundation/pref_keys.h"
#include "menu/main_menu_controller.h"
#include "menu/player_selection_controller.h"
#include "platform/core/application.h"
#include "platform/core/runtime.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui.h"

namespace mech::test {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Prefs::UseMemory();
    // These tests follow the menu's own flow: no daily bonus is due (the calendar is done).
    Constants::SetDailyBonusDontShowAgain(0);
    Random::InitState(5);
    Screen::Set(1280, 720, 96.0f);
    PlayerSelectionModel::currentPlayerIndex = 0;
    PlayerSelectionModel::currentTextureIndex = 0;
    CustomAnalytics::AnalyticsOKToUse = false;
    AnalyticsSdk::SetSink({});
    Application::SetUrlOpener([this](const std::string& a) {
      opened.push_back(a);
      return true;
    });
    LevelLoadResult loaded = LoadLevelSet(DefaultLevelsPath());
    ASSERT_TRUE(loaded.levels) << loaded.error;
    levels = *loaded.levels;
    SceneRegistry::Register(0, "MainMenu", [this](Engine& e) { content::BuildMainMenuScene(e, levels); });
    SceneRegistry::Register(1, "Gameplay", [](Engine& e) { e.CreateObject("GameplayStandIn"); });
  }
  void TearDown() override {
    Application::SetUrlOpener({});
    AnalyticsSdk::SetSink({});
    CustomAnalytics::AnalyticsOKToUse = false;
    Log::SetEcho(true);
  }

  // A player who has answered yes before and pressed Play once.
  static void Returning() {
    Prefs::SetInt(keys::kConsentAccepted, 1);
    Prefs::SetInt(keys::kFirst1, 2);
    Prefs::SetInt(keys::kFirstP, 3);
  }
  void Start() {
    engine.LoadSceneNow(0);
    Frames(1);
  }
  // A new launch: the advert manager, which outlives scene loads, goes too.
  void Relaunch() {
    if (AdMediationManager* m = AdMediationManager::Instance()) engine.DestroyImmediate(&m->gameObject());
    engine.LoadSceneNow(0);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

  static AdMediationManager& adverts() { return *AdMediationManager::Instance(); }
  MainMenuController& menu() { return *MainMenuController::Instance(); }
  MainMenuModel& model() { return *menu().mainMenuModel; }
  PlayerSelectionController& selection() { return *PlayerSelectionController::instance; }
  PlayerSelectionModel& shop() { return *selection().playerSelection; }
  static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
  // Play, then the robot selection screen as a player finds it.
  void OpenSelection() {
    menu().Play();
    Frames(1);
  }

  Engine engine;
  LevelSet levels;
  std::vector<std::string> opened;
};

}  // namespace mech::test
