/*
 * Gives UI tests a screen of known size with a single canvas, rebuilt before each test. The box
 * builders stack: a button box is an image box with a Button, and an image box is a plain box with
 * an Image. All of them hang under the canvas unless a parent is passed. Presses and raycasts go
 * through the engine's UiInput system.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech {

// An 800 x 600 screen with one overlay canvas.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Screen::Set(800, 600, 96.0f);
    canvasObject = &engine.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  // A box of `size` whose centre sits `pos` from the centre of its parent.
  GameObject& Box(const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, &(parent ? parent : canvasObject)->transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(pos);
    rt.sizeDelta = size;
    return go;
  }
  GameObject& ImageBox(const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject& go = Box(name, pos, size, parent);
    go.AddComponent<Image>();
    return go;
  }
  // The listener holds a reference to `clicks`, so the caller's counter must outlive every press
  // on this button.
  Button& ButtonBox(const char* name, Vec2 pos, Vec2 size, int& clicks, GameObject* parent = nullptr) {
    GameObject& go = ImageBox(name, pos, size, parent);
    auto& b = go.AddComponent<Button>();
    b.onClick.AddListener([&clicks] { clicks++; });
    return b;
  }
  std::string HitName(Vec2 p) {
    Graphic* g = ui().Raycast(p);
    return g ? g->gameObject().name() : "none";
  }
  void Tap(Vec2 p) {
    ui().PointerDown(p);
    ui().PointerUp(p);
  }
  UiInput& ui() { return engine.System<UiInput>(); }

  Engine engine;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace mech
