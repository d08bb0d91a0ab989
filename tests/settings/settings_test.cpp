// The settings through SettingsModel's bound names, as the protocol and the window change them:
// each change is read back from the system it drives (the mixed voice, the window backend, the
// render quality, the camera's look, the canvas, the minimap marker) and from the store; a broken
// stored value gives way to the default with a warning that names its key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/subtitles.h"
#include "platform/core/binding_json.h"
#include "platform/core/display.h"
#include "platform/core/runtime.h"
#include "platform/input/look_settings.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/render/frame_readout.h"
#include "platform/render/render_quality.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "settings/hud_palette.h"
#include "settings/player_settings.h"
#include "settings/settings_model.h"
#include "settings/settings_window.h"

namespace mech {
namespace {

// Keeps the latest mix of each voice that has started and not stopped: Start and Mix overwrite the
// entry, Stop erases it. GainOf reads the audible result here, so a volume is checked as the
// output receives it and not as the settings remember it.
struct RecordingOutput : AudioOutput {
  std::map<VoiceId, VoiceMix> live;
  void Start(VoiceId id, const AudioClipPtr&, float, bool, const VoiceMix& mix) override { live[id] = mix; }
  void Stop(VoiceId id) override { live.erase(id); }
  void Mix(VoiceId id, const VoiceMix& mix) override { live[id] = mix; }
};

// Records each request in order and at once reports it to Display as granted, so a size or mode
// that was asked for can be read back in the same call. The length of the list is the number of
// requests, which the tests on resolution and on loading rely on.
struct RecordingWindow : DisplayBackend {
  std::vector<DisplayState> applied;
  void Apply(const DisplayState& wanted) override {
    applied.push_back(wanted);
    Display::Report(wanted);
  }
  std::vector<DisplayMode> Modes() const override { return {{1920, 1080}, {1280, 720}}; }
};

// Builds one driven object for each kind of setting. The settings also reach state outside the
// engine (render quality, look, display), so both SetUp and TearDown reset them to keep one test
// from colouring the next.
class SettingsTest : public ::testing::Test {
 public:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Prefs::UseMemory();
    Screen::Set(1280, 720, 96.0f);
    // Attached before the reset, so the reset's display requests go to this window; they are
    // dropped again below, and a test counts only its own.
    Display::Attach(&window);
    settings::ResetAll();
    Prefs::UseMemory();  // the defaults applied, nothing stored
    window.applied.clear();

    // The audio system owns the output; the fixture keeps a plain pointer to it, good only while
    // the system holds that output.
    auto* out = new RecordingOutput;
    output = out;
    engine.System<AudioSystem>().SetOutput(std::unique_ptr<AudioOutput>(out));
    auto clip = AudioClip::Create("tone", std::vector<float>(44100 * 4, 0.1f));
    music = &engine.CreateObject("Music").AddComponent<AudioSource>(clip);
    music->group = AudioGroup::Music;
    // Both sources loop so that their voices stay live however many frames a test runs; a voice
    // that ended would leave the map and upset VoiceOf.
    music->loop = true;
    // Its group stays at the default, which the effectsVolume cases expect to follow the effects
    // volume.
    effect = &engine.CreateObject("Engine").AddComponent<AudioSource>(clip);
    effect->loop = true;

    GameObject& c = engine.CreateObject("Canvas");
    c.AddComponent<RectTransform>();
    canvas = &c.AddComponent<Canvas>();
    // The reference size equals the screen set above, so the fit to the screen contributes a
    // factor of 1 and scaleFactor reads as the UI scale alone: 1.2 for 120 percent.
    c.AddComponent<CanvasScaler>().referenceResolution = {1280.0f, 720.0f};

    GameObject& soldier = engine.CreateObject("Soldier");
    marker = &soldier.AddComponent<MinimapMarker>();
    soldier.AddComponent<HudColour>(HudRole::Enemy);

    model = &engine.CreateObject("Settings").AddComponent<SettingsModel>();
    engine.Frame(1.0 / 60.0);
  }
  // The reset runs while the window is still attached, the window is detached before it dies with
  // the fixture, and the store is emptied last because the reset writes defaults into it.
  void TearDown() override {
    settings::ResetAll();
    Display::Detach(&window);
    Prefs::UseMemory();
  }

  // Goes through the type's field table, as a client that knows only names does. The name must be
  // a bound field, since the lookup is used without a check.
  void Set(const std::string& field, const Json& value) { model->Type().FindField(field)->set(*model, value); }
  Json Get(const std::string& field) { return model->Type().FindField(field)->get(*model); }
  float GainOf(const AudioSource& s) {
    // A changed volume reaches the output with the next frame's mix, so one frame runs before the
    // gain is read. The -1 for a source without a voice matches no expected gain.
    engine.Frame(1.0 / 60.0);
    for (auto& [id, mix] : output->live)
      if (id == VoiceOf(s)) return mix.gain;
    return -1.0f;
  }
  // The voice of a looping source is the one the output started for it: music first, then effect.
  VoiceId VoiceOf(const AudioSource& s) const {
    // The map is ordered by id, so this needs both voices live and music holding the lower id. A
    // source other than music is taken for effect.
    auto it = output->live.begin();
    return (&s == music ? it : std::next(it))->first;
  }

  RecordingWindow window;
  Engine engine;
  RecordingOutput* output = nullptr;
  AudioSource* music = nullptr;
  AudioSource* effect = nullptr;
  Canvas* canvas = nullptr;
  MinimapMarker* marker = nullptr;
  SettingsModel* model = nullptr;
};

TEST_F(SettingsTest, EachSettingIsStoredAndAppliedAtOnceToTheSystemItDrives) {
  // The stored number is a percentage for fractions (0.3 becomes 30), 0 or 1 for switches and
  // plain pixels for the window width. Values beyond a limit are held at it: 1.7 is stored as 100,
  // and a render scale of 0.1 as 25.
  struct Case {
    const char* field;
    Json value;
    const char* key;
    int stored;
    std::function<double(SettingsTest&)> applied;  // read from the driven system
    double expected;
  };
  const std::vector<Case> cases = {
      {"musicVolume", 0.3, "MusicVolume", 30, [](SettingsTest& t) { return t.GainOf(*t.music); }, 0.3},
      {"musicVolume", 1.7, "MusicVolume", 100, [](SettingsTest& t) { return t.GainOf(*t.music); }, 1.0},
      {"effectsVolume", 0.4, "EffectsVolume", 40, [](SettingsTest& t) { return t.GainOf(*t.effect); }, 0.4},
      // The other group is left alone.
      {"effectsVolume", 0.0, "EffectsVolume", 0, [](SettingsTest& t) { return t.GainOf(*t.music); }, 1.0},
      {"fullscreen", true, "Fullscreen", 1, [](SettingsTest& t) { return t.window.applied.back().fullscreen; }, 1},
      {"vsync", false, "Vsync", 0, [](SettingsTest& t) { return t.window.applied.back().vsync; }, 0},
      {"windowWidth", 1600, "WindowWidth", 1600, [](SettingsTest& t) { return t.window.applied.back().width; }, 1600},
      {"renderScale", 0.5, "RenderScale", 50, [](SettingsTest&) { return RenderQuality::Current().renderScale; }, 0.5},
      {"renderScale", 0.1, "RenderScale", 25, [](SettingsTest&) { return RenderQuality::Current().renderScale; }, 0.25},
      {"dynamicResolution", true, "DynamicResolution", 1,
       [](SettingsTest&) { return RenderQuality::Current().dynamicResolution; }, 1},
      {"mouseSensitivity", 2.5, "MouseSensitivity", 250,
       [](SettingsTest&) { return LookSettings::Current().sensitivity; }, 2.5},
      {"invertY", true, "InvertY", 1, [](SettingsTest&) { return LookSettings::Current().invertY; }, 1},
      {"subtitles", false, "Subtitles", 0,
       [](SettingsTest&) {
         // The line is spoken after the setting has changed, so a count of 0 means that it was
         // turned away, not that an older one was removed.
         Subtitles::Say("Target down.", 1.0f);
         return Subtitles::current().size();
       },
       0},
      {"showFps", true, "ShowFps", 1, [](SettingsTest&) { return FrameReadout::enabled(); }, 1},
      {"uiScale", 1.2, "UiScale", 120, [](SettingsTest& t) { return t.canvas->scaleFactor(); }, 1.2},
      // The enemy's dot takes the safe palette's vermillion in place of red.
      {"colourBlindHud", true, "ColourBlindHud", 1, [](SettingsTest& t) { return t.marker->color.r; }, 0.84},
      {"colourBlindHud", true, "ColourBlindHud", 1, [](SettingsTest& t) { return t.marker->color.g; }, 0.37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    // Each case starts from the defaults; otherwise the check that the other group is left alone
    // could read a volume set by an earlier case.
    settings::ResetAll();
    Set(c.field, c.value);
    // -999 is no case's expected value, so a key that was never written fails here.
    EXPECT_EQ(Prefs::GetInt(c.key, -999), c.stored);
    EXPECT_NEAR(c.applied(*this), c.expected, 1e-3);
    // What the model reads is the system's value again.
    Json back = Get(c.field);
    // Only a setting that reads back as a float was stored as a percentage: 30 is compared as 0.3,
    // while a width of 1600 and a switch of 1 are compared undivided.
    EXPECT_NEAR(back.is_boolean() ? back.get<bool>() : back.get<double>(),
                c.stored / (back.is_number_float() ? 100.0 : 1.0), 1e-3);
  }
}

TEST_F(SettingsTest, TheWindowSizeIsOneRequestAndReachesTheWindow) {
  Set("resolution", "1920x1080");
  // Width and height change together; two requests would pass the window through a size nobody
  // chose, such as 1920x720.
  ASSERT_EQ(window.applied.size(), 1u);
  EXPECT_EQ(window.applied.back().width, 1920);
  EXPECT_EQ(window.applied.back().height, 1080);
  EXPECT_EQ(Prefs::GetInt("WindowWidth", 0), 1920);
  EXPECT_EQ(Prefs::GetInt("WindowHeight", 0), 1080);
  EXPECT_EQ(Get("resolution"), "1920x1080");
  EXPECT_EQ(Get("resolutions"), Json::array({"1920x1080", "1280x720"}));
  EXPECT_THROW(Set("resolution", "big"), BindingError);
}

TEST_F(SettingsTest, StoredSettingsAreAppliedAtStartAndTheDisplayAskedOnce) {
  // Written straight to the store, past the model, so nothing is applied until LoadStored runs.
  Prefs::SetInt("MusicVolume", 20);
  Prefs::SetInt("Fullscreen", 1);
  Prefs::SetInt("WindowWidth", 1600);
  Prefs::SetInt("WindowHeight", 900);
  Prefs::SetInt("UiScale", 80);
  settings::LoadStored();
  EXPECT_NEAR(GainOf(*music), 0.2, 1e-3);
  EXPECT_NEAR(canvas->scaleFactor(), 0.8, 1e-3);
  ASSERT_EQ(window.applied.size(), 1u);
  // Three stored display keys still make one request. Vsync has no stored value and joins it with
  // its default, on.
  EXPECT_EQ(window.applied.back(), (DisplayState{true, 1600, 900, true}));
  EXPECT_FALSE(Log::Contains("settings:"));
}

TEST_F(SettingsTest, ABrokenStoredValueFallsBackToTheDefaultWithAWarningNamingTheKey) {
  struct Case {
    const char* key;
    Json stored;  // a text, or a number out of range
    const char* field;
    Json fallback;
  };
  const std::vector<Case> cases = {
      {"MusicVolume", "loud", "musicVolume", 1.0},
      {"UiScale", 500, "uiScale", 1.0},
      {"InvertY", 7, "invertY", false},
      {"Subtitles", "yes", "subtitles", true},
      {"WindowWidth", -3, "windowWidth", 1280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh store and an empty log leave exactly one broken key and its warning for each case.
    Prefs::UseMemory();
    Log::Clear();
    // Two kinds of damage: a text under a key that holds a number, and a number outside the range.
    // A stored 500 for the UI scale falls back to 1.0, unlike a change through the model, which is
    // held at the nearest limit.
    if (c.stored.is_string())
      Prefs::SetString(c.key, c.stored.get<std::string>());
    else
      Prefs::SetInt(c.key, c.stored.get<int>());
    settings::LoadStored();
    EXPECT_EQ(Get(c.field), c.fallback);
    EXPECT_TRUE(Log::Contains(std::string("\"") + c.key + "\" is not valid")) << "no warning names " << c.key;
    EXPECT_EQ(Log::CountContaining("settings:"), 1u) << "only the broken key is reported";
    // Mended in the store, so the next start is quiet.
    EXPECT_TRUE(Prefs::GetInt(c.key, -999) != -999);
  }
}

// A reset returns the render quality to what the renderer chose for this machine (on a CPU
// rasteriser, dynamic resolution on) and stores nothing, so the next start chooses afresh.
TEST_F(SettingsTest, ResetReturnsTheRenderQualityToTheMachinesDefault) {
  for (bool cpuRasteriser : {false, true}) {
    SCOPED_TRACE(cpuRasteriser ? "CPU rasteriser" : "GPU");
    RenderQuality::MachineDefault() = RenderQuality::DefaultFor(cpuRasteriser ? "llvmpipe (LLVM 15)" : "GeForce");
    // Set to the opposite of the machine's default, so the reset has something to undo in both
    // rounds.
    Set("dynamicResolution", !cpuRasteriser);
    Set("renderScale", 60);
    settings::ResetAll();
    EXPECT_EQ(RenderQuality::Current().dynamicResolution, cpuRasteriser);
    EXPECT_FLOAT_EQ(RenderQuality::Current().renderScale, 1.0f);
    // The reset writes the music volume's default but leaves these two keys absent; a stored value
    // would outlive a change of renderer.
    EXPECT_FALSE(Prefs::HasKey("DynamicResolution"));
    EXPECT_FALSE(Prefs::HasKey("RenderScale"));
    EXPECT_TRUE(Prefs::HasKey("MusicVolume"));
  }
}

TEST_F(SettingsTest, AWindowRowStepsOnItsGridAndAToggleFlips) {
  GameObject& ui = engine.CreateObject("UISettings");
  // Kept inactive until the pages are filled, so the window does not come up without its rows.
  ui.SetActive(false);
  auto& window = ui.AddComponent<SettingsWindow>();
  SettingsWindow::Page page;
  page.name = "Audio";
  for (const char* field : {"musicVolume", "invertY"}) {
    SettingsWindow::Row row;
    row.field = field;
    page.rows.push_back(row);
  }
  window.pages.push_back(page);
  window.Open();
  struct Case {
    int from, direction, to;  // percent
  };
  // A stored value off the 10% grid steps onto it first; the ends hold.
  for (Case c : {Case{73, +1, 80}, Case{73, -1, 70}, Case{70, +1, 80}, Case{100, +1, 100}, Case{0, -1, 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " stepped " + std::to_string(c.direction));
    // Change takes the stored unit, here a percentage, where the model's field takes a fraction.
    settings::Change("musicVolume", c.from);
    window.StepRow(0, 0, c.direction);
    EXPECT_EQ(Prefs::GetInt("MusicVolume", -1), c.to);
    EXPECT_NEAR(GainOf(*music), c.to / 100.0, 1e-3);
  }
  // Row 1 is invertY, off by default, so even a step of -1 turns it on. The focus moves to the
  // stepped row with it.
  window.StepRow(0, 1, -1);
  EXPECT_TRUE(LookSettings::Current().invertY) << "a toggle flips whichever way it is stepped";
  EXPECT_EQ(window.focusedRow, 1);
  EXPECT_TRUE(SettingsWindow::TakesEscape()) << "an open window has Escape";
  window.Close();
  EXPECT_FALSE(ui.activeSelf());
}

}  // namespace
}  // namespace mech
