/*
 * Keeps the player's health and decides what a loss of it means. TakeDamage and AddHealth change
 * the value and redraw the bar; SetHealth passes it to the form in play. Endless levels answer low
 * health with regeneration, done in Update, while other levels go to OnPlayerDeath, which ends in
 * a delayed LevelFail.
 */
#include "gameplay/player_vitals.h"

#include <algorithm>

#include "foundation/event_manager.h"
#include "gameplay/form_health.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_end.h"
#include "gameplay/mode_level.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"
#include "player/player_controller.h"
#include "world/spawn_controller.h"

namespace mech {

void PlayerVitals::Expose(ConcernBinder<PlayerVitals>& b) {
  b.Field("currentHealth", &PlayerVitals::currentHealth)
      .Field("maxHealth", &PlayerVitals::maxHealth)
      .Field("regenerateHealth", &PlayerVitals::regenerateHealth)
      .Field("maxRegenHealth", &PlayerVitals::maxRegenHealth)
      .Field("healthRegenDelay", &PlayerVitals::healthRegenDelay)
      .Op("TakeDamage", &PlayerVitals::TakeDamage)
      .Op("AddHealth", &PlayerVitals::AddHealth);
}

void PlayerVitals::ShowHealth() {
  // The floor of 1 avoids dividing by zero; 250 of 1000 fills a quarter of the bar.
  Part<HudView>().SetHealthBar(static_cast<float>(currentHealth) / static_cast<float>(std::max(1, maxHealth)));
}

void PlayerVitals::SetHealth() {
  GameplayController& g = hub();
  if (!g.currentPlayerController) return;
  form_health::Push(*this, g.currentPlayerController->gameObject());
}

void PlayerVitals::TakeDamage(int damage) {
  currentHealth = SaturatingSub(currentHealth, damage);
  ShowHealth();
  LevelController* level = LevelController::Instance();
  bool endless = level && level->levelModel && level->levelModel->isEndless;
  // With maxRegenHealth at 100, a hit of 50 at 120 health leaves 70 and starts regeneration. On an
  // endless level no hit leads to death here.
  if (endless && maxRegenHealth > static_cast<float>(currentHealth)) {
    regenerateHealth = true;
    form_health::ArmFlightRegeneration();
    Log::Info(std::string("regenerateHealth = true;regenerateHealth = true;") + (regenerateHealth ? "True" : "False"));
    return;
  }
  if (!endless && currentHealth <= 0) OnPlayerDeath();
}

void PlayerVitals::AddHealth(int addAmount) {
  // Held between 0 and maxHealth, so 950 plus 100 gives 1000.
  currentHealth = std::clamp(SaturatingAdd(currentHealth, addAmount), 0, maxHealth);
  ShowHealth();
  SetHealth();
}

void PlayerVitals::Update() {
  if (CutsceneRunning()) return;
  RegenerateHealth();
}

void PlayerVitals::RegenerateHealth() {
  if (!regenerateHealth || !(maxRegenHealth > static_cast<float>(currentHealth))) return;
  if (!(Time::time() > healthRegenDelay)) return;
  // Health jumps to the limit in one step, after which the first test above stops further refills
  // until a new hit.
  currentHealth = static_cast<int>(maxRegenHealth);
  Log::Info(std::string("UPDATE-------- regenerateHealth = true;regenerateHealth = true;") +
            (regenerateHealth ? "True" : "False"));
  ShowHealth();
}

void PlayerVitals::OnPlayerDeath() {
  GameplayController& g = hub();
  // A level already over, or a win already decided, is not lost to a late hit.
  if (g.phase.finished() || !g.phase.Enter(LevelPhase::PlayerDown)) return;
  Part<HudView>().GameplayUI(false, Time::deltaTime());
  EventManager::DoFireGameEndEvent();
  PlayerController* pc = g.currentPlayerController.get();
  if (pc && pc->playerDeath) {
    // Only the meshes are hidden; the object itself is still needed for the position and rotation
    // of the death effect.
    for (MeshRenderer* r : pc->gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    gameObject().engine().Instantiate(pc->playerDeath, pc->transform().position(), pc->transform().rotation());
    if (Camera* cam = g.GetCurrentCamera(g.currentPlayerType)) cam->SetEnabled(false);
    // The failure comes after 3 seconds when there is a death effect to watch, and after 2 without
    // one.
    Tween::DelayedCall(
        3.0f, [this] { Part<LevelEnd>().LevelFail(); }, true, this);
    if (SpawnController* sc = SpawnController::Instance(); sc && sc->spawnModel && sc->spawnModel->TargetParent)
      sc->spawnModel->TargetParent->SetActive(false);
  } else {
    Tween::DelayedCall(
        2.0f, [this] { Part<LevelEnd>().LevelFail(); }, true, this);
  }
}

}  // namespace mech
