#include "content/scene/settings_screen.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/scene/menu_style.h"
#include "content/scene/ui_kit.h"
#include "platform/core/display.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/image.h"
#include "settings/player_settings.h"
#include "settings/settings_model.h"
#include "settings/settings_window.h"
#include "world/crowd_settings.h"

namespace mech::content {
namespace {
using namespace menu_style;

constexpr int kSortingOrder = 25;
constexpr float kStillTimeScale =
    0.0001f;  // as the pause window holds a level  // over the level's windows and fade, under the store's notice
constexpr Vec2 kCardSize{940, 560};
constexpr float kPageWidth = 640.0f, kRowHeight = 50.0f, kRowGap = 60.0f;
constexpr Color kCard{0.05f, 0.07f, 0.13f, 0.98f};
constexpr Color kStepButton{0.16f, 0.45f, 0.95f, 0.95f};
constexpr size_t kSlotLetters = 12;  // what a key binding's slot shows in one line

// "musicVolume" -> "MusicVolume": the row objects are named after their fields.
std::string ObjectName(std::string_view field) {
  std::string name(field);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

void Soften(Button& b) {
  if (auto* img = b.gameObject().GetComponent<Image>()) img->sprite.name = "Round";
}

struct Builder {
  SettingsWindow& window;
  GameObject& pagesRoot;
  GameObject& tabsRoot;

  int AddPage(const std::string& name, const std::string& heading) {
    int index = static_cast<int>(window.pages.size());
    GameObject& page = Panel(pagesRoot, name + "Page", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
    Button& tab = MakeButton(tabsRoot, name + "Tab", heading, Anchor::At(0.5f, 1), {0, -28.0f - index * 62.0f},
                             {200, 52}, kBackButton, [w = Ref<SettingsWindow>(&window), index] {
                               if (w) w->ShowPage(index);
                             });
    Soften(tab);
    SettingsWindow::Page p;
    p.name = name;
    p.root = Ref<GameObject>(&page);
    p.tab = Ref<Image>(tab.gameObject().GetComponent<Image>());
    window.pages.push_back(std::move(p));
    return index;
  }

  // A row: its label on the left and, on the right, either one button showing the value (a
  // toggle) or the value between a step down and a step up, with a fill bar for a percent.
  SettingsWindow::Row& AddRow(int page, std::string_view field, const std::string& label, bool toggle, bool withBar) {
    auto& p = window.pages[static_cast<size_t>(page)];
    const int rowIndex = static_cast<int>(p.rows.size());
    GameObject& row = Panel(*p.root, ObjectName(field), Anchor::At(0.5f, 1), {0, -30.0f - rowIndex * kRowGap},
                            {kPageWidth, kRowHeight}, {1, 1, 1, 0.04f});
    row.GetComponent<Image>()->sprite.name = "Round";
    Label(row, "Label", label, 22, Anchor::At(0, 0.5f), {180, 0}, {330, 40}, Colors::White, TextAnchor::MiddleLeft);
    auto step = [w = Ref<SettingsWindow>(&window), page, rowIndex](int direction) {
      return [w, page, rowIndex, direction] {
        if (w) w->StepRow(page, rowIndex, direction);
      };
    };
    SettingsWindow::Row r;
    r.field = std::string(field);
    r.root = Ref<GameObject>(&row);
    r.background = Ref<Image>(row.GetComponent<Image>());
    if (toggle) {
      Button& b = MakeButton(row, "Toggle", "", Anchor::At(1, 0.5f), {-110, 0}, {180, 42}, kBackButton, step(+1));
      Soften(b);
      r.toggle = Ref<Image>(b.gameObject().GetComponent<Image>());
      r.value = Ref<Text>(&Label(b.gameObject(), "Value", "", 21, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White));
      r.value->raycastTarget = false;
    } else {
      Soften(MakeButton(row, "Decrease", "<", Anchor::At(1, 0.5f), {-236, 0}, {48, 42}, kStepButton, step(-1)));
      Soften(MakeButton(row, "Increase", ">", Anchor::At(1, 0.5f), {-30, 0}, {48, 42}, kStepButton, step(+1)));
      r.value =
          Ref<Text>(&Label(row, "Value", "", 22, Anchor::At(1, 0.5f), {-133, withBar ? 5.0f : 0.0f}, {150, 30}, kCoin));
      if (withBar) {
        GameObject& track = Panel(row, "Bar", Anchor::At(1, 0.5f), {-133, -15}, {140, 6}, {1, 1, 1, 0.15f});
        GameObject& fill = Panel(track, "Fill", Anchor::Fill(), {0, 0}, {0, 0}, kCyan);
        Image& img = *fill.GetComponent<Image>();
        img.type = ImageType::Filled;
        img.fillMethod = FillMethod::Horizontal;
        r.bar = Ref<Image>(&img);
      }
    }
    p.rows.push_back(std::move(r));
    return p.rows.back();
  }

  void AddSetting(int page, std::string_view field) {
    const settings::Setting* s = settings::Find(field);
    if (!s) return;
    bool toggle = s->kind == settings::Kind::Toggle;
    AddRow(page, field, std::string(s->label), toggle, s->kind == settings::Kind::Percent);
  }
};

// The window size steps through the display's modes (listed largest first); up is larger. A size
// that is no mode (a window dragged by hand) steps to the mode next to it on that side.
void StepWindowSize(int direction) {
  std::vector<DisplayMode> modes = Display::Modes();
  const DisplayState& d = Display::current();
  const long area = static_cast<long>(d.width) * d.height;
  auto areaOf = [](const DisplayMode& m) { return static_cast<long>(m.width) * m.height; };
  int larger = -1, smaller = static_cast<int>(modes.size());
  for (int i = 0; i < static_cast<int>(modes.size()); i++) {
    const DisplayMode& m = modes[static_cast<size_t>(i)];
    if (m == DisplayMode{d.width, d.height}) {
      larger = i - 1;
      smaller = i + 1;
      break;
    }
    if (areaOf(m) > area || (areaOf(m) == area && m.width > d.width)) larger = i;
    if (areaOf(m) < area || (areaOf(m) == area && m.width < d.width)) {
      smaller = i;
      break;
    }
  }
  int next = direction > 0 ? larger : smaller;
  if (next < 0 || next >= static_cast<int>(modes.size())) return;
  settings::ChangeWindowSize(modes[static_cast<size_t>(next)].width, modes[static_cast<size_t>(next)].height);
}

// How well the crowd steers round itself: Low, Medium, High, up is better; the ends hold.
void StepCrowdAvoidance(int direction) {
  static constexpr NavAvoidance kChoices[] = {NavAvoidance::Low, NavAvoidance::Medium, NavAvoidance::High};
  const NavAvoidance now = CrowdSettings::Chosen();
  int at = 1;
  for (int i = 0; i < 3; i++)
    if (kChoices[i] == now) at = i;
  CrowdSettings::Choose(kChoices[std::clamp(at + (direction > 0 ? 1 : -1), 0, 2)]);
}

// A key binding's row: the action on the left, its three slots (two keys or mouse buttons, one
// controller control) as buttons that wait for the control to put there. Return on the row waits
// for either kind and puts a key in the first slot, a controller control in the third.
class BindingRows : public std::enable_shared_from_this<BindingRows> {
 public:
  BindingRows(SettingsWindow& window, int page) : window_(&window), page_(page) {}

  void Add(GameObject& pageRoot, const InputAction& action, float rowTop, float rowGap) {
    auto& p = window_->pages[static_cast<size_t>(page_)];
    const int index = static_cast<int>(p.rows.size());
    GameObject& row = Panel(pageRoot, action.id, Anchor::At(0.5f, 1), {0, -rowTop - index * rowGap},
                            {kPageWidth, kRowHeight}, {1, 1, 1, 0.04f});
    row.GetComponent<Image>()->sprite.name = "Round";
    Label(row, "Label", action.label, 16, Anchor::At(0, 0.5f), {150, 0}, {280, 40}, Colors::White,
          TextAnchor::MiddleLeft);
    static constexpr const char* kSlotNames[KeyBindings::kSlots] = {"Key1", "Key2", "Pad"};
    std::array<Ref<Text>, KeyBindings::kSlots> labels;
    for (int slot = 0; slot < KeyBindings::kSlots; slot++) {
      bool fixed = slot == KeyBindings::kPadSlot && !action.fixedPad.empty();
      Button& b = MakeButton(row, kSlotNames[slot], "", Anchor::At(1, 0.5f), {-286.0f + slot * 114.0f, 0}, {108, 40},
                             fixed ? Color{0.12f, 0.14f, 0.2f, 0.9f} : kBackButton,
                             [self = shared_from_this(), id = action.id, slot] { self->Listen(id, slot); });
      Soften(b);
      b.interactable = !fixed;
      labels[static_cast<size_t>(slot)] =
          Ref<Text>(&Label(b.gameObject(), "Value", "", 16, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White));
      labels[static_cast<size_t>(slot)]->raycastTarget = false;
    }
    SettingsWindow::Row r;
    r.field = action.id;
    r.root = Ref<GameObject>(&row);
    r.background = Ref<Image>(row.GetComponent<Image>());
    r.step = [self = shared_from_this(), id = action.id](int) { self->Listen(id, -1); };
    r.refresh = [self = shared_from_this(), id = action.id, fixedPad = action.fixedPad, labels] {
      const KeyBindings& t = KeyBindings::Current();
      for (int slot = 0; slot < KeyBindings::kSlots; slot++) {
        Text* label = labels[static_cast<size_t>(slot)].get();
        if (!label) continue;
        std::string control = t.Control(id, slot);
        if (slot == KeyBindings::kPadSlot && !fixedPad.empty())
          label->text = fixedPad;
        else if (self->listening_ == id && (self->listeningSlot_ == slot || (self->listeningSlot_ < 0 && slot != 1)))
          label->text = "...";
        else
          // The slot is 108 wide: "Right stick press" would wrap, "RS" does not.
          label->text = control.empty() ? "-" : KeyBindings::FitLabel(control, kSlotLetters);
      }
    };
    p.rows.push_back(std::move(r));
  }

 private:
  // Waits for the control the player presses next; Escape leaves the slot as it was, Backspace
  // empties it.
  void Listen(const std::string& id, int slot) {
    const InputAction* action = KeyBindings::Current().Find(id);
    if (!action || !window_) return;
    listening_ = id;
    listeningSlot_ = slot;
    std::string what = slot < 0                        ? "a key or a controller button"
                       : slot == KeyBindings::kPadSlot ? "a controller button"
                                                       : "a key or mouse button";
    // The action's first words: "Jump" for "Jump, ground slam, car handbrake".
    std::string name = action->label.substr(0, action->label.find(','));
    window_->SayHint("Press " + what + " for " + name + "    Esc cancels    Backspace clears");
    window_->Capture([self = shared_from_this(), id, slot, label = action->label](const std::string& control) {
      self->listening_.clear();
      SettingsWindow* window_ = self->window_.get();
      if (!window_) return true;
      if (control == "Escape") {
        window_->SayHint(window_->defaultHint);
        return true;
      }
      int into = slot >= 0 ? slot : KeyBindings::IsPadControl(control) ? KeyBindings::kPadSlot : 0;
      RebindResult r = KeyBindings::Current().Rebind(id, into, control == "Backspace" ? "" : control);
      if (!r.ok)
        window_->SayHint(label + ": " + r.error);
      else if (!r.swappedAction.empty())
        window_->SayHint(label + " took " + KeyBindings::ControlLabel(control) + " from " +
                         KeyBindings::Current().Find(r.swappedAction)->label);
      else
        window_->SayHint(label + ": " + (control == "Backspace" ? "cleared" : KeyBindings::ControlLabel(control)));
      window_->Refresh();
      return true;
    });
    window_->Refresh();
  }

  Ref<SettingsWindow> window_;
  int page_;
  std::string listening_;
  int listeningSlot_ = -1;
};

}  // namespace

SettingsWindow& BuildSettingsWindow(Engine& engine) {
  GameObject& canvas = MakeCanvas(engine, "Settings", kSortingOrder);
  auto& model = canvas.AddComponent<SettingsModel>();

  GameObject& ui = Panel(canvas, "UISettings", Anchor::Fill(), {0, 0}, {0, 0}, {0.01f, 0.02f, 0.05f, 0.72f});
  ui.SetActive(false);
  auto& window = ui.AddComponent<SettingsWindow>();
  model.window = Ref<SettingsWindow>(&window);

  GameObject& card = Panel(ui, "Card", Anchor::At(0.5f, 0.5f), {0, 0}, kCardSize, kCard);
  Panel(card, "Edge", Anchor::At(0.5f, 1), {0, -3}, {kCardSize.x, 6}, kAccent);
  Label(card, "Title", "SETTINGS", 40, Anchor::At(0, 1), {170, -50}, {300, 50}, Colors::White, TextAnchor::MiddleLeft);
  Button& close = MakeButton(card, "CloseButton", "BACK", Anchor::At(1, 1), {-100, -50}, {160, 50}, kAccent,
                             [w = Ref<SettingsWindow>(&window)] {
                               if (w) w->Close();
                             });
  Soften(close);
  Button& reset = MakeButton(card, "ResetButton", "RESET ALL", Anchor::At(0, 0), {130, 40}, {200, 44}, kBackButton,
                             [w = Ref<SettingsWindow>(&window)] {
                               settings::ResetAll();
                               KeyBindings::Current().ResetToDefaults();
                               CrowdSettings::Choose(CrowdSettings::kDefault);
                               if (w) w->Refresh();
                             });
  Soften(reset);
  window.defaultHint = "Arrows choose and change    Tab next page    Esc back";
  window.hint = Ref<Text>(&Label(card, "Hint", window.defaultHint, 17, Anchor::At(1, 0), {-360, 40}, {680, 26}, kMuted,
                                 TextAnchor::MiddleRight));

  // Between the heading (100 high) and the bottom bar (90 high).
  GameObject& tabs = Panel(card, "Tabs", Anchor{{0, 0}, {0, 1}}, {140, -5}, {220, -190}, Colors::Clear);
  GameObject& pages = Panel(card, "Pages", Anchor{{0, 0}, {0, 1}}, {260 + kPageWidth * 0.5f + 10, -5},
                            {kPageWidth, -190}, Colors::Clear);
  Builder b{window, pages, tabs};

  int audio = b.AddPage("Audio", "AUDIO");
  b.AddSetting(audio, "musicVolume");
  b.AddSetting(audio, "effectsVolume");
  b.AddSetting(audio, "subtitles");

  int display = b.AddPage("Display", "DISPLAY");
  b.AddSetting(display, "fullscreen");
  auto& size = b.AddRow(display, "resolution", "Window size", false, false);
  size.step = StepWindowSize;
  size.describe = [] { return DisplayMode{Display::current().width, Display::current().height}.Text(); };
  b.AddSetting(display, "renderScale");
  b.AddSetting(display, "dynamicResolution");
  b.AddSetting(display, "vsync");
  b.AddSetting(display, "showFps");
  auto& crowd = b.AddRow(display, "crowdAvoidance", "Crowd avoidance", false, false);
  crowd.step = StepCrowdAvoidance;
  crowd.describe = [] { return std::string(EnumName(CrowdSettings::Chosen())); };
  // Seven rows do not fit the card at the largest UI scale: the page scrolls, as the keys do.
  SettingsWindow::Page& displayPage = window.pages[static_cast<size_t>(display)];
  displayPage.visibleRows = 6;
  displayPage.more = Ref<Text>(&Label(*displayPage.root, "More", "", 16, Anchor::At(1, 0), {-120, -10}, {240, 22},
                                      kMuted, TextAnchor::MiddleRight));

  int controls = b.AddPage("Controls", "CONTROLS");
  b.AddSetting(controls, "mouseSensitivity");
  b.AddSetting(controls, "invertY");

  int look = b.AddPage("Interface", "INTERFACE");
  b.AddSetting(look, "uiScale");
  b.AddSetting(look, "colourBlindHud");

  // The controls of the player's actions, when the game has set them (the engine's own tests do not).
  if (!KeyBindings::Current().actions().empty()) {
    int keys = b.AddPage("Keys", "KEY BINDINGS");
    SettingsWindow::Page& page = window.pages[static_cast<size_t>(keys)];
    page.visibleRows = 6;
    page.more = Ref<Text>(
        &Label(*page.root, "More", "", 16, Anchor::At(1, 0), {-120, -10}, {240, 22}, kMuted, TextAnchor::MiddleRight));
    auto rows = std::make_shared<BindingRows>(window, keys);
    for (const InputAction& a : KeyBindings::Current().actions())
      rows->Add(*window.pages[static_cast<size_t>(keys)].root, a, window.rowTop, window.rowGap);
  }

  window.ShowPage(0);
  return window;
}

void AddTestGroundSettings(Engine& engine) {
  SettingsWindow& window = BuildSettingsWindow(engine);
  // Its own canvas under the window's, so that the window's backdrop covers it; the button goes in
  // the place the ground's HUD keeps for it, beside MENU and help, where there is one.
  GameObject& canvas = MakeCanvas(engine, "SettingsCorner", kSortingOrder - 1);
  GameObject* slot = engine.Find("HUD/TestGroundUI/Buttons/SettingsSlot");
  Button& open = slot ? MakeButton(*slot, "SettingsButton", "SETTINGS (F10)", Anchor::At(0.5f, 0.5f), {0, 0}, {190, 44},
                                   kBackButton,
                                   [w = Ref<SettingsWindow>(&window)] {
                                     if (w) w->Open();
                                   })
                      : MakeButton(canvas, "SettingsButton", "SETTINGS (F10)", Anchor::At(1, 1), {-110, -36}, {190, 44},
                                   kBackButton, [w = Ref<SettingsWindow>(&window)] {
                                     if (w) w->Open();
                                   });
  Soften(open);
  auto& key = canvas.AddComponent<SettingsShortcut>();
  key.window = Ref<SettingsWindow>(&window);
  // There is no pause window here: the ground stands still while the window is up, so that the
  // keys that work the window do not also drive the form.
  auto held = std::make_shared<float>(1.0f);
  window.onOpened.AddListener([held] {
    *held = Time::timeScale();
    Time::SetTimeScale(kStillTimeScale);
  });
  window.onClosed.AddListener([held] { Time::SetTimeScale(*held); });
}

}  // namespace mech::content
