/*
 * Builds the list of controls from the current key bindings, shows it in a panel, and slows the
 * game almost to a stop while the panel is open. Show fills the rows before the panel appears,
 * then takes the cursor hold and the time scale; Hide undoes these. LateUpdate reads the keys and
 * refreshes the rows when the binding version changes.
 */
#include "gameplay/help_overlay.h"

#include "platform/core/binding_json.h"
#include "platform/input/cursor_capture.h"
#include "platform/input/key_bindings.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/text.h"

namespace mech {

namespace {
// Hide compares the time scale with this exact value to recognise the overlay's own freeze. It
// lies below the 0.01 threshold in Show, so a game already slowed this far does not count as
// running.
constexpr float kFrozenTimeScale = 0.0001f;
}  // namespace

// Joins the four directions slot by slot, leaving out the pad slot, for which the fixed "left
// stick" stands. Unbound directions are skipped, and a slot with none bound adds no stray comma.
std::string HelpOverlay::MoveText() {
  const KeyBindings& table = KeyBindings::Current();
  static const char* const kMove[] = {"MoveForward", "MoveLeft", "MoveBack", "MoveRight"};
  std::string move;
  for (int slot = 0; slot < KeyBindings::kPadSlot; slot++) {
    std::string keys;
    for (const char* id : kMove)
      if (std::string c = table.Control(id, slot); !c.empty())
        keys += (keys.empty() ? "" : " / ") + KeyBindings::ControlLabel(c);
    if (!keys.empty()) move += (move.empty() ? "" : ",  ") + keys;
  }
  return move + (move.empty() ? "" : ",  ") + "left stick";
}

// Actions whose id starts with "Move" collapse into one row, placed where the first of them
// occurs. A new action with that prefix would get no row of its own.
std::vector<std::pair<std::string, std::string>> HelpOverlay::Rows() {
  const KeyBindings& table = KeyBindings::Current();
  std::vector<std::pair<std::string, std::string>> rows;
  std::string move = MoveText();
  bool moveListed = false;
  for (const InputAction& a : table.actions()) {
    if (a.id.rfind("Move", 0) == 0) {
      if (!moveListed) rows.emplace_back("Move", move);
      moveListed = true;
      continue;
    }
    rows.emplace_back(a.label, table.Describe(a.id));
  }
  rows.emplace_back("Look around", "mouse (while playing), right stick");
  rows.emplace_back("Full screen", "F11");
  return rows;
}

std::string HelpOverlay::text() const {
  std::string out;
  for (const auto& [what, keys] : Rows()) out += what + ": " + keys + "\n";
  return out;
}

bool HelpOverlay::shown() const { return panel && panel->activeSelf(); }

void HelpOverlay::Show() {
  if (!panel || shown()) return;
  Refresh();
  panel->SetActive(true);
  CursorCapture::Hold(kCursorHold, true);
  froze_ = Time::timeScale() > 0.01f;
  if (froze_) {
    timeScaleBefore_ = Time::timeScale();
    Time::SetTimeScale(kFrozenTimeScale);
  }
}

void HelpOverlay::Hide() {
  if (!shown()) return;
  panel->SetActive(false);
  CursorCapture::Hold(kCursorHold, false);
  // Give back only the stillness the overlay made: a pause or an advert since then keeps its own.
  if (froze_ && Time::timeScale() == kFrozenTimeScale) Time::SetTimeScale(timeScaleBefore_);
  froze_ = false;
}

void HelpOverlay::Toggle() { shown() ? Hide() : Show(); }

bool HelpOverlay::TakesEscape() {
  Engine* engine = Engine::TryGet();
  if (!engine) return false;
  for (HelpOverlay* h : engine->FindObjectsOfType<HelpOverlay>())
    if (h->shown()) return true;
  return false;
}

// Rows are matched to widgets by index. Rows beyond the widgets are dropped, and widgets beyond
// the rows keep their old text.
void HelpOverlay::Refresh() {
  auto rows = Rows();
  for (size_t i = 0; i < rows.size(); i++) {
    if (i < labels.size() && labels[i]) labels[i]->text = rows[i].first;
    if (i < controls.size() && controls[i]) controls[i]->text = rows[i].second;
  }
  shownVersion_ = KeyBindings::Current().version();
}

void HelpOverlay::LateUpdate() {
  // After every Update: the pause and the way back have seen the overlay open and left Escape.
  bool help = TouchControls::GetKeyDown(kHelpKey);
  // Closing returns at once; otherwise the same press of the help key would reach the Show below
  // and reopen the panel.
  if (shown() && (help || TouchControls::GetKeyDown("Escape"))) {
    Hide();
    return;
  }
  if (help) Show();
  if (shown() && shownVersion_ != KeyBindings::Current().version()) Refresh();
}

// Hide does nothing when the panel is already inactive, so the cursor hold is released here in
// either case.
void HelpOverlay::OnDisable() {
  Hide();
  CursorCapture::Hold(kCursorHold, false);
}

void HelpOverlay::Bind(TypeBinder<HelpOverlay>& b) {
  b.ReadOnly("shown", [](HelpOverlay& h) { return h.shown(); })
      .ReadOnly("text", [](HelpOverlay& h) { return h.text(); })
      .ReadOnly("shownText",
                [](HelpOverlay& h) {
                  // Reads what the widgets display now, whereas `text` is computed afresh from the
                  // bindings.
                  std::string out;
                  for (size_t i = 0; i < h.labels.size() && i < h.controls.size(); i++)
                    if (h.labels[i] && h.controls[i]) out += h.labels[i]->text + ": " + h.controls[i]->text + "\n";
                  return out;
                })
      .Op("Show", &HelpOverlay::Show)
      .Op("Hide", &HelpOverlay::Hide)
      .Op("Toggle", &HelpOverlay::Toggle);
}

}  // namespace mech
