#pragma once
// The root of a UI tree. A canvas fills the screen (both screen-space modes) and scales its
// content by its CanvasScaler; canvases draw in sort order, world-space first, then camera-space,
// then overlay, each group by sortingOrder. A canvas nested in another one is part of its parent
// unless it overrides the sorting.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class Camera;  // the render module's camera; held opaquely so that UI logic does not need it

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How a scaling canvas fits the screen: a blend of width and height (matchWidthOrHeight), or the
// whole reference area kept on screen (Expand, the smaller ratio) or filling it (Shrink, the larger).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Behaviour {
  MECH_COMPONENT(CanvasScaler, Behaviour)

 public:
  CanvasScaler() { SetThinks(false); }
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{800.0f, 600.0f};
  // 0 follows the width, 1 the height, in between a logarithmic blend of the two.
  float matchWidthOrHeight = 0.0f;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float scaleFactor = 1.0f;  // ConstantPixelSize only

  float ComputeScaleFactor(Vec2 screenSize) const;
  static void Bind(TypeBinder<CanvasScaler>& b);
};

class Canvas final : public Behaviour {
  MECH_COMPONENT(Canvas, Behaviour)

 public:
  Canvas() { SetThinks(false); }
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases: sort on their own
  Ref<Camera> worldCamera;       // ScreenSpaceCamera and WorldSpace; the renderer's business
  float planeDistance = 100.0f;  // ScreenSpaceCamera: how far in front of the camera the UI stands

  bool isRootCanvas() const;     // no canvas above, or one that sorts on its own
  Canvas* parentCanvas() const;  // nearest canvas strictly above
  Canvas* rootCanvas();          // the canvas whose layout this one's content follows
  float scaleFactor() const;     // the CanvasScaler's on this object, else 1
  Vec2 screenSize() const;       // the screen in pixels
  // The canvas's own rectangle on the screen: the full screen divided by the scale factor, in
  // canvas units, scaled back up by `axes`.
  UiPlacement RootPlacement() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  static void Bind(TypeBinder<Canvas>& b);
};

// The running canvases of one engine, kept as they are enabled and disabled so that drawing and
// hit testing never search the whole scene for them.
class CanvasRegistry : public EngineSystem {
 public:
  explicit CanvasRegistry(Engine&) {}
  void Add(Canvas* c);
  void Remove(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  std::vector<Canvas*> canvases_;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")
MECH_ENUM_NAMES(mech::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
MECH_ENUM_NAMES(mech::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")
