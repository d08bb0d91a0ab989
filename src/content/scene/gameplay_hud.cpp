/*
 * Builds the HUD, the windows over it and the fade, and stores references to the widgets in
 * GameplayModel, through which the game changes them later. Three canvases with orders 0, 10 and
 * 20 stack them in that sequence. Input takes two routes: touch keys name a keyboard key, while
 * the fire, conversion and window buttons look up the GameplayController when pressed and act on
 * it or one of its parts. The windows are created hidden and filled while hidden.
 */
#include "content/scene/gameplay_hud.h"

#include "content/scene/advert_safe_area.h"
#include "content/scene/help_view.h"
#include "content/scene/pause_windows.h"
#include "content/scene/ui_kit.h"
#include "gameplay/fire_control.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_exit.h"
#include "gameplay/level_flow.h"
#include "gameplay/play_cursor.h"
#include "platform/input/touch_button.h"
#include "platform/input/touch_controls.h"
#include "platform/input/touch_joystick.h"
#include "platform/kits/minimap/minimap.h"
#include "player/bound_key_label.h"
#include "settings/hud_palette.h"
#include "ui_motion/tw_multistrings_random_text.h"

namespace mech::content {
namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.82f};
constexpr Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};
constexpr Color kGood{0.2f, 0.85f, 0.35f, 1.0f};
constexpr Color kBad{0.9f, 0.2f, 0.2f, 1.0f};
constexpr Color kButton{0.16f, 0.45f, 0.95f, 0.95f};
constexpr Color kHome{0.35f, 0.38f, 0.46f, 0.95f};

// Looks the controller up at the moment of the click, so handlers hold no pointer that could go
// stale. With no controller present the click does nothing.
void OnGameplay(const std::function<void(GameplayController&)>& f) {
  if (GameplayController* gc = GameplayController::Instance()) f(*gc);
}

// Covers the whole canvas and is switched off at once. Children added afterwards stay hidden until
// the window itself is activated.
GameObject& Window(GameObject& canvas, const std::string& name, Color color = kPanel) {
  GameObject& w = Panel(canvas, name, Anchor::Fill(), {0, 0}, {0, 0}, color);
  w.SetActive(false);
  return w;
}

// The button gets no click handler of its own; the TouchButton component carries the name of the
// key it stands for. The callers here pass a key and leave the button name empty.
Button& TouchKey(GameObject& parent, const std::string& name, const std::string& label, const std::string& key,
                 const std::string& button, Anchor a, Vec2 pos, Vec2 size, Color color) {
  Button& b = MakeButton(parent, name, label, a, pos, size, color);
  b.gameObject().AddComponent<TouchButton>(key, button);
  return b;
}

}  // namespace

void BuildGameplayHud(Engine& engine, GameplayModel& m) {
  // ---- the HUD, faded as one group
  GameObject& hudCanvas = MakeCanvas(engine, "HUD", 0);
  GameObject& hud = Panel(hudCanvas, "GameplayUI", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  m.gameplayUI = Ref<CanvasGroup>(&hud.AddComponent<CanvasGroup>());
  hud.AddComponent<AdvertSafeArea>();  // the top banner stands above the HUD, never over it
  // The HUD starts invisible. The group's alpha covers everything below it, so one value fades the
  // whole HUD in.
  m.gameplayUI->alpha = 0.0f;

  GameObject& healthBack = Panel(hud, "HealthBar", Anchor::At(0, 1), {170, -40}, {300, 22}, {0.1f, 0.1f, 0.1f, 0.8f});
  // The panel stretches with its parent and the negative size trims it, so a bar of 300 by 22
  // leaves a fill of 296 by 18 with a margin of 2 on each side.
  GameObject& healthFill = Panel(healthBack, "Fill", Anchor::Fill(), {0, 0}, {-4, -4}, kGood);
  auto* fill = healthFill.GetComponent<Image>();
  // A filled image shows health by how much of it is drawn, so the rectangle keeps its size as
  // health drops.
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  m.playerHealthFiller = Ref<Image>(fill);
  healthFill.AddComponent<HudColour>(HudRole::PlayerHealth);
  Label(healthBack, "Caption", "HEALTH", 14, Anchor::At(0, 1), {40, 14}, {80, 16}, Colors::White,
        TextAnchor::MiddleLeft);

  GameObject& coins = Panel(hud, "Coins", Anchor::At(1, 1), {-110, -30}, {180, 36}, kPanel);
  Panel(coins, "Icon", Anchor::At(0, 0.5f), {22, 0}, {24, 24}, {1.0f, 0.82f, 0.1f, 1.0f});
  m.CoinCountText =
      Ref<Text>(&Label(coins, "CoinCountText", "100", 22, Anchor::Fill(), {16, 0}, {-40, 0}, Colors::White));
  GameObject& coinAdd = Panel(hud, "CoinAddObject", Anchor::At(1, 1), {-110, -72}, {180, 28}, Colors::Clear);
  Label(coinAdd, "Plus", "+ coins", 20, Anchor::Fill(), {0, 0}, {0, 0}, kAccent);
  coinAdd.SetActive(false);
  m.CoinAddObject = Ref<GameObject>(&coinAdd);

  GameObject& target = Panel(hud, "TargetCountBG", Anchor::At(0.5f, 1), {0, -32}, {180, 40}, kPanel);
  m.TargetCountBG = Ref<Image>(target.GetComponent<Image>());
  // One counter panel serves both kinds of goal, kills and checkpoints. Both backgrounds are
  // handed over so that the right one can be put on it.
  m.killCountSprite = Sprite{"kill_count", -1, {0, 0, 180, 40}};
  m.targetCountSprite = Sprite{"checkpoint_count", -1, {0, 0, 200, 40}};
  m.TargetCountText =
      Ref<Text>(&Label(target, "TargetCountText", "0/0", 24, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White));

  GameObject& mapRoot = Panel(hud, "MiniMap", Anchor::At(0, 1), {110, -160}, {180, 180}, {0.05f, 0.1f, 0.08f, 0.75f});
  // The map's logic lives on an object of its own, outside the canvas, and reaches the panel
  // through uiRoot. Hiding the panel therefore does not switch the Minimap component off.
  GameObject& mapObject = engine.CreateObject("MiniMapSystem");
  auto& minimap = mapObject.AddComponent<Minimap>();
  minimap.uiRoot = Ref<RectTransform>(mapRoot.GetComponent<RectTransform>());
  m.miniMap = Ref<Minimap>(&minimap);

  // On-screen controls: the keyboard answers on a desktop, these answer touches. Hidden until a
  // touch arrives, and again once the keyboard, mouse or a controller is used.
  GameObject& touch = Panel(hud, "TouchControls", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  touch.AddComponent<TouchLayout>("Gameplay", true);
  GameObject& stick = Panel(touch, "Joystick", Anchor::At(0, 0), {130, 130}, {180, 180}, {1, 1, 1, 0.12f});
  auto& joystick = stick.AddComponent<TouchJoystick>();
  GameObject& knob = Panel(stick, "Handle", Anchor::At(0.5f, 0.5f), {0, 0}, {70, 70}, {1, 1, 1, 0.35f});
  joystick.handle = Ref<RectTransform>(knob.GetComponent<RectTransform>());
  // The label is empty because the face of this button is a sprite, which differs between the
  // robot and the bull.
  Button& jump = TouchKey(touch, "JumpButton", "", "Space", "", Anchor::At(1, 0), {-90, 90}, {110, 110}, kAccent);
  jump.gameObject().GetComponent<TouchButton>()->isJumpButton = true;
  m.JumpButton = Ref<GameObject>(&jump.gameObject());
  m.JumpSprite = Ref<Image>(jump.gameObject().GetComponent<Image>());
  m.RobotJump = Sprite{"robot_jump", -1, {0, 0, 110, 110}};
  m.BullJump = Sprite{"bull_jump", -1, {0, 0, 110, 110}};
  // Drawn from the start: a level begun in the car never sets the robot's or the bull's sprite.
  m.JumpSprite->sprite = m.RobotJump;
  // The missile button fires on a click and draws its cool-down as a radial fill; the gun fires
  // while held.
  Button& fire = MakeButton(touch, "FireButton", "FIRE", Anchor::At(1, 0), {-220, 70}, {100, 100}, kBad,
                            [] { OnGameplay([](GameplayController& gc) { gc.Part<FireControl>().Fire(0); }); });
  if (auto* img = fire.gameObject().GetComponent<Image>()) {
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
  }
  Button& gun = MakeButton(touch, "SecondaryButton", "GUN", Anchor::At(1, 0), {-200, 190}, {80, 80}, kButton);
  // A click would come only on release, so the gun listens for press and release separately. Both
  // handlers are needed: without the second, nothing here would tell the gun to stop. Mind the
  // argument types: the missile button passes the number 0, the gun passes true or false, and they
  // are not interchangeable.
  auto& hold = gun.gameObject().AddComponent<PointerEventTrigger>();
  hold.onPointerDown = [](const PointerEventData&) {
    OnGameplay([](GameplayController& gc) { gc.Part<FireControl>().Fire(true); });
  };
  hold.onPointerUp = [](const PointerEventData&) {
    OnGameplay([](GameplayController& gc) { gc.Part<FireControl>().Fire(false); });
  };
  GameObject& roll =
      TouchKey(touch, "RollButton", "ROLL", "Q", "", Anchor::At(1, 0), {-80, 220}, {80, 80}, kButton).gameObject();
  (void)roll;
  // This button and the next are stored in the model so that they can be reached later; the roll,
  // grab and pause keys need no reference to work.
  m.AirRaid = Ref<GameObject>(
      &TouchKey(touch, "AirRaidButton", "AIR RAID", "M", "", Anchor::At(1, 0.5f), {-70, 60}, {110, 50}, kBad)
           .gameObject());
  m.GrabEnemy = Ref<GameObject>(
      &TouchKey(touch, "GrabEnemyButton", "CHAIN", "Z", "", Anchor::At(1, 0.5f), {-70, 0}, {110, 50}, kButton)
           .gameObject());
  TouchKey(touch, "GrabButton", "GRAB", "O", "", Anchor::At(1, 0.5f), {-70, -60}, {110, 50}, kButton);
  TouchKey(touch, "PauseButton", "II", "Escape", "", Anchor::At(1, 1), {-240, -30}, {44, 36}, kPanel);

  // The transformation buttons, with the key (1-4, the d-pad on a controller) in their corner: a
  // row under the minimap, pinned to the top like it, so a top banner moves them together and the
  // joystick's corner stays clear.
  GameObject& convert = Panel(hud, "Conversion", Anchor::At(0, 1), {170, -290}, {300, 56}, Colors::Clear);
  // Makes one button of the conversion row. `op` is the name of the message sent to the
  // controller's object on a click. It is matched as text, so the compiler will not notice if the
  // method is renamed and the string is not.
  auto convertButton = [&](const std::string& name, const std::string& label, const char* key, const char* op, int slot,
                           const char* action) {
    // Copied into a string because the click handler outlives this call and captures it by value.
    std::string operation = op;
    // The slots are 76.67 apart and the buttons 70 wide, which leaves gaps of 6.67. Slot 0 is
    // centred at 35 and slot 3 at about 265, so the last one ends at 300, the width of the row. A
    // fifth button would not fit.
    Button& b = MakeButton(
        convert, name, label, Anchor::At(0, 0.5f), {35.0f + 76.67f * slot, 0}, {70, 56}, kPanel,
        [operation] { OnGameplay([&](GameplayController& gc) { gc.gameObject().SendMessage(operation, {}, true); }); });
    // The key is only the first text of the corner label; the action name tells BoundKeyLabel
    // which binding the label belongs to.
    Label(b.gameObject(), "Key", key, 14, Anchor::At(0, 1), {9, -9}, {16, 16}, kAccent)
        .gameObject()
        .AddComponent<BoundKeyLabel>(action);
    return Ref<Button>(&b);
  };
  m.ConvertToRobotButton = convertButton("ConvertToRobotButton", "BOT", "1", "MakeMeARobot", 0, "Robot");
  m.ConvertToCarButton = convertButton("ConvertToCarButton", "CAR", "2", "MakeMeACar", 1, "Car");
  m.ConvertToFlyButton = convertButton("ConvertToFlyButton", "JET", "3", "MakeMeAJet", 2, "Jet");
  m.ConvertToAnimalButton = convertButton("ConvertToAnimalButton", "BULL", "4", "MakeMeAnAnimal", 3, "Animal");

  // Help, on the HUD for a pointer or a finger; the help key works anyway. The cursor is captured
  // while the level is in play.
  MakeButton(hud, "HelpButton", "?", Anchor::At(1, 1), {-296, -30}, {44, 36}, kPanel, [] { OpenHelp(); });
  // The overlay has to be built along with the HUD, since the help button only opens it.
  BuildHelpOverlay(engine);
  engine.CreateObject("PlayCursor").AddComponent<PlayCursor>();

  // ---- windows over the HUD
  GameObject& windows = MakeCanvas(engine, "Windows", 10);
  GameObject& objective = Window(windows, "UIObjective", {0, 0, 0, 0.55f});
  GameObject& card = Panel(objective, "Card", Anchor::At(0.5f, 0.5f), {0, 0}, {760, 300}, kPanel);
  Label(card, "Title", "MISSION", 34, Anchor::At(0.5f, 1), {0, -40}, {600, 50}, kAccent);
  Text& objectiveText = Label(card, "ObjectiveText", "", 26, Anchor::At(0.5f, 0.5f), {0, 10}, {700, 90}, Colors::White);
  auto& reveal = objectiveText.gameObject().AddComponent<TW_MultiStrings_RandomText>();
  // The objective text is still empty at this point. The reveal must be started once the mission
  // text is known, or it would run over nothing.
  reveal.LaunchOnStart = false;
  reveal.Charstype = RandomCharsType::UpperCase;
  m.ObjectiveText = Ref<Text>(&objectiveText);
  MakeButton(card, "StartButton", "START", Anchor::At(0.5f, 0), {0, 55}, {220, 60}, kGood,
             [] { OnGameplay([](GameplayController& gc) { gc.Part<LevelFlow>().StartGame(); }); });
  m.UIObjective = Ref<GameObject>(&objective);

  // Fully opaque, unlike the other windows, so nothing of the scene shows through while it loads.
  GameObject& loading = Window(windows, "UILoading", {0.02f, 0.03f, 0.06f, 1.0f});
  Label(loading, "Title", "MECHSHIFT", 64, Anchor::At(0.5f, 0.6f), {0, 0}, {800, 90}, kAccent);
  Label(loading, "Loading", "Loading...", 28, Anchor::At(0.5f, 0.4f), {0, 0}, {400, 40}, Colors::White);
  m.UILoading = Ref<GameObject>(&loading);

  // The level-end windows stand left of the middle, like the pause window: the big banner that
  // comes up with them takes the right half of the screen and would hide their buttons.
  constexpr float kEndX = 0.27f;
  // The anchor places things by a fraction of the width: on a canvas 1280 wide, 0.27 puts the
  // middle of this column at about 346. Both level-end windows use it, so they line up.
  GameObject& complete = Window(windows, "UILevelComplete");
  Label(complete, "Title", "LEVEL COMPLETE", 56, Anchor::At(kEndX, 0.65f), {0, 0}, {640, 80}, kGood);
  m.LCT = Ref<Text>(&Label(complete, "LCT", "0", 36, Anchor::At(kEndX, 0.5f), {0, 0}, {400, 50}, Colors::White));
  Label(complete, "CoinsCaption", "COINS", 22, Anchor::At(kEndX, 0.5f), {0, 40}, {400, 30}, kAccent);
  m.LevelCoinsText =
      Ref<Text>(&Label(complete, "LevelCoinsText", "+0", 30, Anchor::At(kEndX, 0.5f), {0, -45}, {400, 40}, kGood));
  MakeButton(complete, "NextButton", "NEXT", Anchor::At(kEndX, 0.3f), {0, 0}, {200, 64}, kGood,
             [] { OnGameplay([](GameplayController& gc) { gc.Part<LevelExit>().Next(); }); });
  // The three buttons share one row around the column's middle. REPLAY spans -260 to -110, NEXT
  // -100 to 100 and HOME 110 to 260, so the gaps are 10. Widening one means moving its neighbours.
  MakeButton(complete, "RestartButton", "REPLAY", Anchor::At(kEndX, 0.3f), {-185, 0}, {150, 64}, kButton,
             [] { OnGameplay([](GameplayController& gc) { gc.Part<LevelExit>().Restart(); }); });
  MakeButton(complete, "HomeButton", "HOME", Anchor::At(kEndX, 0.3f), {185, 0}, {150, 64}, kHome,
             [] { OnGameplay([](GameplayController& gc) { gc.Part<LevelExit>().Home(); }); });
  m.UILevelComplete = Ref<GameObject>(&complete);

  GameObject& fail = Window(windows, "UILevelFail");
  Label(fail, "Title", "LEVEL FAILED", 56, Anchor::At(kEndX, 0.65f), {0, 0}, {640, 80}, kBad);
  m.LFT = Ref<Text>(&Label(fail, "LFT", "0", 36, Anchor::At(kEndX, 0.5f), {0, 0}, {400, 50}, Colors::White));
  Label(fail, "CoinsCaption", "COINS", 22, Anchor::At(kEndX, 0.5f), {0, 40}, {400, 30}, kAccent);
  // With only two buttons, each can be 220 wide: they span -235 to -15 and 15 to 235, leaving a
  // gap of 30.
  MakeButton(fail, "RestartButton", "RETRY", Anchor::At(kEndX, 0.3f), {-125, 0}, {220, 64}, kButton,
             [] { OnGameplay([](GameplayController& gc) { gc.Part<LevelExit>().Restart(); }); });
  MakeButton(fail, "HomeButton", "HOME", Anchor::At(kEndX, 0.3f), {125, 0}, {220, 64}, kHome,
             [] { OnGameplay([](GameplayController& gc) { gc.Part<LevelExit>().Home(); }); });
  m.UILevelFail = Ref<GameObject>(&fail);

  // The clear background leaves the scene in view behind the message. This window and the boss
  // warning hold text only, so neither can be closed from a button of its own.
  GameObject& congrats = Window(windows, "UILevelCongrats", Colors::Clear);
  m.YouWonCongratulateText = Ref<Text>(
      &Label(congrats, "YouWonCongratulateText", "YOU WON", 60, Anchor::At(0.5f, 0.8f), {0, 0}, {900, 90}, kAccent));
  Label(congrats, "Complete", "COMPLETE!", 40, Anchor::At(0.5f, 0.8f), {0, -70}, {900, 60}, Colors::White);
  m.UILevelCongrats = Ref<GameObject>(&congrats);
  GameObject& warning = Window(windows, "UIWarningLevelBoss", Colors::Clear);
  m.WarningTextComponent = Ref<Text>(
      &Label(warning, "WarningText", "WARNING: BOSS INCOMING", 44, Anchor::At(0.5f, 0.75f), {0, 0}, {900, 70}, kBad));
  m.UIWarningLevelBoss = Ref<GameObject>(&warning);
  GameObject& pause = Window(windows, "UIPause");
  // The window is still switched off while its contents are built, so it does not flash up during
  // loading.
  BuildPauseWindow(pause);
  m.UIPause = Ref<GameObject>(&pause);
  GameObject& adLoading = Window(windows, "UIAdLoading");
  BuildAdLoadingPanel(adLoading);
  m.UIAdLoading = Ref<GameObject>(&adLoading);
  // Has no children: the nearly white panel is itself the effect, covering the HUD when it is
  // switched on.
  m.UITransformationFade = Ref<GameObject>(&Window(windows, "UITransformationFade", {1, 1, 1, 0.8f}));

  // The highest order of the three canvases, so the black covers open windows as well as the HUD.
  GameObject& fadeCanvas = MakeCanvas(engine, "Fade", 20);
  GameObject& fade = Panel(fadeCanvas, "FadeImage", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Black);
  auto& fadeGroup = fade.AddComponent<CanvasGroup>();
  fadeGroup.alpha = 0.0f;
  // The image fills the screen even while its alpha is 0. If it took part in raycasts, it would
  // catch the clicks and touches meant for the buttons below.
  fadeGroup.blocksRaycasts = false;
  m.FadeImage = Ref<CanvasGroup>(&fadeGroup);
}

}  // namespace mech::content
