#include "player/bound_key_label.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace mech {

namespace {

// The keyboard and mouse controls of an action (slots 0 and 1), each by its short name.
std::vector<std::string> KeyboardControls(const KeyBindings& table, const std::string& action) {
  std::vector<std::string> out;
  for (int slot = 0; slot < KeyBindings::kPadSlot; slot++)
    if (std::string c = table.Control(action, slot); !c.empty()) out.push_back(KeyBindings::ShortLabel(c));
  return out;
}

std::string Join(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

// About how wide a letter of the UI font is, as a share of its size.
constexpr float kLetterWidth = 0.62f;

}  // namespace

std::string BoundKeyLabel::ShortLabel(const std::string& action) {
  const KeyBindings& table = KeyBindings::Current();
  for (int slot = 0; slot < KeyBindings::kPadSlot; slot++)
    if (std::string c = table.Control(action, slot); !c.empty()) return KeyBindings::ShortLabel(c);
  return {};
}

BoundKeyLabel::Fit BoundKeyLabel::FitMark(const std::string& label, int fontSize, float width, float maxWidth) {
  const float letters = static_cast<float>(std::max<size_t>(1, label.size()));
  // Smaller letters for a longer name, never below a size that still reads.
  int size = fontSize;
  const int smallest = std::max(8, fontSize * 2 / 3);
  while (size > smallest && letters * size * kLetterWidth + 4.0f > maxWidth) size--;
  if (label.size() > 2) size = std::max(smallest, std::min(size, fontSize - 2));
  const float needed = letters * size * kLetterWidth + 4.0f;
  return {size, std::clamp(needed, width, std::max(width, maxWidth))};
}

void BoundKeyLabel::Update() {
  const KeyBindings& table = KeyBindings::Current();
  // Before the game's table is in force (a bare test scene) the builder's text stands.
  if (shownVersion_ == table.version() || !table.Find(action)) return;
  shownVersion_ = table.version();
  Text* t = GetComponent<Text>();
  if (!t) return;
  auto* rt = GetComponent<RectTransform>();
  if (baseFontSize_ == 0) {
    baseFontSize_ = t->fontSize;
    if (rt) {
      baseWidth_ = rt->sizeDelta.x;
      left_ = rt->anchoredPosition().x - rt->pivot.x * rt->sizeDelta.x;
    }
  }
  t->text = ShortLabel(action);
  Fit fit = FitMark(t->text, baseFontSize_, rt ? baseWidth_ : 0.0f, maxWidth);
  t->fontSize = fit.fontSize;
  if (rt) {
    // Grows to the right from where the builder put its left edge: the corner stays put.
    rt->sizeDelta.x = fit.width;
    rt->SetAnchoredPosition({left_ + rt->pivot.x * fit.width, rt->anchoredPosition().y});
  }
}

void BoundKeyLabel::Bind(TypeBinder<BoundKeyLabel>& b) {
  b.Field("action", &BoundKeyLabel::action).Field("maxWidth", &BoundKeyLabel::maxWidth);
}

std::string BoundControlsText::MoveKeys() {
  const KeyBindings& table = KeyBindings::Current();
  std::vector<std::string> keys;
  bool letters = true;
  for (const char* id : {"MoveForward", "MoveLeft", "MoveBack", "MoveRight"}) {
    std::vector<std::string> c = KeyboardControls(table, id);
    keys.push_back(c.empty() ? "-" : c.front());
    letters = letters && keys.back().size() == 1;
  }
  return letters ? Join(keys, "") : Join(keys, " / ");
}

std::string BoundControlsText::Expand(const std::string& format) {
  const KeyBindings& table = KeyBindings::Current();
  std::string out;
  size_t at = 0;
  while (at < format.size()) {
    size_t open = format.find('{', at), close = open == std::string::npos ? open : format.find('}', open);
    if (close == std::string::npos) {
      out += format.substr(at);
      break;
    }
    out += format.substr(at, open - at);
    std::string name = format.substr(open + 1, close - open - 1);
    if (name == "Move") {
      out += MoveKeys();
    } else if (table.Find(name)) {
      std::vector<std::string> c = KeyboardControls(table, name);
      out += c.empty() ? "unbound" : Join(c, " / ");
    } else {
      out += format.substr(open, close - open + 1);
    }
    at = close + 1;
  }
  return out;
}

void BoundControlsText::Update() {
  const KeyBindings& table = KeyBindings::Current();
  // With no table in force (a bare test scene) the builder's text stands.
  if (shownVersion_ == table.version() || table.actions().empty()) return;
  shownVersion_ = table.version();
  if (Text* t = GetComponent<Text>()) t->text = Expand(format);
}

void BoundControlsText::Bind(TypeBinder<BoundControlsText>& b) {
  b.Field("format", &BoundControlsText::format).ReadOnly("text", [](BoundControlsText& c) { return Expand(c.format); });
}

}  // namespace mech
