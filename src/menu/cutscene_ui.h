#pragma once
// The cinematic frame of the gameplay scene: two ribbons slide in at the top and bottom with a
// caption between them, and `isCutscene` tells every per-frame step that must freeze (input,
// firing, the forms' own steps) that a cutscene runs. Each ribbon carries two rectangle-motion
// components: the first brings it on, the second takes it off; enabling one starts its motion.
#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "platform/ui/text.h"

namespace mech {

class RectTweener;

class CutsceneUI : public Singleton<CutsceneUI> {
  MECH_COMPONENT(CutsceneUI, Singleton<CutsceneUI>)

 public:
  CutsceneUI() { SetThinks(false); }
  Ref<GameObject> topRibbon;
  Ref<GameObject> bottomRibbon;
  Ref<Text> cutsceneText;
  bool isCutscene = false;

  void StartCutscene(std::string textToPrint);
  void EndCutscene();

  const std::vector<Ref<RectTweener>>& topTweeners() const { return topTweeners_; }
  const std::vector<Ref<RectTweener>>& bottomTweeners() const { return bottomTweeners_; }

  void OnEnable() override;
  static void Bind(TypeBinder<CutsceneUI>& b);

 private:
  // Switches a ribbon to its motion `on` (0 in, 1 out), the other one off first.
  static void Switch(const std::vector<Ref<RectTweener>>& tweeners, size_t on);
  std::vector<Ref<RectTweener>> topTweeners_;
  std::vector<Ref<RectTweener>> bottomTweeners_;
};

}  // namespace mech
