/*
 * Drives the settings from one table whose rows hold a range, a default and the functions that
 * apply a value and read it back. A change is clamped, applied and then stored, while a read asks
 * the driven system and not the store. Start-up and reset walk the same rows, but gather the
 * window's values in one DisplayState that is requested after the loop. Render scale and dynamic
 * resolution differ on reset, because their defaults come from the machine.
 */
#include "settings/player_settings.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/audio/mixer_volumes.h"
#include "platform/audio/subtitles.h"
#include "platform/core/display.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/look_settings.h"
#include "platform/render/frame_readout.h"
#include "platform/render/render_quality.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_scale.h"
#include "settings/hud_palette.h"

namespace mech::settings {
namespace {

float Fraction(int32_t percent) { return static_cast<float>(percent) / 100.0f; }
// Rounds to the nearest whole percent, so a fraction that lies a hair below its decimal value does
// not lose a point on the way back.
int32_t Percent(float fraction) { return static_cast<int32_t>(std::lround(fraction * 100.0f)); }

void IntoFullscreen(DisplayState& d, int32_t v) { d.fullscreen = v != 0; }
void IntoWidth(DisplayState& d, int32_t v) { d.width = v; }
void IntoHeight(DisplayState& d, int32_t v) { d.height = v; }
void IntoVsync(DisplayState& d, int32_t v) { d.vsync = v != 0; }

// Turns a field writer into a plain function, since Setting::apply is a function pointer and can
// carry no state. It starts from the current display, so the fields the writer leaves alone keep
// their values.
template <void (*Into)(DisplayState&, int32_t)>
void RequestDisplay(int32_t v) {
  DisplayState d = Display::current();
  Into(d, v);
  Display::Request(d);
}

// The render quality belongs to the running engine's render world; before there is one there is
// nothing to apply to, and LoadStored runs again once the engine exists.
RenderQuality* Quality() { return Engine::TryGet() ? &RenderQuality::Current() : nullptr; }

// Settings whose default the renderer picks for the machine it finds.
bool IsMachineDependent(const Setting& s) { return s.field == "renderScale" || s.field == "dynamicResolution"; }

// Built on first use and constant afterwards, so pointers to its rows, such as those Find answers,
// stay valid for the whole run. The columns follow the order of Setting: field, key, label, kind,
// min, max, step, fallback, apply, live and, for the window's rows only, intoDisplay.
const std::vector<Setting>& Table() {
  static const std::vector<Setting> table = {
      {"musicVolume", "MusicVolume", "Music volume", Kind::Percent, 0, 100, 10, 100,
       [](int32_t v) { MixerVolumes::Current().music = Fraction(v); },
       [] { return Percent(MixerVolumes::Current().music); }},
      {"effectsVolume", "EffectsVolume", "Effects volume", Kind::Percent, 0, 100, 10, 100,
       [](int32_t v) { MixerVolumes::Current().effects = Fraction(v); },
       [] { return Percent(MixerVolumes::Current().effects); }},
      {"fullscreen", "Fullscreen", "Full screen", Kind::Toggle, 0, 1, 1, 0, RequestDisplay<IntoFullscreen>,
       [] { return static_cast<int32_t>(Display::current().fullscreen); }, IntoFullscreen},
      {"windowWidth", "WindowWidth", "Window width", Kind::Pixels, 640, 16384, 1, 1280, RequestDisplay<IntoWidth>,
       [] { return static_cast<int32_t>(Display::current().width); }, IntoWidth},
      {"windowHeight", "WindowHeight", "Window height", Kind::Pixels, 360, 16384, 1, 720, RequestDisplay<IntoHeight>,
       [] { return static_cast<int32_t>(Display::current().height); }, IntoHeight},
      {"vsync", "Vsync", "Vertical sync", Kind::Toggle, 0, 1, 1, 1, RequestDisplay<IntoVsync>,
       [] { return static_cast<int32_t>(Display::current().vsync); }, IntoVsync},
      {"renderScale", "RenderScale", "Render scale", Kind::Percent, 25, 100, 5, 100,
       [](int32_t v) {
         // Without an engine nothing is applied here, though Change still stores the value.
         if (RenderQuality* q = Quality()) q->renderScale = Fraction(v);
       },
       [] { return Quality() ? Percent(Quality()->renderScale) : 100; }},
      {"dynamicResolution", "DynamicResolution", "Dynamic resolution", Kind::Toggle, 0, 1, 1, 0,
       [](int32_t v) {
         if (RenderQuality* q = Quality()) q->dynamicResolution = v != 0;
       },
       [] { return static_cast<int32_t>(Quality() && Quality()->dynamicResolution); }},
      {"mouseSensitivity", "MouseSensitivity", "Mouse sensitivity", Kind::Percent, 10, 300, 10, 100,
       [](int32_t v) { LookSettings::Current().sensitivity = Fraction(v); },
       [] { return Percent(LookSettings::Current().sensitivity); }},
      {"invertY", "InvertY", "Invert Y", Kind::Toggle, 0, 1, 1, 0,
       [](int32_t v) { LookSettings::Current().invertY = v != 0; },
       [] { return static_cast<int32_t>(LookSettings::Current().invertY); }},
      {"subtitles", Subtitles::kSettingKey, "Subtitles", Kind::Toggle, 0, 1, 1, 1,
       [](int32_t v) { Subtitles::SetEnabled(v != 0); }, [] { return static_cast<int32_t>(Subtitles::enabled()); }},
      {"showFps", FrameReadout::kSettingKey, "Frame time and FPS", Kind::Toggle, 0, 1, 1, 0,
       [](int32_t v) { FrameReadout::SetEnabled(v != 0); },
       [] { return static_cast<int32_t>(FrameReadout::enabled()); }},
      {"uiScale", "UiScale", "UI scale", Kind::Percent, 75, 125, 5, 100,
       [](int32_t v) { UiScale::Current().factor = Fraction(v); }, [] { return Percent(UiScale::Current().factor); }},
      {"colourBlindHud", "ColourBlindHud", "Colour-blind-safe HUD", Kind::Toggle, 0, 1, 1, 0,
       [](int32_t v) { HudPalette::SetColourBlindSafe(v != 0); },
       [] { return static_cast<int32_t>(HudPalette::colourBlindSafe()); }},
  };
  return table;
}

}  // namespace

const std::vector<Setting>& All() { return Table(); }

const Setting* Find(std::string_view field) {
  for (const Setting& s : Table())
    if (s.field == field) return &s;
  return nullptr;
}

int32_t Value(const Setting& s) { return s.live(); }

int32_t Change(const Setting& s, int32_t value) {
  // Clamped before anything else sees it: a music volume of 250 is applied, stored and answered as
  // 100. The step is not enforced, so 83 stays 83 although the row steps by 10.
  value = std::clamp(value, s.min, s.max);
  s.apply(value);
  Prefs::SetInt(s.key, value);
  return value;
}

int32_t Change(std::string_view field, int32_t value) {
  const Setting* s = Find(field);
  // An unknown name changes nothing and answers 0, which is also a valid value for toggles and
  // volumes.
  return s ? Change(*s, value) : 0;
}

void ChangeWindowSize(int32_t width, int32_t height) {
  // Both lookups are dereferenced unchecked, so the table must keep rows with these two names.
  const Setting& w = *Find("windowWidth");
  const Setting& h = *Find("windowHeight");
  // One request carries both numbers; two calls of Change would first ask the window for the new
  // width with the old height.
  DisplayState d = Display::current();
  d.width = std::clamp(width, w.min, w.max);
  d.height = std::clamp(height, h.min, h.max);
  Display::Request(d);
  // The clamped numbers are stored, so a request for 100x100 leaves 640 and 360, which pass the
  // range check at the next start.
  Prefs::SetInt(w.key, d.width);
  Prefs::SetInt(h.key, d.height);
}

std::string Describe(const Setting& s) {
  int32_t v = Value(s);
  switch (s.kind) {
    case Kind::Toggle:
      return v ? "ON" : "OFF";
    case Kind::Percent:
      return std::to_string(v) + "%";
    case Kind::Pixels:
      return std::to_string(v);
  }
  return {};
}

void LoadStored() {
  // Begins as the current display, so whatever the rows do not cover goes into the final request
  // unchanged.
  DisplayState display = Display::current();
  for (const Setting& s : Table()) {
    // Stands when the key is absent. Nothing is stored then, so the key stays absent and
    // ReapplyStored answers false for it.
    int32_t value = s.fallback;
    if (Prefs::HasKey(s.key)) {
      // Read with a default outside every range, an integer tells itself from text (or junk).
      int32_t stored = Prefs::GetInt(s.key, INT32_MIN);
      // Both ends count as valid, so a music volume stored as 0 is kept, while 250 is replaced by
      // the default 100.
      if (stored >= s.min && stored <= s.max) {
        value = stored;
      } else {
        Log::Warning("settings: the stored value of \"" + std::string(s.key) + "\" is not valid (" +
                     (stored == INT32_MIN ? std::string("not a number") : std::to_string(stored)) + ", " +
                     std::to_string(s.min) + " to " + std::to_string(s.max) + " expected); using the default " +
                     std::to_string(s.fallback));
        // Written back so that the next start finds a valid value and does not warn again.
        Prefs::SetInt(s.key, s.fallback);
      }
    }
    // The window is asked once, with all of its values in place.
    if (s.intoDisplay)
      s.intoDisplay(display, value);
    else
      s.apply(value);
  }
  Display::Request(display);
}

// Unlike LoadStored, this neither falls back to a default nor repairs the store: when the value is
// absent, unreadable or out of range, the system keeps what it has.
bool ReapplyStored(std::string_view field) {
  const Setting* s = Find(field);
  if (!s || !Prefs::HasKey(s->key)) return false;
  int32_t stored = Prefs::GetInt(s->key, INT32_MIN);
  if (stored < s->min || stored > s->max) return false;
  s->apply(stored);
  return true;
}

void ResetAll() {
  DisplayState display = Display::current();
  for (const Setting& s : Table()) {
    if (IsMachineDependent(s)) {
      // The machine's own default (dynamic resolution on a CPU rasteriser), and nothing stored, so
      // that the next start picks the default of whatever renderer it finds.
      Prefs::DeleteKey(s.key);
      // Deleting the key does not touch the running renderer, so the machine's defaults are also
      // copied into it.
      if (RenderQuality* q = Quality()) {
        const RenderQuality& machine = RenderQuality::MachineDefault();
        q->renderScale = machine.renderScale;
        q->dynamicResolution = machine.dynamicResolution;
      }
      // Skips the store below, which would fix the row's fallback as if the player had chosen it.
      continue;
    }
    Prefs::SetInt(s.key, s.fallback);
    if (s.intoDisplay)
      s.intoDisplay(display, s.fallback);
    else
      s.apply(s.fallback);
  }
  // Requested after the loop, so fullscreen, size and vsync go back to their defaults together.
  Display::Request(display);
}

}  // namespace mech::settings
