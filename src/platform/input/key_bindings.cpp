/*
 * Keeps the table of actions and the controls in their slots, and guards the ways it can change.
 * Names from Rebind and from stored text pass through Canonical, which settles the spelling and
 * checks the slot, so later comparisons can be plain string equality. Rebind settles a conflict by
 * swapping, while LoadJsonText refuses the whole text. Each change ends in Changed, which moves
 * the version and, for the player's own edits, runs the callback. The label functions only turn
 * control names into display text.
 */
#include "platform/input/key_bindings.h"

#include <algorithm>
#include <map>

#include "platform/core/binding_json.h"
#include "platform/input/input.h"

namespace mech {

namespace {
bool IsPadSlot(int slot) { return slot == KeyBindings::kPadSlot; }

// The canonical name of a control for a slot, or why it cannot go there.
std::string Canonical(const std::string& control, int slot, std::string* error) {
  std::string canonical = Input::KeyName(control);
  if (canonical.empty()) {
    *error = "no key, mouse button or controller control named \"" + control + "\"";
    return {};
  }
  // Rejects a mismatch in either direction: "PadA" for slot 0 compares false with true, "Space"
  // for slot 2 compares true with false.
  if (IsPadSlot(slot) != KeyBindings::IsPadControl(canonical)) {
    *error = IsPadSlot(slot) ? "slot 2 takes a game-controller control, not \"" + canonical + "\""
                             : "slots 0 and 1 take a key or mouse button, not \"" + canonical + "\"";
    return {};
  }
  if (canonical == KeyBindings::kReservedKey) {
    *error = canonical + " is the window's full-screen key";
    return {};
  }
  return canonical;
}
}  // namespace

KeyBindings& KeyBindings::Current() {
  static KeyBindings table;
  return table;
}

// With position 0, rfind can match only at the very start, so this is a prefix test. Case counts,
// which is why it wants the canonical spelling.
bool KeyBindings::IsPadControl(const std::string& canonical) { return canonical.rfind("Pad", 0) == 0; }

void KeyBindings::SetActions(std::vector<InputAction> actions) {
  actions_ = std::move(actions);
  entries_.clear();
  for (const InputAction& a : actions_) entries_.push_back({a, a.defaults});
  // Advances the version without the callback, so installing the defaults is not reported as a
  // player's edit.
  Changed(false);
}

// The pointer leads into entries_, so it dangles after the next SetActions or successful
// LoadJsonText; use it at once rather than keeping it.
const InputAction* KeyBindings::Find(const std::string& id) const {
  for (const Entry& e : entries_)
    if (e.action.id == id) return &e.action;
  return nullptr;
}

KeyBindings::Entry* KeyBindings::FindEntry(const std::string& id) {
  for (Entry& e : entries_)
    if (e.action.id == id) return &e;
  return nullptr;
}

std::string KeyBindings::Control(const std::string& id, int slot) const {
  if (slot < 0 || slot >= kSlots) return {};
  for (const Entry& e : entries_)
    if (e.action.id == id) return e.controls[static_cast<size_t>(slot)];
  return {};
}

std::vector<std::string> KeyBindings::Controls(const std::string& id) const {
  std::vector<std::string> out;
  for (int s = 0; s < kSlots; s++)
    if (std::string c = Control(id, s); !c.empty()) out.push_back(c);
  return out;
}

// All checks come before the first write, so a failed call leaves the table as it was and only
// fills in the error.
RebindResult KeyBindings::Rebind(const std::string& id, int slot, const std::string& control) {
  RebindResult r;
  Entry* entry = FindEntry(id);
  if (!entry) {
    r.error = "no action named \"" + id + "\"";
    return r;
  }
  if (slot < 0 || slot >= kSlots) {
    r.error = "slot " + std::to_string(slot) + " is not 0, 1 or 2";
    return r;
  }
  std::string canonical;
  // An empty control skips both the check and the swap below: clearing a slot succeeds and touches
  // no other slot.
  if (!control.empty()) {
    canonical = Canonical(control, slot, &r.error);
    if (canonical.empty()) return r;
  }
  std::string& mine = entry->controls[static_cast<size_t>(slot)];
  // A copy, because the slot is overwritten below while the old value is still needed for the swap
  // and for telling whether anything changed.
  std::string previous = mine;
  if (!canonical.empty()) {
    for (Entry& other : entries_)
      for (int s = 0; s < kSlots; s++) {
        std::string& theirs = other.controls[static_cast<size_t>(s)];
        if (theirs != canonical || (&other == entry && s == slot)) continue;
        // With Jump on "Space" and Fire on "Q", binding "Q" to Jump gives Fire "Space" here, and
        // Jump gets "Q" after the loop. The other slot may also belong to the same action, which
        // then just trades its two slots.
        theirs = previous;
        r.swappedAction = other.action.id;
        r.swappedSlot = s;
      }
  }
  mine = canonical;
  r.ok = true;
  // Binding a control to the slot that already holds it reports ok but leaves the version alone
  // and does not run the callback.
  if (previous != canonical || r.swappedSlot >= 0) Changed(true);
  return r;
}

void KeyBindings::ResetToDefaults() {
  for (Entry& e : entries_) e.controls = e.action.defaults;
  Changed(true);
}

bool KeyBindings::IsRead(const std::string& reads) const {
  for (const Entry& e : entries_)
    if (e.action.reads == reads) return true;
  return false;
}

std::string KeyBindings::ToJsonText() const {
  nlohmann::json j = nlohmann::json::object();
  for (const Entry& e : entries_) j[e.action.id] = e.controls;
  return j.dump();
}

std::string KeyBindings::LoadJsonText(const std::string& text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value
  // instead of throwing.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return "not JSON";
  if (!j.is_object()) return "not a JSON object of actions";
  // The text is applied to a copy that starts from the defaults, not from the current bindings.
  // Every error return below therefore leaves entries_ untouched, and actions missing from the
  // text end up on their defaults.
  std::vector<Entry> next = entries_;
  for (Entry& e : next) e.controls = e.action.defaults;
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto entry = std::find_if(next.begin(), next.end(), [&](const Entry& e) { return e.action.id == it.key(); });
    if (entry == next.end()) continue;  // an action this build no longer has
    const nlohmann::json& slots = it.value();
    if (!slots.is_array() || slots.size() != kSlots)
      return "action \"" + it.key() + "\": not a list of " + std::to_string(kSlots) + " controls";
    for (int s = 0; s < kSlots; s++) {
      const nlohmann::json& c = slots[static_cast<size_t>(s)];
      if (!c.is_string()) return "action \"" + it.key() + "\" slot " + std::to_string(s) + ": not a text";
      std::string error, canonical;
      // An empty text is a valid empty slot, so a stored ["", "", ""] leaves the action unbound
      // instead of bringing its defaults back.
      if (!c.get<std::string>().empty()) {
        canonical = Canonical(c.get<std::string>(), s, &error);
        if (canonical.empty()) return "action \"" + it.key() + "\" slot " + std::to_string(s) + ": " + error;
      }
      entry->controls[static_cast<size_t>(s)] = canonical;
    }
  }
  // Duplicates are looked for only once the whole table is merged, because a stored control can
  // also clash with the default of an action the text leaves out. If Jump is stored on "E" and an
  // omitted action defaults to "E", the load is refused.
  std::map<std::string, std::string> owner;
  for (const Entry& e : next)
    for (const std::string& c : e.controls) {
      if (c.empty()) continue;
      auto [it, fresh] = owner.emplace(c, e.action.id);
      if (!fresh) return "\"" + c + "\" is bound to both \"" + it->second + "\" and \"" + e.action.id + "\"";
    }
  entries_ = std::move(next);
  Changed(false);
  return {};
}

std::string KeyBindings::ControlLabel(const std::string& control) {
  static const std::map<std::string, std::string> labels = {
      {"Mouse0", "Left mouse"},
      {"Mouse1", "Right mouse"},
      {"Mouse2", "Middle mouse"},
      {"UpArrow", "Up"},
      {"DownArrow", "Down"},
      {"LeftArrow", "Left"},
      {"RightArrow", "Right"},
      {"LeftShift", "Left Shift"},
      {"RightShift", "Right Shift"},
      {"LeftControl", "Left Ctrl"},
      {"RightControl", "Right Ctrl"},
      {"LeftAlt", "Left Alt"},
      {"RightAlt", "Right Alt"},
      {"Escape", "Esc"},
      {"Return", "Enter"},
      {"BackQuote", "` (backquote)"},
      {"PadA", "Pad A"},
      {"PadB", "Pad B"},
      {"PadX", "Pad X"},
      {"PadY", "Pad Y"},
      {"PadLeftShoulder", "Left bumper"},
      {"PadRightShoulder", "Right bumper"},
      {"PadLeftTrigger", "Left trigger"},
      {"PadRightTrigger", "Right trigger"},
      {"PadLeftStick", "Left stick press"},
      {"PadRightStick", "Right stick press"},
      {"PadBack", "Back"},
      {"PadStart", "Start"},
      {"PadUp", "D-pad up"},
      {"PadDown", "D-pad down"},
      {"PadLeft", "D-pad left"},
      {"PadRight", "D-pad right"},
  };
  // The map holds only names that read badly as they are; others, such as "Space" or "Q", are
  // returned unchanged.
  auto it = labels.find(control);
  return it == labels.end() ? control : it->second;
}

std::string KeyBindings::ShortLabel(const std::string& control) {
  static const std::map<std::string, std::string> labels = {
      {"Mouse0", "LMB"},
      {"Mouse1", "RMB"},
      {"Mouse2", "MMB"},
      {"UpArrow", "Up"},
      {"DownArrow", "Down"},
      {"LeftArrow", "Left"},
      {"RightArrow", "Right"},
      {"LeftShift", "LShift"},
      {"RightShift", "RShift"},
      {"LeftControl", "LCtrl"},
      {"RightControl", "RCtrl"},
      {"LeftAlt", "LAlt"},
      {"RightAlt", "RAlt"},
      {"Escape", "Esc"},
      {"Return", "Enter"},
      {"Backspace", "Bksp"},
      {"Delete", "Del"},
      {"BackQuote", "`"},
      {"PadA", "A"},
      {"PadB", "B"},
      {"PadX", "X"},
      {"PadY", "Y"},
      {"PadLeftShoulder", "LB"},
      {"PadRightShoulder", "RB"},
      {"PadLeftTrigger", "LT"},
      {"PadRightTrigger", "RT"},
      {"PadLeftStick", "LS"},
      {"PadRightStick", "RS"},
      {"PadBack", "Back"},
      {"PadStart", "Start"},
      {"PadUp", "D-Up"},
      {"PadDown", "D-Down"},
      {"PadLeft", "D-Left"},
      {"PadRight", "D-Right"},
  };
  auto it = labels.find(control);
  return it == labels.end() ? control : it->second;
}

// "LeftShift" with a limit of 6 gives "LShift", since "Left Shift" has 10 characters. The limit is
// not enforced on the short form: "Space" with a limit of 3 is still "Space".
std::string KeyBindings::FitLabel(const std::string& control, size_t maxChars) {
  std::string full = ControlLabel(control);
  return full.size() <= maxChars ? full : ShortLabel(control);
}

std::string KeyBindings::Describe(const std::string& id) const {
  std::string out;
  auto add = [&](const std::string& label) { out += (out.empty() ? "" : " / ") + label; };
  for (const std::string& c : Controls(id)) add(ControlLabel(c));
  // The fixed pad text stands in only while the pad slot is empty. Controls "W" and "UpArrow" with
  // the fixed text "Left stick up" give "W / Up / Left stick up".
  if (const InputAction* a = Find(id); a && !a->fixedPad.empty() && Control(id, kPadSlot).empty()) add(a->fixedPad);
  return out.empty() ? "unbound" : out;
}

void KeyBindings::Changed(bool notify) {
  // Raised before the callback runs, so a callback that reads version() already sees the new
  // number.
  version_++;
  if (notify && onChange_) onChange_();
}

}  // namespace mech
