/*
 * Pushes level values into the HUD widgets of the gameplay model and the aiming displays of the
 * current player's weapons. Other code calls these methods when a value changes, as the view does
 * not think for itself. Missing widgets are skipped.
 */
#include "gameplay/hud_view.h"

#include "foundation/pref_keys.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"

namespace mech {

// The published operation takes two arguments, so the lambda leaves `realTime` at false and the
// fade runs on game time.
void HudView::Expose(ConcernBinder<HudView>& b) {
  b.OpFn<void, bool, float>("GameplayUI",
                            std::function<void(HudView&, bool, float)>(
                                [](HudView& h, bool show, float duration) { h.GameplayUI(show, duration); }));
}

void HudView::GameplayUI(bool show, float duration, bool realTime) {
  GameplayModel& m = model();
  if (m.gameplayUI) {
    Tween::Fade(*m.gameplayUI, show ? 1.0f : 0.0f, duration).SetUpdate(realTime);
    // Input switches at once, while the fade is still running, so a HUD on its way out no longer
    // takes presses.
    m.gameplayUI->interactable = show;
  }
  if (m.miniMap && m.miniMap->uiRoot) m.miniMap->uiRoot->gameObject().SetActive(show);
  ShowAimingDisplays(show);
}

void HudView::ShowAimingDisplays(bool show) {
  PlayerController* pc = hub().currentPlayerController.get();
  if (!pc) return;
  for (auto& w : pc->Weapons)
    if (w) w->ShowAimingDisplay(show);
}

void HudView::SetHealthBar(float fill) {
  if (hasModel() && model().playerHealthFiller) model().playerHealthFiller->SetFillAmount(fill);
}

void HudView::RefreshCoinText() {
  if (hasModel() && model().CoinCountText)
    model().CoinCountText->text = std::to_string(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent));
}

void HudView::ShowAddCoin(int amount) {
  GameplayModel& m = model();
  if (!m.CoinAddObject) return;
  // The badge says what came in, not only that something did.
  if (Text* label = m.CoinAddObject->GetComponentInChildren<Text>(true))
    label->text = "+" + std::to_string(amount) + " coins";
  m.CoinAddObject->SetActive(true);
  // The delayed call holds its own reference and tests it, because the badge may be gone four
  // seconds later.
  Ref<GameObject> badge = m.CoinAddObject;
  Tween::DelayedCall(
      4.0f,
      [badge] {
        if (badge) badge->SetActive(false);
      },
      true, this);
}

// With 3 achieved of 10 this shows "3 / 10", or just "3" in an endless level.
void HudView::ShowTargetCount(int achieved, int targetCount, bool endless) {
  if (!model().TargetCountText) return;
  model().TargetCountText->text =
      endless ? std::to_string(achieved) : std::to_string(achieved) + " / " + std::to_string(targetCount);
}

}  // namespace mech
