/*
 * Makes a coin marker on the canvas, places it at a start point and flies it to this object, then
 * refreshes the coin display. Both spawn methods follow the same order: CreateMarker, set the
 * screen or canvas position, then MoveCoins, which needs the marker already in place. The flight's
 * end is handled in the tween's callback, long after the spawn call has returned.
 */
#include "rewards/coin_animation_manager.h"

#include "menu/main_menu_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/binding_json.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"

namespace mech {

void CoinAnimationManager::Bind(TypeBinder<CoinAnimationManager>& b) {
  b.Field("_canvas", &CoinAnimationManager::_canvas)
      .ReadOnly("markerPrefab", [](CoinAnimationManager& m) { return m.markerPrefab.name; })
      .Op("SpawnCoins", &CoinAnimationManager::SpawnCoins)
      .Op("SpawnCoinsFromScreen", &CoinAnimationManager::SpawnCoinsFromScreen);
}

GameObject* CoinAnimationManager::CreateMarker() {
  Canvas* canvas = _canvas.get();
  if (!canvas || !markerPrefab) {
    Log::Error("CoinAnimationManager: no canvas or no coin template; no coins fly");
    return nullptr;
  }
  // finalPos still holds the previous spawn's point here; the callers set the real start after the
  // marker exists.
  return &Engine::Get().Instantiate(markerPrefab, finalPos, Quat(1, 0, 0, 0), &canvas->transform());
}

void CoinAnimationManager::SpawnCoins(Vec3 pos) {
  Canvas* canvas = _canvas.get();
  GameObject* marker = CreateMarker();
  if (!marker) return;
  auto* rect = marker->GetComponent<RectTransform>();
  Vec3 pointer = Input::mousePosition();
  // The canvas can be used without a test because CreateMarker returns null when there is none.
  switch (canvas->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      finalPos = pointer;
      if (rect) rect->SetScreenPosition({pointer.x, pointer.y});
      break;
    case RenderMode::ScreenSpaceCamera: {
      Camera* camera = canvas->worldCamera.get();
      // A camera-mode canvas without a camera falls back to the raw pointer position, as in
      // overlay mode.
      if (!camera) {
        finalPos = pointer;
        if (rect) rect->SetScreenPosition({pointer.x, pointer.y});
        break;
      }
      // The point under the finger on the canvas's plane, and back to the screen for the layout.
      finalPos = camera->ScreenToWorldPoint({pointer.x, pointer.y, canvas->planeDistance});
      Vec3 onScreen = camera->WorldToScreenPoint(finalPos);
      if (rect) rect->SetScreenPosition({onScreen.x, onScreen.y});
      break;
    }
    case RenderMode::WorldSpace:
      finalPos = pos;
      if (rect) rect->SetAnchoredPosition3D(canvas->transform().InverseTransformPoint(pos));
      break;
  }
  MoveCoins(*marker);
}

void CoinAnimationManager::SpawnCoinsFromScreen(Vec2 screen) {
  GameObject* marker = CreateMarker();
  if (!marker) return;
  finalPos = Vec3(screen, 0.0f);
  if (auto* rect = marker->GetComponent<RectTransform>()) rect->SetScreenPosition(screen);
  MoveCoins(*marker);
}

void CoinAnimationManager::MoveCoins(GameObject& marker) {
  auto* rect = marker.GetComponent<RectTransform>();
  if (!rect) return;
  // Keeping the world position leaves the coin where it started, while its anchored position now
  // counts from the counter, so a flight to (0, 0) ends there.
  rect->SetParent(&transform(), true);
  // The arrival sound moves to the counter so that it outlives the marker.
  Ref<AudioSource> sound;
  if (auto sources = marker.GetComponentsInChildren<AudioSource>(true); !sources.empty()) {
    sound = Ref<AudioSource>(sources.front());
    if (&sound->gameObject() != &marker) sound->transform().SetParent(&transform(), true);
  }
  Tween::AnchorPos(*rect, {0.0f, 0.0f}, kFlightSeconds, false)
      .SetOwner(this)
      .OnComplete([sound, m = Ref<GameObject>(&marker)] {
        if (MainMenuController* menu = MainMenuController::Instance()) menu->UpdateCoinUI();
        if (sound) {
          sound->Play();
          // The sound's object gets two seconds to play out; the handle is tested again since it
          // may have been destroyed meanwhile.
          Tween::DelayedCall(
              kSoundLingerSeconds,
              [sound] {
                if (sound) Engine::Get().Destroy(sound.get());
              },
              true);
        }
        if (m) m->SetActive(false);
      });
}

}  // namespace mech
