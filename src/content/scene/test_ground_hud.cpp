/*
 * Builds a card of control hints and a button row for one form, then keeps the hints in step with
 * the key bindings. Rows supplies both the row count that sizes the card and the texts that
 * Refresh writes into it. BuildTestGroundHud leaves the labels empty: shownVersion_ starts at a
 * value no real version is expected to have, so the first Update fills them. After that, Update
 * rewrites them when the bindings' version changes.
 */
#include "content/scene/test_ground_hud.h"

#include "content/scene/help_view.h"
#include "content/scene/ui_kit.h"
#include "gameplay/help_overlay.h"
#include "gameplay/play_cursor.h"
#include "platform/core/binding_json.h"
#include "platform/input/key_bindings.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/controllers/test_scene.h"
#include "settings/settings_window.h"

namespace mech::content {
namespace {
constexpr Color kCard{0.05f, 0.07f, 0.12f, 0.8f};
constexpr Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};
constexpr Color kKeys{0.75f, 0.9f, 1.0f, 1.0f};
constexpr Color kButton{0.16f, 0.45f, 0.95f, 0.95f};
constexpr Color kHome{0.35f, 0.38f, 0.46f, 0.95f};
constexpr float kRow = 24.0f;

const char* Title(int form) {
  switch (form) {
    case kits::kTestRobot:
      return "ROBOT TEST GROUND";
    case kits::kTestCar:
      return "CAR TEST GROUND";
    case kits::kTestJet:
      return "JET TEST GROUND";
    default:
      return "BULL TEST GROUND";
  }
}
}  // namespace

// The number of rows depends on the form alone, never on the bindings, so a card sized once still
// fits after a key is rebound. An unknown form gets the default rows.
std::vector<std::pair<std::string, std::string>> TestGroundHud::Rows(int form) {
  const KeyBindings& t = KeyBindings::Current();
  auto keys = [&](const char* action) { return t.Describe(action); };
  std::vector<std::pair<std::string, std::string>> rows;
  switch (form) {
    case kits::kTestCar:
      rows = {{"Drive", HelpOverlay::MoveText()}, {"Handbrake", keys("Jump")}};
      break;
    case kits::kTestJet:
      rows = {{"Steer", HelpOverlay::MoveText()},
              {"Boost", keys("Run")},
              {"Fire", keys("Missile")},
              {"Switch weapon", keys("Gun")},
              {"Camera view", keys("JetView")}};
      break;
    case kits::kTestRobot:
      rows = {{"Move", HelpOverlay::MoveText()}, {"Run", keys("Run")},  {"Jump", keys("Jump")}, {"Roll", keys("Roll")},
              {"Punch", keys("Missile")},        {"Shoot", keys("Gun")}};
      break;
    default:
      rows = {{"Move", HelpOverlay::MoveText()}, {"Run", keys("Run")}, {"Jump", keys("Jump")}};
      break;
  }
  // The robot ends up with 6 + 1 + 1 = 8 rows, the car with 2 + 1 = 3.
  if (form != kits::kTestCar && form != kits::kTestJet) rows.emplace_back("Look around", "mouse, right stick");
  rows.emplace_back("Back to the menu", keys("Pause"));
  return rows;
}

void TestGroundHud::Refresh() {
  auto rows = Rows(form);
  // Stops at the shorter list. Labels beyond the last row are blanked, and rows beyond the last
  // label are not shown.
  for (size_t i = 0; i < labels.size() && i < controls.size(); i++) {
    if (labels[i]) labels[i]->text = i < rows.size() ? rows[i].first : std::string();
    if (controls[i]) controls[i]->text = i < rows.size() ? rows[i].second : std::string();
  }
  shownVersion_ = KeyBindings::Current().version();
}

void TestGroundHud::BackToMenu() { SceneManager::LoadScene(0); }

void TestGroundHud::Update() {
  if (shownVersion_ != KeyBindings::Current().version()) Refresh();
  // Escape loads the menu only if neither the help overlay nor the settings window claims it;
  // otherwise a press meant for one of them would also leave the scene.
  if (TouchControls::GetKeyDown("Escape") && !HelpOverlay::TakesEscape() && !SettingsWindow::TakesEscape())
    BackToMenu();
}

void TestGroundHud::Bind(TypeBinder<TestGroundHud>& b) {
  b.Field("form", &TestGroundHud::form)
      .ReadOnly("text",
                [](TestGroundHud& h) {
                  std::string out;
                  // Built afresh on each read, so it does not depend on the labels having been
                  // refreshed.
                  for (const auto& [what, keys] : Rows(h.form)) out += what + ": " + keys + "\n";
                  return out;
                })
      .Op("BackToMenu", &TestGroundHud::BackToMenu);
}

void BuildTestGroundHud(Engine& engine, int form) {
  GameObject& canvas = MakeCanvas(engine, "HUD", 0);
  GameObject& ui = Panel(canvas, "TestGroundUI", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  auto& hud = ui.AddComponent<TestGroundHud>();
  hud.form = form;

  size_t rows = TestGroundHud::Rows(form).size();
  // Eight rows give 66 + 8 * 24 = 258. The card is placed by its centre, so y = -14 - 129 = -143
  // keeps its top edge 14 below the screen's top, whatever the height.
  float height = 66.0f + kRow * static_cast<float>(rows);
  GameObject& card = Panel(ui, "Controls", Anchor::At(0, 1), {314, -14 - height / 2}, {600, height}, kCard);
  Label(card, "Title", Title(form), 24, Anchor::At(0.5f, 1), {0, -24}, {560, 32}, kAccent);
  for (size_t i = 0; i < rows; i++) {
    // Rows step down from the title: with eight, the last is centred at -58 - 168 = -226, inside
    // the 258 high card. The columns span 11 to 161 and 176 to 590 of its 600 width.
    float y = -58.0f - kRow * static_cast<float>(i);
    std::string n = std::to_string(i);
    hud.labels.push_back(Ref<Text>(&Label(card, "Action" + n, "", 16, Anchor::At(0, 1), {86, y}, {150, kRow},
                                          Colors::White, TextAnchor::MiddleLeft)));
    hud.controls.push_back(Ref<Text>(
        &Label(card, "Keys" + n, "", 16, Anchor::At(0, 1), {383, y}, {414, kRow}, kKeys, TextAnchor::MiddleLeft)));
  }

  // The button row, top right, from the right: MENU, help, and the settings button's place.
  GameObject& row = Panel(ui, "Buttons", Anchor::At(1, 1), {-210, -36}, {400, 48}, Colors::Clear);
  // The click handler outlives this function, so it holds a Ref that it can test before use rather
  // than a plain reference to the component.
  Ref<TestGroundHud> ref(&hud);
  // Measured from the row's right edge, the buttons cover 0 to 120 and 130 to 178, and the
  // settings slot 188 to 378, leaving gaps of 10 within the row's 400.
  MakeButton(row, "MenuButton", "MENU", Anchor::At(1, 0.5f), {-60, 0}, {120, 44}, kHome, [ref] {
    if (ref) ref->BackToMenu();
  });
  MakeButton(row, "HelpButton", "?", Anchor::At(1, 0.5f), {-154, 0}, {48, 44}, kButton, [] { OpenHelp(); });
  // Kept free for the settings window's button (AddTestGroundSettings puts it here).
  Panel(row, "SettingsSlot", Anchor::At(1, 0.5f), {-283, 0}, {190, 44}, Colors::Clear);

  BuildHelpOverlay(engine);
  engine.CreateObject("PlayCursor").AddComponent<PlayCursor>().needsLevelInPlay = false;
}

}  // namespace mech::content
