#pragma once
// The settings window's behaviour (on the object UISettings): its pages and rows, opening and
// closing, keyboard and gamepad navigation, and the value labels kept in step with the settings
// while it shows. The content builder makes the look and fills in the pages; the rows change the
// settings through the table in player_settings.h, so a change applies at once and is stored.
//
// Keys while open: Up/Down (W/S, left stick) move between rows, Left/Right (A/D) change the row,
// Return or Space presses it, Tab or E turns to the next page and Q back, Escape closes. On a
// controller the bumpers turn the pages (right: next, left: back). The row under the mouse
// pointer is lit as well as the focused one.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace mech {

class Image;
class Text;

class SettingsWindow : public Behaviour {
  MECH_COMPONENT(SettingsWindow, Behaviour)

 public:
  struct Row {
    std::string field;  // the SettingsModel field it changes, or a name of its own (a key binding)
    Ref<GameObject> root;
    Ref<Image> background;
    Ref<Text> value;
    Ref<Image> bar;     // a percent row's fill, if any
    Ref<Image> toggle;  // a toggle's button, lit while on
    // Rows that are not a plain setting (a key binding, the window size) step themselves, and
    // say what they show.
    std::function<void(int direction)> step;
    std::function<std::string()> describe;
    std::function<void()> refresh;  // a row with labels of its own (a key binding's slots)
  };
  struct Page {
    std::string name;
    Ref<GameObject> root;
    Ref<Image> tab;
    std::vector<Row> rows;
    // A page with more rows than fit shows visibleRows of them from firstRow, following the
    // focus and the mouse wheel; 0 shows every row.
    int visibleRows = 0;
    int firstRow = 0;
    Ref<Text> more;  // says how many rows lie below (or above) the ones shown
  };

  std::vector<Page> pages;
  int currentPage = 0;
  int focusedRow = 0;
  // Where rows stand on a page: the first row's centre below the page's top, and the step.
  float rowTop = 30.0f, rowGap = 60.0f;
  // The line at the foot of the window: the keys that work it, or what a page has to say.
  Ref<Text> hint;
  std::string defaultHint;
  // For the scene that opened it: a test ground holds its world still meanwhile, the pause window
  // gets its banner back.
  UiEvent onOpened;
  UiEvent onClosed;

  void Open();
  void Close();
  bool isOpen() const;
  void ShowPage(int index);
  void NextPage() { ShowPage((currentPage + 1) % std::max<int>(1, static_cast<int>(pages.size()))); }
  // A row's change: -1 down or back, +1 up or on.
  void StepRow(int page, int row, int direction);
  void Focus(int row);
  // The row of the current page under the mouse pointer, -1 for none.
  int hoveredRow() const { return hoveredRow_; }
  // Every label and bar from the settings' present values.
  void Refresh();
  // Hands the next control the player presses to `take` instead of working the window (a key
  // binding waiting for its key); `take` answers true once it is done with the controls.
  void Capture(std::function<bool(const std::string& control)> take);
  bool capturing() const { return static_cast<bool>(capture_); }
  void SayHint(const std::string& text);
  void Scroll(int rows);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  static void Bind(TypeBinder<SettingsWindow>& b);

  // True while a settings window is open, and in the frame one closed: Escape is the window's
  // then, so the pause window (or a scene's own Escape) leaves it alone.
  static bool TakesEscape();

 private:
  void Layout(Page& page);
  // Each row's backdrop: focused, under the pointer, or plain.
  void Paint();
  int RowUnderPointer() const;
  std::function<bool(const std::string&)> capture_;
  uint64_t captureFrom_ = 0;  // the frame after the press that asked for it
  float heldFor_ = 0.0f;      // how long the stick has been held towards a side
  int heldDirection_ = 0;
  int hoveredRow_ = -1;
};

// Opens the scene's settings window with a key (the test grounds, which have no pause window).
class SettingsShortcut : public Behaviour {
  MECH_COMPONENT(SettingsShortcut, Behaviour)

 public:
  std::string key = "F10";
  Ref<SettingsWindow> window;
  void Update() override;
  static void Bind(TypeBinder<SettingsShortcut>& b);
};

}  // namespace mech
