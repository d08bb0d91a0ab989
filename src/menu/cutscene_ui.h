#pragma once
// The cutscene display. The cutscenes themselves are not in this build; the flag lets every
// per-frame step that must freeze during a cutscene test it already.
#include "foundation/singleton.h"

namespace mech {

class CutsceneUI : public Singleton<CutsceneUI> {
  MECH_COMPONENT(CutsceneUI, Singleton<CutsceneUI>)

 public:
  CutsceneUI() { SetThinks(false); }
  bool isCutscene = false;
  static void Bind(TypeBinder<CutsceneUI>& b) { b.Field("isCutscene", &CutsceneUI::isCutscene); }
};

}  // namespace mech
