/*
 * Shows a message band at the top of the screen when the preferences store has a notice to hand
 * over, and hides it again after kShownSeconds. InstallStoreNotice builds the canvas and
 * StoreNotice polls the store each update.
 */
#include "content/scene/store_notice.h"

#include "content/scene/ui_kit.h"
#include "platform/core/binding_json.h"
#include "platform/store/prefs.h"

namespace mech::content {

void StoreNotice::Bind(TypeBinder<StoreNotice>& b) {
  b.ReadOnly("text", [](StoreNotice& n) {
     return n.label ? n.label->text : std::string();
   }).ReadOnly("shown", [](StoreNotice& n) { return n.band && n.band->activeSelf(); });
}

void StoreNotice::Update() {
  if (!label || !band) return;
  if (auto notice = Prefs::Store().TakeNotice()) {
    label->text = *notice;
    band->SetActive(true);
    // Unscaled time, so the band still goes away while the game's time is held. A further notice
    // replaces the text and starts the wait again.
    shownUntil = Time::unscaledTime() + kShownSeconds;
  } else if (band->activeSelf() && Time::unscaledTime() >= shownUntil) {
    band->SetActive(false);
  }
}

void InstallStoreNotice(Engine& engine) {
  GameObject& canvas = MakeCanvas(engine, "StoreNotice", 30);
  engine.DontDestroyOnLoad(canvas);
  GameObject& band = Panel(canvas, "Band", Anchor{{0, 1}, {1, 1}}, {0, -24}, {0, 40}, Color{0.55f, 0.1f, 0.1f, 0.85f});
  Text& text = Label(band, "NoticeText", "", 18, Anchor::Fill(), {0, 0}, {0, 0});
  band.SetActive(false);
  // Sits on the canvas, not on the band, which is switched off between notices.
  auto& notice = canvas.AddComponent<StoreNotice>();
  notice.band = Ref<GameObject>(&band);
  notice.label = Ref<Text>(&text);
}

}  // namespace mech::content
