#pragma once
// Small builders for UI hierarchies: canvases, panels, labels and buttons placed by anchors.
#include <functional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech::content {

struct Anchor {
  Vec2 min{0.5f};
  Vec2 max{0.5f};
  static Anchor At(float x, float y) { return {{x, y}, {x, y}}; }
  static Anchor Fill() { return {{0, 0}, {1, 1}}; }
};

GameObject& MakeCanvas(Engine& engine, const std::string& name, int sortingOrder);
// A rectangle with an image; colour alpha 0 makes a plain group node.
GameObject& Panel(GameObject& parent, const std::string& name, Anchor anchor, Vec2 pos, Vec2 size, Color color);
Text& Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Anchor anchor, Vec2 pos,
            Vec2 size, Color color = Colors::White, TextAnchor align = TextAnchor::MiddleCenter);
Button& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Anchor anchor, Vec2 pos,
                   Vec2 size, Color color, std::function<void()> onClick = {});

}  // namespace mech::content
