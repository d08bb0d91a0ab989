/*
 * Creates canvases and the UI nodes under them, all on the UI layer. Panel and Label each make a
 * child object and place it through Rect; MakeButton stacks a Button on a Panel and lays a Label
 * over it. The builders return references, so callers can go on adjusting what they made.
 */
#include "content/scene/ui_kit.h"

#include "content/layers.h"

namespace mech::content {

static RectTransform& Rect(GameObject& go, Anchor anchor, Vec2 pos, Vec2 size) {
  auto& r = go.AddComponent<RectTransform>();
  r.SetAnchors(anchor.min, anchor.max);
  r.SetAnchoredPosition(pos);
  // The size is relative to the anchors: Anchor::Fill with a zero size covers the parent exactly.
  r.sizeDelta = size;
  go.SetLayer(layers::kUI);
  return r;
}

GameObject& MakeCanvas(Engine& engine, const std::string& name, int sortingOrder) {
  GameObject& go = engine.CreateObject(name);
  go.SetLayer(layers::kUI);
  auto& canvas = go.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  auto& scaler = go.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1280.0f, 720.0f};
  scaler.matchWidthOrHeight = 0.5f;
  go.AddComponent<RectTransform>();
  return go;
}

GameObject& Panel(GameObject& parent, const std::string& name, Anchor anchor, Vec2 pos, Vec2 size, Color color) {
  GameObject& go = parent.engine().CreateObject(name, &parent.transform());
  Rect(go, anchor, pos, size);
  if (color.a > 0.0f) {
    auto& img = go.AddComponent<Image>();
    img.color = color;
  }
  return go;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Anchor anchor, Vec2 pos,
            Vec2 size, Color color, TextAnchor align) {
  GameObject& go = parent.engine().CreateObject(name, &parent.transform());
  Rect(go, anchor, pos, size);
  auto& t = go.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Anchor anchor, Vec2 pos,
                   Vec2 size, Color color, std::function<void()> onClick) {
  GameObject& go = Panel(parent, name, anchor, pos, size, color);
  auto& b = go.AddComponent<Button>();
  // Calling an empty std::function throws std::bad_function_call, so only a real handler is
  // registered.
  if (onClick) b.onClick.AddListener(std::move(onClick));
  if (!label.empty()) {
    // The text is 45% of the button's height, capped at 30: a height of 44 gives 19.8, cut to 19.
    Text& t =
        Label(go, "Label", label, static_cast<int>(std::min(size.y * 0.45f, 30.0f)), Anchor::Fill(), {0, 0}, {0, 0});
    // The label covers the whole button, so it must let pointer hits through to it.
    t.raycastTarget = false;
  }
  return b;
}

}  // namespace mech::content
