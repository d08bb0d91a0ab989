/*
 * Copies the newest log lines into one text label while the console is open. InstallConsoleOverlay
 * builds the hidden panel, and Update watches the key and rebuilds the text only when it has to.
 * Toggle forgets what was last shown, so opening starts afresh.
 */
#include "content/scene/console_overlay.h"

#include "content/scene/ui_kit.h"
#include "platform/core/binding_json.h"
#include "platform/input/cursor_capture.h"
#include "platform/input/input.h"

namespace mech::content {

void ConsoleOverlay::Bind(TypeBinder<ConsoleOverlay>& b) {
  b.ReadOnly("shown", [](ConsoleOverlay& c) { return c.shown(); })
      .ReadOnly("text", [](ConsoleOverlay& c) { return c.label ? c.label->text : std::string(); })
      .Op("Toggle", &ConsoleOverlay::Toggle);
}

bool ConsoleOverlay::shown() const { return panel && panel->activeSelf(); }

void ConsoleOverlay::Toggle() {
  if (!panel) return;
  panel->SetActive(!panel->activeSelf());
  // The hold is taken on opening and given up on closing, under one name for both.
  CursorCapture::Hold("Console", panel->activeSelf());  // reading it may want the pointer
  shownCount_ = 0;
  lastLine_.clear();
}

void ConsoleOverlay::Update() {
  if (Input::GetKeyDown(kToggleKey)) Toggle();
  // The key is read before this test, or a hidden console could never be opened.
  if (!shown() || !label) return;
  std::vector<LogLine> lines = Log::Last(kShownLines);
  // The record only grows at the back: the same count and last line is the same text.
  if (lines.size() == shownCount_ && (lines.empty() || lines.back().text == lastLine_)) return;
  std::string text;
  for (const LogLine& l : lines) {
    // Puts the break between lines only, with none at the end.
    if (!text.empty()) text += '\n';
    if (l.error) text += "ERROR: ";
    text += l.text;
  }
  label->text = text;
  shownCount_ = lines.size();
  lastLine_ = lines.empty() ? std::string() : lines.back().text;
}

void InstallConsoleOverlay(Engine& engine) {
  GameObject& canvas = MakeCanvas(engine, "ConsoleOverlay", 40);
  engine.DontDestroyOnLoad(canvas);
  GameObject& panel =
      Panel(canvas, "Panel", Anchor{{0, 0.5f}, {1, 1}}, {0, 0}, {0, 0}, Color{0.02f, 0.03f, 0.05f, 0.82f});
  panel.GetComponent<Image>()->raycastTarget = false;  // reading the console never eats a click
  Text& text = Label(panel, "Lines", "", 14, Anchor::Fill(), {0, 0}, {-24, -16}, Color{0.85f, 0.9f, 0.85f, 1.0f},
                     TextAnchor::LowerLeft);
  text.raycastTarget = false;
  panel.SetActive(false);
  // On the canvas and not the panel: the panel is inactive while hidden, and an inactive object
  // gets no updates to notice the key.
  auto& overlay = canvas.AddComponent<ConsoleOverlay>();
  overlay.panel = Ref<GameObject>(&panel);
  overlay.label = Ref<Text>(&text);
}

}  // namespace mech::content
