/*
 * Assembles the whole main menu: dusk lighting, the title's turning stage and background flights,
 * the screens on one canvas, and the controllers behind them. MenuParts carries the shared engine,
 * canvas, controller and model from builder to builder, and each builder stores its screen in the
 * model for the controller to use. Objects with controllers are kept switched off while their
 * references are filled, then woken in a fixed order at the end. Screen events tie the parts
 * together: leaving a screen replays the wipe, and robot selection swaps the title stage for its
 * own.
 */
#include "content/scene/main_menu_scene.h"

#include <functional>

#include "ads/advert_identifiers.h"
#include "ads/consent_script.h"
#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/layers.h"
#include "content/models/models.h"
#include "content/scene/menu_style.h"
#include "content/scene/settings_screen.h"
#include "foundation/pref_keys.h"
#include "menu/animation_handler.h"
#include "menu/main_menu_controller.h"
#include "menu/main_menu_cutscene.h"
#include "menu/player_selection_controller.h"
#include "menu/screen_events.h"
#include "menu/screen_wipe.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/legacy_animation.h"
#include "platform/audio/clip_library.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/store/prefs.h"
#include "player/bound_key_label.h"
#include "settings/settings_model.h"
#include "ui_motion/animation_speed_controller.h"
#include "ui_motion/blinking_tweener.h"
#include "ui_motion/fade_tweener.h"
#include "ui_motion/heart_tweener.h"
#include "ui_motion/rect_tweener.h"
#include "ui_motion/rotate.h"
#include "ui_motion/vibrator.h"

namespace mech::content {
namespace {
using namespace menu_style;

// Where the selection turntable stands: far enough from the title stage that neither camera's
// view of one ever crosses the other.
constexpr Vec3 kSelectionStage{60.0f, 0.0f, 0.0f};
constexpr int kDailyBadges = 7;

// The settings object is shared and changed in place, so anything not set here keeps the value it
// had. Linear fog from 40 to 190 leaves something 70 away about 20% fogged, since 30 / 150 = 0.2.
void DuskLighting(Engine& engine) {
  RenderSettings& s = RenderSettings::Current();
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = 40.0f;
  s.fogEndDistance = 190.0f;
  s.fogColor = Vec3(0.42f, 0.36f, 0.48f);
  s.skyTopColor = Vec3(0.09f, 0.12f, 0.3f);
  s.skyHorizonColor = Vec3(0.95f, 0.55f, 0.35f);
  s.skyGroundColor = Vec3(0.16f, 0.14f, 0.2f);
  s.ambientLight = Vec3(0.5f, 0.48f, 0.58f);
  s.blobShadows = true;
  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({32.0f, 40.0f, 0.0f});
  auto& light = sun.AddComponent<Light>(LightType::Directional);
  light.color = Vec3(1.0f, 0.86f, 0.72f);
  light.intensity = 1.05f;
}

// The title's backdrop: the four forms on a slowly turning stage at dusk, with a skyline around.
GameObject& BuildTitleStage(Engine& engine) {
  using namespace art;
  GameObject& cam = engine.CreateObject("MenuCamera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;
  // The title camera draws everything but the menu-stage layer, which belongs to the selection
  // camera; the two masks are exact opposites.
  camera.cullingMask = ~(1 << layers::kMenuStage);
  cam.transform().SetPosition({0.0f, 2.6f, -9.0f});
  cam.transform().LookAt(Vec3(0.0f, 1.5f, 0.0f));

  GameObject& ground = engine.CreateObject("Ground");
  Part(ground, "Asphalt", MakePlane(400.0f, 400.0f), Material::Make("MenuGround", {0.13f, 0.13f, 0.17f, 1.0f}),
       {0.0f, -0.3f, 0.0f});
  // A skyline in a ring, its windows glowing.
  GameObject& skyline = engine.CreateObject("Skyline");
  auto tower = Material::Make("MenuTower", {0.16f, 0.17f, 0.24f, 1.0f});
  auto windows = Material::Make("MenuWindows", {1.0f, 0.78f, 0.45f, 1.0f});
  windows->emission = Vec3(0.9f, 0.62f, 0.3f);
  // Towers stand every 12 degrees from 20 to 320, which leaves a gap around straight ahead, the +Z
  // direction the camera faces. The remainders scatter distance and height without a random
  // source, so the skyline is the same on each run: tower 1 stands 84 away and is 38 high.
  for (int i = 0; i < 26; i++) {
    float angle = glm::radians(20.0f + i * 12.0f);
    float radius = 70.0f + static_cast<float>((i * 37) % 23);
    float height = 14.0f + static_cast<float>((i * 53) % 29);
    // Half the height lifts the box onto its base, and the 0.3 sinks that base to the level of the
    // ground plane.
    Vec3 at{std::sin(angle) * radius, height * 0.5f - 0.3f, std::cos(angle) * radius};
    float yaw = glm::degrees(angle);
    Part(skyline, "Tower", MakeBox({10.0f, height, 10.0f}), tower, at, Vec3(0.0f, yaw, 0.0f));
    // Bands come every 4 units from 3 above the base and stop short of the top 2 units; a tower of
    // 14 gets them at 3, 7 and 11. Each band is 0.1 wider than the tower, so it stands out by 0.05
    // on each side instead of being hidden inside the walls. Positions are relative to the tower's
    // centre, hence the half height taken off.
    for (float y = 3.0f; y < height - 2.0f; y += 4.0f)
      Part(skyline, "Windows", MakeBox({10.1f, 0.5f, 10.1f}), windows, at + Vec3(0.0f, y - height * 0.5f, 0.0f),
           Vec3(0.0f, yaw, 0.0f));
  }

  GameObject& stage = engine.CreateObject("TitleStage");
  Part(stage, "Floor", MakeCylinder(4.2f, 0.3f, 64), palette::Concrete(), {0.0f, -0.15f, 0.0f});
  auto ring = Material::Make("StageRing", {1.0f, 0.62f, 0.1f, 1.0f});
  ring->emission = Vec3(1.0f, 0.55f, 0.1f);
  Part(stage, "Ring", MakeTorus(4.2f, 0.06f, 64, 8), ring, {0.0f, 0.02f, 0.0f});
  // The spin sits on a child of the stage, so the forms turn while the floor and ring keep still.
  GameObject& turning = engine.CreateObject("Turning", &stage.transform());
  auto& spin = turning.AddComponent<Rotate>();
  spin.rot = Vec3(0.0f, 1.0f, 0.0f);
  spin.speed = 14.0f;
  // Positions and yaw are local to the turning object, which is what makes the forms ride round
  // with it.
  auto place = [&engine, &turning](const char* name, Vec3 at, float yaw, float scale) -> GameObject& {
    GameObject& go = engine.CreateObject(name, &turning.transform());
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    go.transform().SetLocalScale(Vec3(scale));
    return go;
  };
  // Reads the skin saved for a form. A stored index that is negative or past the end, such as 9 in
  // a list of seven, falls back to skin 0, because at() would throw on it. The form's list must
  // hold at least one skin.
  auto confirmed = [](int form) {
    int skin = Prefs::GetInt(keys::SelectedPlayerIndex(form), 0);
    const auto& skins = models::FormSkins(form);
    return skins.at(static_cast<size_t>(skin >= 0 && skin < static_cast<int>(skins.size()) ? skin : 0));
  };
  // The number passed is the form's own index, not its place in this list: the animal is 3 and the
  // jet is 2.
  models::BuildRobotModel(place("Robot", {-1.6f, 0.0f, 0.0f}, 200.0f, 1.0f), confirmed(0));
  models::BuildCarModel(place("Car", {1.7f, 0.0f, 0.9f}, 150.0f, 0.9f), confirmed(1));
  models::BuildAnimalModel(place("Animal", {0.6f, 0.0f, -2.2f}, 250.0f, 0.8f), confirmed(3));
  models::BuildJetModel(place("Jet", {0.0f, 3.6f, 2.6f}, 180.0f, 0.35f), confirmed(2));
  return stage;
}

// The sky behind the title never stands still: a jet streaks past, a helicopter drifts along the
// skyline, a jet pair climbs away, one after the other, round and round.
void BuildBackgroundCycle(Engine& engine) {
  GameObject& root = engine.CreateObject("MenuBackground");
  // Kept off until the shots have been added, so that the cycle does not wake with an empty list.
  // The last line of the function switches it on.
  root.SetActive(false);
  auto& cycle = root.AddComponent<MainMenuCutscene>();
  struct Shot {
    const char* name;
    int kind;  // 0 jet, 1 helicopter
    Vec3 from, to;
    float seconds, yaw, bank, scale;
  };
  const Shot shots[] = {{"JetPass", 0, {-90, 13, 55}, {90, 17, 55}, 5.0f, 90.0f, -18.0f, 1.0f},
                        {"HelicopterPatrol", 1, {40, 8, 40}, {-40, 10, 44}, 9.0f, -90.0f, 6.0f, 1.0f},
                        {"JetClimb", 0, {70, 8, 70}, {-80, 24, 90}, 6.0f, -70.0f, 22.0f, 1.0f}};
  for (const Shot& shot : shots) {
    GameObject& go = engine.CreateObject(shot.name, &root.transform());
    // Each shot starts hidden. The object is handed over in its transition entry, so that the
    // cycle can show the flights one at a time.
    go.SetActive(false);
    GameObject& model = engine.CreateObject("Model", &go.transform());
    // Yaw, bank and scale go on the child, because the clip moves the parent. The model thus keeps
    // its attitude along the whole path.
    model.transform().SetLocalEulerAngles({0.0f, shot.yaw, shot.bank});
    model.transform().SetLocalScale(Vec3(shot.scale));
    if (shot.kind == 0) {
      models::BuildJetModel(model, models::FormSkins(2).at(4));
    } else {
      models::BuildHelicopterModel(model);
    }
    // The empty path means the object that holds the player. Linear keys keep the speed steady:
    // JetPass covers about 180 units in 5 seconds, or 36 a second.
    auto clip = AnimationClip::Create(std::string(shot.name) + "Path", shot.seconds);
    clip->Position("", {{0.0f, shot.from}, {shot.seconds, shot.to}}, Interpolation::Linear);
    auto& player = go.AddComponent<Animation>();
    player.playAutomatically = false;
    player.AddClip(clip);
    // The speed controller, the player and the transition entry share one clip object, so all
    // three agree on its length.
    go.AddComponent<AnimationSpeedController>().animationClip = clip;
    auto& entry = go.AddComponent<AnimationTransition>();
    entry.animationClip = clip;
    entry.animatingObject = Ref<GameObject>(&go);
    cycle.animationTransition.emplace_back(&entry);
  }
  root.SetActive(true);
}

// The camera starts off. When on, it has a higher depth than the title camera and clears depth
// alone, so the picture already drawn stays behind the robot. Its mask shows just the menu-stage
// layer, so models on the turntable must be on that layer to appear.
Camera& BuildSelectionCamera(Engine& engine, MainMenuModel& model) {
  GameObject& go = engine.CreateObject("CharacterSelectionCamera");
  go.SetActive(false);
  auto& camera = go.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.depth = 1.0f;
  camera.clearFlags = CameraClearFlags::Depth;
  camera.cullingMask = 1 << layers::kMenuStage;
  go.transform().SetPosition(kSelectionStage + Vec3(0.0f, 2.3f, -7.0f));
  go.transform().LookAt(kSelectionStage + Vec3(0.0f, 1.15f, 0.0f));
  model.CharacterSelectionCamera = Ref<Camera>(&camera);
  return camera;
}

// Fills the model with the title screen, the coin text and the daily badges, and wires the buttons
// straight to the controller. The entry motions are staggered by their delays: title at 0.05,
// coins and settings at 0.2, links at 0.3.
void BuildTitleScreen(MenuParts& p) {
  GameObject& s = Screen(p.canvas, "UIMainMenu");
  p.model.UIMainMenu = Ref<GameObject>(&s);
  GameObject& title = Panel(s, "TitleBlock", Anchor::At(0.5f, 0.83f), {0, 0}, {1000, 170}, Colors::Clear);
  Label(title, "Title", "MECHSHIFT", 112, Anchor::At(0.5f, 0.62f), {0, 0}, {1000, 130}, kAccent);
  Label(title, "Subtitle", "ROBOT  .  CAR  .  JET  .  BEAST", 26, Anchor::At(0.5f, 0.05f), {0, 0}, {800, 36},
        Colors::White);
  EnterFrom(title, {0, 80}, 0.05f, 0.6f);

  // The callback binds the controller itself, not p: the parts bundle is a local of the scene
  // builder and is gone by the time a button can be pressed.
  Button& play = MakeButton(s, "PlayButton", "PLAY", Anchor::At(0.5f, 0.2f), {0, 0}, {320, 92}, kGood,
                            [&c = p.controller] { c.Play(); });
  // The label is looked up by name, and the larger font is skipped if no such child exists.
  if (Transform* label = play.transform().Find("Label")) label->gameObject().GetComponent<Text>()->fontSize = 40;
  play.gameObject().AddComponent<HeartTweener>().startScale = 1.0f;

  Text& coins = CoinPill(s, "CoinBar", Anchor::At(1, 1), {-120, -45});
  coins.gameObject().SetName("coinText");
  p.model.coinText = Ref<Text>(&coins);
  // The motion goes on the text's parent, so that the whole pill slides in and not just the
  // number.
  EnterFrom(coins.transform().parent()->gameObject(), {0, 60}, 0.2f);

  // The countdown badges of the daily bonus calendar, one per bonus, at one spot.
  GameObject& bonus = Panel(s, "DailyBonusBadges", Anchor::At(1, 1), {-120, -110}, {150, 44}, Colors::Clear);
  // The badges fill the same rectangle and so lie on top of one another. Image and text are pushed
  // together, which keeps index i of both lists on the same day; the texts start as DAY 1 to DAY
  // 7.
  for (int i = 0; i < kDailyBadges; i++) {
    GameObject& badge = Panel(bonus, "DailyRewardTimerImage" + std::to_string(i), Anchor::Fill(), {0, 0}, {0, 0},
                              WithAlpha(kAccent, 0.95f));
    Text& t = Label(badge, "DailyRewardTimerText" + std::to_string(i), "DAY " + std::to_string(i + 1), 20,
                    Anchor::Fill(), {0, 0}, {0, 0}, Colors::Black);
    badge.AddComponent<Vibrator>();
    p.model.DailyRewardTimerImage.push_back(Ref<Image>(badge.GetComponent<Image>()));
    p.model.DailyRewardTimerText.push_back(Ref<Text>(&t));
  }

  GameObject& links = Panel(s, "Links", Anchor::At(1, 0), {-250, 42}, {460, 44}, Colors::Clear);
  MakeButton(links, "PrivacyPolicyButton", "PRIVACY", Anchor::At(0, 0.5f), {70, 0}, {136, 40}, kBackButton,
             [&c = p.controller] { c.PrivacyPolicy(); });
  MakeButton(links, "MoreGamesButton", "MORE GAMES", Anchor::At(0.5f, 0.5f), {0, 0}, {150, 40}, kBackButton,
             [&c = p.controller] { c.MoreGames(); });
  MakeButton(links, "RateUsButton", "RATE US", Anchor::At(1, 0.5f), {-70, 0}, {136, 40}, kBackButton,
             [&c = p.controller] { c.RateUS(); });
  EnterFrom(links, {0, -80}, 0.3f);
  // The settings window is built with the scene; the button only opens it.
  Button& settings = MakeButton(s, "SettingsButton", "SETTINGS", Anchor::At(0, 1), {120, -45}, {200, 50}, kBackButton,
                                [&c = p.controller] {
                                  // The click is played here because the window is opened
                                  // directly, without a controller call. The search happens at
                                  // press time, since the settings window is built only after this
                                  // screen.
                                  c.PlayClick();
                                  for (SettingsModel* m : Engine::Get().FindObjectsOfType<SettingsModel>()) m->Open();
                                });
  EnterFrom(settings.gameObject(), {0, 60}, 0.2f);
  // The keys as bound now: a rebind in the settings window shows here as the window closes.
  constexpr const char* kControlsHint =
      "{Move} move    {Run} run    {Jump} jump / slam    {Help} help\n"
      "{Missile} missile    {Gun} gun    {Roll} roll    {AirRaid} air raid";
  // The hint is expanded once for its first display, while the component is given the raw text
  // with its braces, so that it can expand it again after a rebind.
  HintCard(s, "Controls", BoundControlsText::Expand(kControlsHint), 16, Anchor::At(0, 0), {334, 40}, {640, 52},
           TextAnchor::MiddleLeft)
      .gameObject()
      .AddComponent<BoundControlsText>(kControlsHint);
}

// Puts a nearly opaque panel over the canvas and stores it in the model. The moving parts run on
// tweeners, so no code here has to advance them.
void BuildLoadingScreen(MenuParts& p) {
  GameObject& s = Panel(p.canvas, "UILoadingScreen", Anchor::Fill(), {0, 0}, {0, 0}, {0.03f, 0.04f, 0.08f, 0.97f});
  s.SetActive(false);  // shown once built, so that its motions start with their settings
  p.model.UILoadingScreen = Ref<GameObject>(&s);
  auto& fadeIn = s.AddComponent<FadeTweener>();
  fadeIn.startFadeValue = 0.0f;
  fadeIn.duration = 0.25f;
  GameObject& content = Panel(s, "Content", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  // The first part of the content is what the scene load takes away just before it starts.
  Label(content, "Hint", "Tip: tap a form button at any time to change into that machine.", 20, Anchor::At(0.5f, 0.18f),
        {0, 0}, {900, 30}, kMuted);
  Label(content, "Logo", "MECHSHIFT", 80, Anchor::At(0.5f, 0.6f), {0, 0}, {900, 100}, kAccent);
  GameObject& bar = Panel(content, "LoadingBar", Anchor::At(0.5f, 0.4f), {0, 0}, {520, 14}, {1, 1, 1, 0.1f});
  // Anchored to the left edge with its pivot there too, the fill grows to the right as its X scale
  // rises: 520 units wide at 0.02 is about 10, and at 1 the full bar. The anchors stretch it
  // vertically, hence the size of 0 in Y.
  GameObject& fill = Panel(bar, "Fill", Anchor{{0, 0}, {0, 1}}, {0, 0}, {520, 0}, kAccent);
  fill.GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
  auto& grow = fill.AddComponent<RectTweener>();
  grow.tweenType = RectTweener::TweenType::Scale;
  grow.startVector = {0.02f, 1.0f, 1.0f};
  grow.endVector = {1.0f, 1.0f, 1.0f};
  // Tied to the controller's own loading time, so the bar is full when that time is up. The easing
  // makes it quick at first and slow near the end; it does not measure real progress.
  grow.duration = MainMenuController::kLoadingSeconds;
  grow.ease = Ease::OutCubic;
  Text& word = Label(content, "LoadingText", "LOADING", 22, Anchor::At(0.5f, 0.4f), {0, 36}, {300, 30}, Colors::White);
  auto& blink = word.gameObject().AddComponent<BlinkingTweener>();
  blink.isLoop = true;
  blink.onDuration = 0.6f;
  blink.offDuration = 0.25f;
  GameObject& spinner = Panel(content, "Spinner", Anchor::At(0.5f, 0.4f), {300, 0}, {22, 22}, kCyan);
  auto& turn = spinner.AddComponent<Rotate>();
  turn.rot = Vec3(0.0f, 0.0f, -1.0f);
  turn.speed = 240.0f;
}

// The caller passes a separate object for the consent logic, so the component does not go to sleep
// with the dialog it shows and hides. Each button calls the component directly, including the two
// links that open texts.
void BuildConsentDialog(MenuParts& p, GameObject& control) {
  GameObject& s = Panel(p.canvas, "UIConsent", Anchor::Fill(), {0, 0}, {0, 0}, {0.0f, 0.0f, 0.0f, 0.55f});
  s.SetActive(false);
  p.model.UIConsent = Ref<GameObject>(&s);
  GameObject& card = Panel(s, "Card", Anchor::At(0.5f, 0.5f), {0, 0}, {660, 400}, kInk);
  Stripe(card, kAccent, 4.0f);
  PopIn(card, 0.0f, 0.3f);
  Label(card, "Heading", "BEFORE YOU PLAY", 34, Anchor::At(0.5f, 1), {0, -50}, {600, 44}, kAccent);
  Label(card, "Body",
        "Mechshift is free and shows adverts between levels. May we show adverts chosen for you? "
        "Say no and you still get every level and skin; the adverts are simply not personalised.",
        20, Anchor::At(0.5f, 0.58f), {0, 0}, {580, 130}, Colors::White);
  auto& consent = control.AddComponent<ConsentScript>();
  consent.consentDailouge = Ref<GameObject>(&s);
  MakeButton(card, "YesButton", "YES, PERSONALISE", Anchor::At(0.5f, 0), {-150, 100}, {270, 62}, kGood,
             [&consent] { consent.Yes(); });
  MakeButton(card, "NoButton", "NO THANKS", Anchor::At(0.5f, 0), {150, 100}, {270, 62}, kBackButton,
             [&consent] { consent.No(); });
  MakeButton(card, "PrivacyPolicyLink", "Privacy policy", Anchor::At(0.5f, 0), {-110, 36}, {190, 34}, Colors::Clear,
             [&consent] { consent.openPrivacyPolicy(); });
  MakeButton(card, "TermsLink", "Terms of use", Anchor::At(0.5f, 0), {110, 36}, {190, 34}, Colors::Clear,
             [&consent] { consent.openTermPolicy(); });
}

// Prepares the band that sweeps across when a screen is left. The root stays on to hold
// ScreenWipe, while the band starts off and parked at -1400, left of the sweep's start. The sweep
// covers 2200 units in 0.42 seconds, slow at both ends.
ScreenWipe& BuildWipe(Engine& engine, GameObject& canvas) {
  GameObject& root = Panel(canvas, "ScreenWipe", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  auto& wipe = root.AddComponent<ScreenWipe>();
  GameObject& band = Panel(root, "Band", Anchor::At(0.5f, 0.5f), {-1400, 0}, {0, 0}, Colors::Clear);
  band.SetActive(false);
  auto& sweep = band.AddComponent<RectTweener>();
  sweep.tweenType = RectTweener::TweenType::Position;
  sweep.startVector = {-1100.0f, 0.0f, 0.0f};
  sweep.endVector = {1100.0f, 0.0f, 0.0f};
  sweep.duration = 0.42f;
  sweep.ease = Ease::InOutCubic;
  sweep.isSound = true;
  for (int i = 0; i < 3; i++) {
    // Each bar is set 90 further back than the one before, so the wide orange one leads and the
    // two cyan ones trail it. Opacity falls from 0.85 to 0.55 and 0.25.
    GameObject& bar = Panel(band, "Bar" + std::to_string(i), Anchor::At(0.5f, 0.5f), {i * -90.0f, 0},
                            {i == 0 ? 70.0f : 40.0f, 1500}, WithAlpha(i == 0 ? kAccent : kCyan, 0.85f - i * 0.3f));
    bar.transform().SetLocalEulerAngles({0.0f, 0.0f, -14.0f});
    // Bars take no pointer hits, so the sweep does not swallow a click meant for a button
    // underneath.
    bar.GetComponent<Image>()->raycastTarget = false;
  }
  wipe.band = Ref<GameObject>(&band);
  (void)engine;
  return wipe;
}

}  // namespace

// The order matters: the model and controller come before the screens that fill them, the screens
// before the events and corner styling that walk over them, and the wake-up comes last.
void BuildMainMenuScene(Engine& engine, const LevelSet& levels) {
  // The advert manager lives on a main-menu object and stays for the rest of the run.
  CreateAdMediationManager(engine);
  DuskLighting(engine);
  GameObject& titleStage = BuildTitleStage(engine);
  BuildBackgroundCycle(engine);

  GameObject& control = engine.CreateObject("MainMenuController");
  // Held off so that the controller does not start while its model, sounds and screens are still
  // being filled in.
  control.SetActive(false);
  auto& model = control.AddComponent<MainMenuModel>();
  auto& controller = control.AddComponent<MainMenuController>();
  controller.mainMenuModel = Ref<MainMenuModel>(&model);
  auto& click = control.AddComponent<AudioSource>(ClipLibrary::Get("click"));
  click.playOnAwake = false;
  model.ButtonClick = Ref<AudioSource>(&click);
  model.WhooshFX = ClipLibrary::Get("whoosh");
  GameObject& handlerObject = engine.CreateObject("AnimationHandler", &control.transform());
  // The cards get an audio source of their own, apart from the button click, so that they can play
  // the same clip at a lower volume of 0.6.
  auto& cardSound = handlerObject.AddComponent<AudioSource>(ClipLibrary::Get("click"));
  cardSound.playOnAwake = false;
  cardSound.volume = 0.6f;
  auto& animation = handlerObject.AddComponent<AnimationHandler>();
  animation.modCardsSound = Ref<AudioSource>(&cardSound);

  Camera& selectionCamera = BuildSelectionCamera(engine, model);
  (void)selectionCamera;
  GameObject& stage = engine.CreateObject("SelectionStage");
  // Hidden at first: the stage belongs to robot selection and is switched by that screen's events
  // below.
  stage.SetActive(false);
  stage.transform().SetPosition(kSelectionStage);

  GameObject& canvas = MakeCanvas(engine, "MainMenu", 0);
  model.mainCanvas = Ref<Canvas>(canvas.GetComponent<Canvas>());
  MenuParts parts{engine, canvas, controller, model, levels, animation};

  BuildTitleScreen(parts);
  GameObject& selectionObject = engine.CreateObject("PlayerSelectionController");
  // Off for the same reason as the menu controller. Its stage and screen are passed to
  // BuildSelectionScreen before it wakes.
  selectionObject.SetActive(false);
  auto& selection = selectionObject.AddComponent<PlayerSelectionModel>();
  auto& selector = selectionObject.AddComponent<PlayerSelectionController>();
  selector.playerSelection = Ref<PlayerSelectionModel>(&selection);
  controller.playerSelectionControl = Ref<PlayerSelectionController>(&selector);
  BuildSelectionScreen(parts, selection, stage);
  BuildModeScreen(parts);
  BuildLevelScreens(parts);

  // The daily bonus calendar's panel and the other rewards; the menu only asks whether the panel
  // is showing.
  BuildRewards(parts);
  BuildLoadingScreen(parts);
  GameObject& consentObject = engine.CreateObject("Consent");
  // The dialog builder adds its component to this object while it is off, so the component has its
  // dialog reference before it first runs.
  consentObject.SetActive(false);
  BuildConsentDialog(parts, consentObject);
  ScreenWipe& wipe = BuildWipe(engine, canvas);
  BuildSettingsWindow(engine);

  // Every screen leaves under the sweeping band; the robot stage shows with robot selection only,
  // and the title's own stage steps aside for it.
  for (GameObject* screen : {model.UIMainMenu.get(), model.UIPlayerSelection.get(), model.UIModeSelection.get(),
                             model.UILevelSelection.get(), model.UILevelSelectionUntoldMode.get(),
                             model.UILoadingScreen.get(), model.UIConsent.get()}) {
    // A model entry may be empty, in which case that screen simply gets no wipe.
    if (!screen) continue;
    // An existing component is reused, so listeners a screen builder has already added are kept.
    auto* events = screen->GetComponent<ScreenEvents>();
    if (!events) events = &screen->AddComponent<ScreenEvents>();
    // The listener holds a checked Ref, so a screen hidden after the wipe is gone does nothing.
    events->onHidden.AddListener([w = Ref<ScreenWipe>(&wipe)] {
      if (w) w->Replay();
    });
  }
  // The loop above has made sure that the selection screen has this component. The screen itself
  // must exist here, because the pointer is used without a check.
  auto& selectionEvents = *model.UIPlayerSelection->GetComponent<ScreenEvents>();
  // The two stages are switched as a pair, and the hidden listener is the exact reverse, so the
  // title stage returns when the player leaves selection.
  selectionEvents.onShown.AddListener([st = Ref<GameObject>(&stage), ts = Ref<GameObject>(&titleStage)] {
    if (st) st->SetActive(true);
    if (ts) ts->SetActive(false);
  });
  selectionEvents.onHidden.AddListener([st = Ref<GameObject>(&stage), ts = Ref<GameObject>(&titleStage)] {
    if (st) st->SetActive(false);
    if (ts) ts->SetActive(true);
  });

  // Buttons with soft corners, coins round.
  std::function<void(Transform&)> soften = [&soften](Transform& t) {
    // Walks the tree from parent to child. It calls itself through the std::function, which a
    // plain lambda could not do by name. Images that already have a sprite are left alone, as are
    // buttons with "Card" in their name, so renaming a button can change its corners.
    GameObject& go = t.gameObject();
    if (auto* img = go.GetComponent<Image>(); img && img->sprite.empty()) {
      if (go.GetComponent<Button>() && go.name().find("Card") == std::string::npos)
        img->sprite.name = "Round";
      else if (go.name() == "CoinIcon")
        img->sprite.name = "Circle";
    }
    for (int i = 0; i < t.childCount(); i++) soften(*t.GetChild(i));
  };
  // Runs once, after the screens have been built; anything added to the canvas later has to set
  // its own sprite.
  soften(canvas.transform());

  // Everything is in place: wake the controllers, the selection first so that the menu finds its
  // forms settled.
  model.UILoadingScreen->SetActive(true);
  selectionObject.SetActive(true);
  consentObject.SetActive(true);
  // Woken last, when the screens, the selector, the sounds and the consent object it may meet are
  // all in place.
  control.SetActive(true);
}

}  // namespace mech::content
