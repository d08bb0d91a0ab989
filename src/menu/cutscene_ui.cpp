/*
 * Drives the two ribbons by enabling one motion component and disabling its opposite. OnEnable
 * collects the motions, and StartCutscene and EndCutscene then only pick index 0 or 1. Before
 * OnEnable has run the lists are empty, so a start changes just the flag and the caption.
 */
#include "menu/cutscene_ui.h"

#include "platform/core/binding_json.h"
#include "ui_motion/rect_tweener.h"

namespace mech {

void CutsceneUI::Bind(TypeBinder<CutsceneUI>& b) {
  b.Field("isCutscene", &CutsceneUI::isCutscene)
      .Field("topRibbon", &CutsceneUI::topRibbon)
      .Field("bottomRibbon", &CutsceneUI::bottomRibbon)
      .Field("cutsceneText", &CutsceneUI::cutsceneText)
      .Op("StartCutscene", &CutsceneUI::StartCutscene)
      .Op("EndCutscene", &CutsceneUI::EndCutscene);
}

namespace {
// Keeps the order GetComponents returns, which decides the motion that counts as "in" (0) and
// "out" (1). A missing ribbon gives an empty list.
std::vector<Ref<RectTweener>> MotionsOf(const Ref<GameObject>& ribbon) {
  std::vector<Ref<RectTweener>> out;
  if (ribbon)
    for (RectTweener* t : ribbon->GetComponents<RectTweener>()) out.emplace_back(t);
  return out;
}
}  // namespace

void CutsceneUI::OnEnable() {
  topTweeners_ = MotionsOf(topRibbon);
  bottomTweeners_ = MotionsOf(bottomRibbon);
}

void CutsceneUI::Switch(const std::vector<Ref<RectTweener>>& tweeners, size_t on) {
  // A ribbon without its pair of motions is left as it is: the flag still tells the game.
  if (tweeners.size() < 2) return;
  if (tweeners[1 - on]) tweeners[1 - on]->SetEnabled(false);
  if (tweeners[on]) tweeners[on]->SetEnabled(true);
}

void CutsceneUI::StartCutscene(std::string textToPrint) {
  isCutscene = true;
  Switch(topTweeners_, 0);
  Switch(bottomTweeners_, 0);
  if (cutsceneText) cutsceneText->text = std::move(textToPrint);
}

void CutsceneUI::EndCutscene() {
  isCutscene = false;
  Switch(topTweeners_, 1);
  Switch(bottomTweeners_, 1);
}

}  // namespace mech
