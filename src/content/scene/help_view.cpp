/*
 * Lays out the controls overlay once, as a hidden panel with a card sized to the number of rows
 * HelpOverlay::Rows() gives. Row texts are handed to the HelpOverlay component as two parallel
 * lists, so entry i of labels and of controls belong to the same row. OpenHelp later finds the
 * overlay through the running engine.
 */
#include "content/scene/help_view.h"

#include "content/scene/ui_kit.h"
#include "gameplay/help_overlay.h"

namespace mech::content {
namespace {
constexpr Color kCard{0.05f, 0.07f, 0.12f, 0.94f};
constexpr Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};
constexpr Color kKeys{0.75f, 0.9f, 1.0f, 1.0f};
constexpr float kRow = 25.0f;
}  // namespace

HelpOverlay& BuildHelpOverlay(Engine& engine) {
  GameObject& canvas = MakeCanvas(engine, "Help", 30);
  auto& help = canvas.AddComponent<HelpOverlay>();
  GameObject& panel = Panel(canvas, "UIHelp", Anchor::Fill(), {0, 0}, {0, 0}, {0, 0, 0, 0.6f});
  help.panel = Ref<GameObject>(&panel);

  auto rows = HelpOverlay::Rows();
  float height = 130.0f + kRow * static_cast<float>(rows.size());
  GameObject& card = Panel(panel, "Card", Anchor::At(0.5f, 0.5f), {0, 0}, {980, height}, kCard);
  Label(card, "Title", "CONTROLS", 30, Anchor::At(0.5f, 1), {0, -34}, {600, 40}, kAccent);
  // The list's centre lies half its height below a 70-unit header: ten rows make it 250 high,
  // centred at -195, in a card of 380.
  GameObject& list = Panel(card, "Rows", Anchor::At(0.5f, 1), {0, -70 - kRow * rows.size() / 2.0f},
                           {920, kRow * rows.size()}, Colors::Clear);
  for (size_t i = 0; i < rows.size(); i++) {
    float y = -kRow * (static_cast<float>(i) + 0.5f);
    std::string n = std::to_string(i);
    help.labels.push_back(Ref<Text>(&Label(list, "Action" + n, rows[i].first, 18, Anchor::At(0, 1), {210, y},
                                           {420, kRow}, Colors::White, TextAnchor::MiddleLeft)));
    help.controls.push_back(Ref<Text>(&Label(list, "Controls" + n, rows[i].second, 18, Anchor::At(0, 1), {640, y},
                                             {480, kRow}, kKeys, TextAnchor::MiddleLeft)));
  }
  Label(card, "Footer", "Esc or the help key closes this.", 16, Anchor::At(0.5f, 0), {-90, 30}, {700, 24},
        {0.7f, 0.7f, 0.75f, 1.0f});
  // The button holds a Ref, so a press after the overlay is gone does nothing.
  Ref<HelpOverlay> ref(&help);
  MakeButton(card, "CloseButton", "CLOSE", Anchor::At(1, 0), {-90, 32}, {140, 40}, {0.16f, 0.45f, 0.95f, 0.95f}, [ref] {
    if (ref) ref->Hide();
  });
  // The component's own canvas stays on.
  panel.SetActive(false);
  return help;
}

void OpenHelp() {
  if (Engine* e = Engine::TryGet())
    for (HelpOverlay* h : e->FindObjectsOfType<HelpOverlay>()) h->Show();
}

}  // namespace mech::content
