/*
 * Runs a paged settings menu. Update turns input into page turns, focus moves and steps, taking a
 * waiting capture first and Escape next. A step goes to the row's own function if it has one,
 * otherwise through settings::Change. LateUpdate then follows the pointer and calls Refresh, so
 * the labels come from the settings' present values. ShowPage and Focus keep the indices in range
 * before the rows are laid out and painted. Two file-wide variables let other code ask whether
 * Escape is taken.
 */
#include "settings/settings_window.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/cursor_capture.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "settings/player_settings.h"

namespace mech {
namespace {

int g_openWindows = 0;
// The largest value stands for no close yet, so it matches no frame the clock has reached.
uint64_t g_closedFrame = UINT64_MAX;

constexpr Color kRowColor{1.0f, 1.0f, 1.0f, 0.04f};
constexpr Color kRowFocused{0.3f, 0.82f, 1.0f, 0.22f};
constexpr Color kRowHovered{1.0f, 1.0f, 1.0f, 0.11f};
constexpr Color kTabColor{0.2f, 0.23f, 0.3f, 0.95f};
constexpr Color kTabCurrent{1.0f, 0.62f, 0.1f, 1.0f};
constexpr Color kToggleOn{0.16f, 0.62f, 0.32f, 1.0f};

// A held stick or arrow repeats, as menus do: first after a pause, then steadily.
constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.12f;

}  // namespace

// The closing frame counts too, because an object updated later in that frame still sees the same
// Escape press and would otherwise act on it as well.
bool SettingsWindow::TakesEscape() { return g_openWindows > 0 || g_closedFrame == Time::frameCount(); }

void SettingsWindow::OnEnable() {
  g_openWindows++;
  // The pointer is the player's while the window is up; play takes it back on close.
  CursorCapture::Hold("SettingsWindow", true);
  heldDirection_ = 0;
  capture_ = nullptr;
  // With no pages the inner max makes the upper bound 0 instead of -1, since std::clamp needs its
  // low bound not to exceed its high one.
  ShowPage(std::clamp(currentPage, 0, std::max(0, static_cast<int>(pages.size()) - 1)));
}

void SettingsWindow::OnDisable() {
  g_openWindows = std::max(0, g_openWindows - 1);
  g_closedFrame = Time::frameCount();
  CursorCapture::Hold("SettingsWindow", false);
}

void SettingsWindow::Open() {
  if (gameObject().activeSelf()) return;
  gameObject().SetActive(true);
  onOpened.Invoke();
}

void SettingsWindow::Close() {
  if (!gameObject().activeSelf()) return;
  gameObject().SetActive(false);
  onClosed.Invoke();
}

bool SettingsWindow::isOpen() const { return gameObject().activeInHierarchy(); }

void SettingsWindow::ShowPage(int index) {
  if (pages.empty()) return;
  currentPage = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
  // A control awaited by a row of the old page is dropped, or Update would go on feeding input to
  // it and ignore the new page.
  capture_ = nullptr;
  for (int i = 0; i < static_cast<int>(pages.size()); i++) {
    Page& p = pages[static_cast<size_t>(i)];
    if (p.root) p.root->SetActive(i == currentPage);
    if (p.tab) p.tab->color = i == currentPage ? kTabCurrent : kTabColor;
  }
  SayHint(defaultHint);
  // Back to the top before Focus, which lays out the rows from firstRow.
  pages[static_cast<size_t>(currentPage)].firstRow = 0;
  Focus(0);
  Refresh();
}

// Places the rows from firstRow on and hides the others. With 12 rows, 8 visible and the default
// spacing, firstRow is held to 0..4; at 4, row 4 stands at -30 and row 11 at -450.
void SettingsWindow::Layout(Page& p) {
  const int n = static_cast<int>(p.rows.size());
  const int shown = p.visibleRows > 0 ? std::min(p.visibleRows, n) : n;
  p.firstRow = std::clamp(p.firstRow, 0, std::max(0, n - shown));
  for (int i = 0; i < n; i++) {
    GameObject* row = p.rows[static_cast<size_t>(i)].root.get();
    if (!row) continue;
    bool visible = i >= p.firstRow && i < p.firstRow + shown;
    if (row->activeSelf() != visible) row->SetActive(visible);
    if (auto* rt = row->GetComponent<RectTransform>())
      rt->SetAnchoredPosition({rt->anchoredPosition().x, -rowTop - static_cast<float>(i - p.firstRow) * rowGap});
  }
  if (Text* more = p.more.get()) {
    // Rows below take precedence: 12 rows with 8 shown from index 1 read "3 more below", and the
    // count above appears once the end is reached.
    int below = n - p.firstRow - shown;
    more->text = below > 0        ? std::to_string(below) + " more below"
                 : p.firstRow > 0 ? std::to_string(p.firstRow) + " more above"
                                  : std::string();
  }
}

// Moves the view but not the focus, so the focused row can leave the view until the next Focus.
// Layout clamps any overshoot.
void SettingsWindow::Scroll(int rows) {
  if (pages.empty()) return;
  Page& p = pages[static_cast<size_t>(currentPage)];
  p.firstRow += rows;
  Layout(p);
}

void SettingsWindow::SayHint(const std::string& text) {
  if (hint) hint->text = text;
}

void SettingsWindow::Capture(std::function<bool(const std::string& control)> take) {
  capture_ = std::move(take);
  captureFrom_ = Time::frameCount() + 1;
}

void SettingsWindow::Focus(int row) {
  if (pages.empty()) return;
  Page& p = pages[static_cast<size_t>(currentPage)];
  focusedRow = p.rows.empty() ? 0 : std::clamp(row, 0, static_cast<int>(p.rows.size()) - 1);
  // Scrolls just far enough to show the row: with 8 visible from row 0, focusing row 8 makes
  // firstRow 1.
  if (p.visibleRows > 0) {
    if (focusedRow < p.firstRow) p.firstRow = focusedRow;
    if (focusedRow >= p.firstRow + p.visibleRows) p.firstRow = focusedRow - p.visibleRows + 1;
  }
  Layout(p);
  Paint();
}

void SettingsWindow::Paint() {
  if (pages.empty()) return;
  Page& p = pages[static_cast<size_t>(currentPage)];
  for (int i = 0; i < static_cast<int>(p.rows.size()); i++)
    if (Image* bg = p.rows[static_cast<size_t>(i)].background.get())
      bg->color = i == focusedRow ? kRowFocused : i == hoveredRow_ ? kRowHovered : kRowColor;
}

// The graphic hit may be a label or button inside a row, so a row matches if it is that graphic's
// own object or an ancestor of it.
int SettingsWindow::RowUnderPointer() const {
  if (pages.empty()) return -1;
  UiInput* ui = gameObject().engine().FindSystem<UiInput>();
  if (!ui) return -1;
  Graphic* hit = ui->Raycast(ui->pointerPosition(0));
  if (!hit) return -1;
  const Page& p = pages[static_cast<size_t>(currentPage)];
  Transform& t = hit->transform();
  for (int i = 0; i < static_cast<int>(p.rows.size()); i++)
    if (GameObject* row = p.rows[static_cast<size_t>(i)].root.get(); row && row->activeInHierarchy())
      if (&t == &row->transform() || t.IsChildOf(row->transform())) return i;
  return -1;
}

void SettingsWindow::LateUpdate() {
  // A captured pointer (a controller or the keyboard in use) points at nothing.
  int hovered = CursorCapture::captured() ? -1 : RowUnderPointer();
  if (hovered != hoveredRow_) {
    hoveredRow_ = hovered;
    Paint();
  }
  Refresh();
}

void SettingsWindow::StepRow(int page, int row, int direction) {
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  auto& rows = pages[static_cast<size_t>(page)].rows;
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  Row& r = rows[static_cast<size_t>(row)];
  if (page == currentPage) Focus(row);
  if (r.step) {
    r.step(direction);
  } else if (const settings::Setting* s = settings::Find(r.field)) {
    int32_t v = settings::Value(*s);
    if (s->kind == settings::Kind::Toggle) {
      v = v ? 0 : 1;
    } else {
      // Onto the step's grid first, so that a stored 73% steps to 80% or 70%.
      int32_t snapped = static_cast<int32_t>(std::lround(static_cast<double>(v) / s->step)) * s->step;
      // Snapping is itself the step when it moves the value the right way. With a step of 10, 77
      // snaps to 80: up gives 80, down gives 80 - 10 = 70. A value already on the grid, such as
      // 70, moves a full step to 80 or 60.
      v = snapped != v && (snapped - v > 0) == (direction > 0) ? snapped : snapped + direction * s->step;
    }
    settings::Change(*s, v);
  }
  Refresh();
}

void SettingsWindow::Refresh() {
  for (Page& p : pages) {
    if (!p.root || !p.root->activeSelf()) continue;
    for (Row& r : p.rows) {
      if (r.refresh) r.refresh();
      const settings::Setting* s = settings::Find(r.field);
      if (r.value) r.value->text = r.describe ? r.describe() : s ? settings::Describe(*s) : std::string();
      if (r.toggle && s) r.toggle->color = settings::Value(*s) ? kToggleOn : kTabColor;
      if (r.bar && s) {
        // The share of the range: 50 within 0 to 200 fills 0.25. A range of zero width gives an
        // empty bar instead of a division by zero.
        float span = static_cast<float>(s->max - s->min);
        r.bar->SetFillAmount(span > 0 ? static_cast<float>(settings::Value(*s) - s->min) / span : 0.0f);
      }
    }
  }
}

void SettingsWindow::Update() {
  if (capture_) {
    // Not the press that asked for the capture, and nothing else works the window meanwhile.
    if (Time::frameCount() < captureFrom_) return;
    std::string control = Input::ControlDown();
    // A false answer keeps the capture waiting for another control. Escape does not close the
    // window meanwhile, as its test comes after the return below.
    if (!control.empty() && capture_(control)) {
      capture_ = nullptr;
    }
    return;
  }
  if (Input::GetKeyDown("Escape")) {
    Close();
    return;
  }
  if (pages.empty()) return;
  const int pageCount = static_cast<int>(pages.size());
  if (Input::GetKeyDown("Tab") || Input::GetKeyDown("E") || Input::GetKeyDown("PadRightShoulder")) NextPage();
  // Adding pageCount first keeps the remainder from going negative: with 3 pages, page 0 goes back
  // to (0 + 3 - 1) % 3 = 2.
  if (Input::GetKeyDown("Q") || Input::GetKeyDown("PadLeftShoulder"))
    ShowPage((currentPage + pageCount - 1) % pageCount);
  // Counted after the page turns above, so the wrap-around below fits the page now shown.
  const int rows = static_cast<int>(pages[static_cast<size_t>(currentPage)].rows.size());
  if (rows == 0) return;
  if (float wheel = Input::mouseScrollDelta().y; wheel != 0.0f) Scroll(wheel > 0 ? -1 : 1);
  // One press, or a held stick repeating, gives one step on each axis.
  float vertical = Input::GetAxisRaw("Vertical"), horizontal = Input::GetAxisRaw("Horizontal");
  int direction = 0;  // 1 up, 2 down, 3 left, 4 right
  // Up and down are tested first, so a diagonal push moves the focus and leaves the value alone.
  if (vertical > 0.5f)
    direction = 1;
  else if (vertical < -0.5f)
    direction = 2;
  else if (horizontal < -0.5f)
    direction = 3;
  else if (horizontal > 0.5f)
    direction = 4;
  bool fire = false;
  if (direction != heldDirection_) {
    heldDirection_ = direction;
    heldFor_ = 0.0f;
    fire = direction != 0;
  } else if (direction != 0) {
    // Fires when the hold reaches 0.4 s and then on crossing each further 0.12 s mark: from 0.51
    // to 0.53 the floor goes from 0 to 1. A long frame that crosses several marks still gives one
    // step. Unscaled time keeps the repeat independent of the game's time scale.
    float before = heldFor_;
    heldFor_ += Time::unscaledDeltaTime();
    if (heldFor_ >= kRepeatDelay)
      fire =
          std::floor((heldFor_ - kRepeatDelay) / kRepeatEvery) != std::floor((before - kRepeatDelay) / kRepeatEvery) ||
          before < kRepeatDelay;
  }
  if (fire) {
    // The focus wraps at both ends; rows is at least 1 here, so the modulo is defined.
    if (direction == 1) Focus((focusedRow + rows - 1) % rows);
    if (direction == 2) Focus((focusedRow + 1) % rows);
    if (direction == 3) StepRow(currentPage, focusedRow, -1);
    if (direction == 4) StepRow(currentPage, focusedRow, +1);
  }
  if (Input::GetKeyDown("Return") || Input::GetKeyDown("Space")) StepRow(currentPage, focusedRow, +1);
}

void SettingsWindow::Bind(TypeBinder<SettingsWindow>& b) {
  b.Field("currentPage", &SettingsWindow::currentPage)
      .ReadOnly("focusedRow", [](SettingsWindow& w) { return w.focusedRow; })
      .ReadOnly("pageNames",
                [](SettingsWindow& w) {
                  std::vector<std::string> names;
                  for (auto& p : w.pages) names.push_back(p.name);
                  return names;
                })
      .ReadOnly("hoveredRow", [](SettingsWindow& w) { return w.hoveredRow(); })
      .ReadOnly("isOpen", [](SettingsWindow& w) { return w.isOpen(); })
      .Op("Open", &SettingsWindow::Open)
      .Op("Close", &SettingsWindow::Close)
      .Op("NextPage", &SettingsWindow::NextPage)
      .Op("ShowPage", &SettingsWindow::ShowPage)
      .Op("Focus", &SettingsWindow::Focus);
}

// Opens but does not close: once the window is up the key does nothing here, and Escape is handled
// by the window's own Update.
void SettingsShortcut::Update() {
  if (window && !window->isOpen() && Input::GetKeyDown(key)) window->Open();
}

void SettingsShortcut::Bind(TypeBinder<SettingsShortcut>& b) {
  b.Field("key", &SettingsShortcut::key).Field("window", &SettingsShortcut::window);
}

}  // namespace mech
