// The robot selection screen and its turntable.
#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/layers.h"
#include "content/models/models.h"
#include "content/models/part_spinner.h"
#include "content/scene/main_menu_scene.h"
#include "content/scene/menu_style.h"
#include "menu/main_menu_controller.h"
#include "menu/player_selection_controller.h"
#include "menu/screen_events.h"
#include "menu/selection_labels.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/clip_library.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "ui_motion/blinking_tweener.h"

namespace mech::content {
namespace {
using namespace menu_style;

// The order robot, car, jet, beast is shared by the tables below, the slots in selection.players,
// the pointer arrays in BuildSelectionScreen and the index given to playerChange. A change of
// order has to be made in all of them.
constexpr int kForms = 4;
const char* const kFormNames[kForms] = {"ROBOT", "CAR", "JET", "BEAST"};
const char* const kFormButtons[kForms] = {"RobotBtn", "CarBtn", "JetBtn", "DogBtn"};
const char* const kPointers[kForms] = {"RobotPointer", "CarPointer", "JetPointer", "DogPointer"};
// One row per form in that same order, with seven names each to match the seven prices.
const std::vector<std::vector<std::string>> kSkinNames = {
    {"Crimson Steel", "Arctic Blue", "Jungle Ops", "Violet Storm", "Blaze", "Navy Ace", "Black Gold"},
    {"Red Rocket", "Taxi Rush", "Blue Streak", "Venom", "Sunset", "Neon Night", "White Lightning"},
    {"Grey Ghost", "Sky Navy", "Desert Olive", "Display Red", "Stealth", "Hornet", "Lagoon"},
    {"Bronze Bull", "Iron Horn", "Red Fury", "Ice Breaker", "Jungle King", "Ivory", "Royal Violet"},
};
// Prices rise with each skin; skin 0 is every form's own and free. The house adverts quote the
// same prices.
const std::vector<int> kPrices = {0, 500, 750, 1000, 1250, 1500, 1750};

// Stats climb skin by skin from the form's own starting line.
Features MakeFeatures(float health, float power, float range, float damage) {
  // Fills parallel lists in which position j is skin j, one entry per price.
  Features f;
  for (size_t j = 0; j < kPrices.size(); j++) {
    // Each skin adds 0.07, capped at a full bar of 1.0. Robot health runs from 0.55 to 0.97 at
    // skin 6, while beast health would reach 1.02 and is held at 1.0.
    float step = 0.07f * static_cast<float>(j);
    f.health.push_back(std::min(1.0f, health + step));
    f.power.push_back(std::min(1.0f, power + step));
    // Range climbs at 0.8 of the pace of the others: the beast goes from 0.2 to about 0.54.
    f.range.push_back(std::min(1.0f, range + step * 0.8f));
    f.damage.push_back(std::min(1.0f, damage + step));
    f.price.push_back(kPrices[j]);
  }
  return f;
}

// Sets the object and then walks down through its children. It reaches just what exists at the
// time of the call, so it must run after the whole tree is built.
void SetLayerDeep(GameObject& go, int layer) {
  go.SetLayer(layer);
  Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); i++) SetLayerDeep(t.GetChild(i)->gameObject(), layer);
}

// The robot on the turntable strikes a pose at each new skin: the skin trigger "C" + n (n from 1)
// starts one of two poses, and it settles back into its idle.
const AnimatorControllerPtr& ShowroomRobotController() {
  // Built on the first call and shared by later ones, since the function-local static is
  // initialised once.
  static AnimatorControllerPtr c = [] {
    auto ctrl = AnimatorController::Create("ShowroomRobot");
    ctrl->AddState("Idle", clip_library::Idle());
    ctrl->AddState("Flex", clip_library::Throw());
    ctrl->AddState("Aim", clip_library::Shoot({}, 0.5f));
    // Odd numbers flex and even ones aim: C1 Flex, C2 Aim, C3 Flex. Neighbouring skins therefore
    // get different poses.
    for (int n = 1; n <= models::kSkinsPerForm; n++) {
      std::string trigger = "C" + std::to_string(n);
      ctrl->AddTrigger(trigger);
      // Starting from any state lets a new skin interrupt a pose still playing. ToSelf lets the
      // same pose begin again, as when C3 arrives during the Flex started by C1.
      ctrl->AddAnyStateTransition(n % 2 == 1 ? "Flex" : "Aim").If(trigger).ToSelf().Duration(0.1f);
    }
    // An exit time of 1.0 lets the pose play to its end before the blend back to idle.
    ctrl->AddTransition("Flex", "Idle").ExitTime(1.0f).Duration(0.2f);
    ctrl->AddTransition("Aim", "Idle").ExitTime(1.0f).Duration(0.2f);
    return ctrl;
  }();
  return c;
}

// One form on the turntable: a slot (shown and hidden by the selection) holding the model that
// takes the skins, and a glow of sparks per skin in that skin's colour.
GameObject& BuildFormSlot(Engine& engine, Transform& turntable, int form) {
  GameObject& slot = engine.CreateObject(std::string("Form") + kFormNames[form], &turntable);
  // Slots start hidden, so nothing stands on the turntable until the selection shows a form.
  slot.SetActive(false);
  struct Fit {
    Vec3 at;
    float scale;
  };
  // Position and scale for each form. The jet is built much larger than the others need to be
  // here, so it is cut to 0.4 and lifted by one unit.
  const Fit fits[kForms] = {{{0, 0.0f, 0}, 1.0f}, {{0, 0.0f, 0}, 0.92f}, {{0, 1.0f, 0}, 0.4f}, {{0, 0.0f, 0}, 1.0f}};
  slot.transform().SetLocalPosition(fits[form].at);
  slot.transform().SetLocalScale(Vec3(fits[form].scale));
  GameObject& model = engine.CreateObject("Model", &slot.transform());
  // The list must not be empty: the model is first built with its front entry.
  const auto& skins = models::FormSkins(form);
  switch (form) {
    case 0:
      models::BuildRobotModel(model, skins.front());
      break;
    case 1:
      models::BuildCarModel(model, skins.front());
      break;
    case 2:
      models::BuildJetModel(model, skins.front());
      break;
    default:
      models::BuildAnimalModel(model, skins.front());
      break;
  }
  // Only the robot gets an animator, so the skin triggers exist for form 0 alone.
  if (form == 0) model.AddComponent<Animator>(ShowroomRobotController());
  auto& texture = model.AddComponent<PlayerTextureSelection>();
  // The material and particles lists are both filled in skin order, so one skin index picks the
  // matching entry from each.
  texture.Meshes.push_back(Ref<GameObject>(&model));
  for (const auto& skin : skins) texture.material.push_back(models::SkinMaterials(skin));
  for (size_t j = 0; j < skins.size(); j++) {
    GameObject& glow = engine.CreateObject("SkinGlow" + std::to_string(j), &slot.transform());
    glow.SetActive(false);
    glow.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& ps = glow.AddComponent<ParticleSystem>();
    ps.startColor = skins[j].emissive;
    // The sparks keep their colour and fade to transparent over their life.
    ps.endColor = WithAlpha(skins[j].emissive, 0.0f);
    ps.startLifetime = 1.6f;
    ps.startSpeed = 1.2f;
    ps.startSpeedRandom = 0.6f;
    ps.startSize = 0.09f;
    // At 14 sparks a second living 1.6 s, about 22 are in the air at once.
    ps.rateOverTime = 14.0f;
    // The glow sits under the scaled slot, so the radius is divided by that scale to come out
    // equal for all forms. For the jet, 1.6 / 0.4 = 4, which its 0.4 scale brings back to 1.6.
    ps.shapeRadius = 1.6f / fits[form].scale;
    ps.shapeAngle = 8.0f;
    ps.additive = true;
    texture.particles.push_back(Ref<GameObject>(&glow));
  }
  return slot;
}

// Builds the fixed stage, then the turning part with a slot per form, and sets the layer last.
void BuildTurntable(Engine& engine, GameObject& stage, PlayerSelectionModel& selection) {
  using namespace art;
  auto floor = Material::Make("ShowroomFloor", {0.1f, 0.11f, 0.15f, 1.0f});
  // Half a unit high and centred at -0.25, the plinth has its top at y 0, level with the ring.
  Part(stage, "Plinth", MakeCylinder(3.1f, 0.5f, 64), floor, {0.0f, -0.25f, 0.0f});
  auto glowRing = Material::Make("ShowroomRing", {0.3f, 0.82f, 1.0f, 1.0f});
  glowRing->emission = Vec3(0.25f, 0.75f, 1.0f);
  Part(stage, "Ring", MakeTorus(3.1f, 0.05f, 64, 8), glowRing, {0.0f, 0.0f, 0.0f});
  GameObject& turntable = engine.CreateObject("Turntable", &stage.transform());
  Part(turntable, "Disc", MakeCylinder(2.7f, 0.08f, 64), Material::Make("ShowroomDisc", {0.34f, 0.36f, 0.42f, 1.0f}),
       {0.0f, 0.02f, 0.0f});
  // The spin is on the turntable object, so the disc and the form slots turn with it, while the
  // plinth, the ring and both lights belong to the stage and stay still.
  turntable.AddComponent<models::PartSpinner>(Vec3(0.0f, 1.0f, 0.0f), 22.0f);
  // A warm key light and a cool rim.
  GameObject& key = engine.CreateObject("KeyLight", &stage.transform());
  key.transform().SetLocalPosition({2.5f, 4.0f, -3.5f});
  auto& keyLight = key.AddComponent<Light>(LightType::Point);
  keyLight.color = Vec3(1.0f, 0.85f, 0.7f);
  keyLight.intensity = 1.1f;
  keyLight.range = 14.0f;
  GameObject& rim = engine.CreateObject("RimLight", &stage.transform());
  rim.transform().SetLocalPosition({-3.0f, 3.0f, 3.0f});
  auto& rimLight = rim.AddComponent<Light>(LightType::Point);
  rimLight.color = Vec3(0.35f, 0.75f, 1.0f);
  rimLight.intensity = 1.4f;
  rimLight.range = 12.0f;
  // Pushed in form order, so the index in players is the form number.
  for (int form = 0; form < kForms; form++)
    selection.players.push_back(Ref<GameObject>(&BuildFormSlot(engine, turntable.transform(), form)));
  // Has to come after the slots are added, or the models would stay on their old layer.
  SetLayerDeep(stage, layers::kMenuStage);
}

// Returns the coloured fill and not the row, because the fill is the part whose amount changes
// with the chosen skin.
Image& StatRow(GameObject& panel, const std::string& name, const std::string& caption, float y, Color color) {
  // The row is 290 wide: the caption takes 0 to 90 and the bar 100 to 290, leaving 10 between
  // them.
  GameObject& row = Panel(panel, name + "Row", Anchor::At(0.5f, 1), {0, y}, {290, 34}, Colors::Clear);
  Label(row, "Caption", caption, 16, Anchor::At(0, 0.5f), {45, 0}, {90, 24}, kMuted, TextAnchor::MiddleLeft);
  GameObject& back = Panel(row, "Bar", Anchor::At(1, 0.5f), {-95, 0}, {190, 12}, {1, 1, 1, 0.1f});
  GameObject& fill = Panel(back, name, Anchor::Fill(), {0, 0}, {0, 0}, color);
  auto* img = fill.GetComponent<Image>();
  // A filled image is cut off at its fill amount, so the bar can shorten without a change to its
  // rectangle.
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  return *img;
}

}  // namespace

// The controller's playerSelectionControl must be set before this call, since it is dereferenced
// without a check. The button handlers keep a plain reference to it, so it has to live as long as
// the screen.
void BuildSelectionScreen(MenuParts& p, PlayerSelectionModel& m, GameObject& stageRoot) {
  BuildTurntable(p.engine, stageRoot, m);
  m.RobotFeatures = MakeFeatures(0.55f, 0.5f, 0.35f, 0.5f);
  m.CarFeatures = MakeFeatures(0.4f, 0.35f, 0.3f, 0.35f);
  m.JetFeatures = MakeFeatures(0.35f, 0.45f, 0.6f, 0.45f);
  m.DogFeatures = MakeFeatures(0.6f, 0.6f, 0.2f, 0.55f);

  GameObject& s = Screen(p.canvas, "UIPlayerSelection");
  p.model.UIPlayerSelection = Ref<GameObject>(&s);
  // Coins are asked for here, so the result is not null and can be used at once.
  Text* coins = TopBar(
      s, "CHOOSE YOUR ROBOT", [&c = p.controller] { c.BackToMainMenu(); }, true);
  coins->gameObject().SetName("SelectionScreenCoinText");
  p.model.SelectionScreenCoinText = Ref<Text>(coins);
  PlayerSelectionController& selector = *p.controller.playerSelectionControl;

  // Left: the four form buttons.
  GameObject& left = Panel(s, "FormsPanel", Anchor::At(0, 0.5f), {140, -30}, {220, 430}, kInkSoft);
  EnterFrom(left, {-260, 0}, 0.05f, 0.4f);
  Label(left, "Caption", "FORMS", 18, Anchor::At(0.5f, 1), {0, -28}, {200, 26}, kMuted);
  auto& labels = s.AddComponent<SelectionLabels>();
  labels.selection = Ref<PlayerSelectionController>(&selector);
  // Addresses of the model's fields in form order, so the loop below can fill them by index.
  Ref<GameObject>* buttons[kForms] = {&m.RobotBtn, &m.CarBtn, &m.JetBtn, &m.DogBtn};
  for (int i = 0; i < kForms; i++) {
    Button& b = MakeButton(left, kFormButtons[i], kFormNames[i], Anchor::At(0.5f, 1), {0, -90.0f - i * 88.0f},
                           {180, 72}, kBackButton, [&selector, i] { selector.playerChange(i); });
    *buttons[i] = Ref<GameObject>(&b.gameObject());
    // Image and name are pushed together, so the two lists stay in step.
    labels.formButtons.push_back(Ref<Image>(b.GetComponent<Image>()));
    labels.formNames.push_back(kFormNames[i]);
  }
  labels.skinNames = kSkinNames;

  // Right: the stats, the price and the three buttons.
  GameObject& right = Panel(s, "StatsPanel", Anchor::At(1, 0.5f), {-185, -30}, {330, 470}, kInkSoft);
  EnterFrom(right, {300, 0}, 0.1f, 0.4f);

  // The side decorations flanking the turntable, which sweep in again at every form or skin
  // change.
  for (int side = 0; side < 2; side++) {
    // Mirrors the layout: -1 for the left side and 1 for the right.
    float dir = side == 0 ? -1.0f : 1.0f;
    GameObject& deco = Panel(s, side == 0 ? "leftSideParent" : "rightSideParent", Anchor::At(0.5f, 0.5f),
                             {dir * 262.0f, -20}, {40, 300}, Colors::Clear);
    for (int k = 0; k < 3; k++) {
      // Each further chevron sits 12 units farther out, 50 shorter and 0.25 fainter: heights 220,
      // 170, 120 and alphas 0.9, 0.65, 0.4.
      GameObject& chevron = Panel(deco, "Chevron" + std::to_string(k), Anchor::At(0.5f, 0.5f), {dir * k * 12.0f, 0},
                                  {6, 220.0f - k * 50.0f}, WithAlpha(k == 0 ? kAccent : kCyan, 0.9f - k * 0.25f));
      chevron.GetComponent<Image>()->raycastTarget = false;
    }
    EnterFrom(deco, {dir * 70.0f, 0}, 0.0f, 0.3f);
    (side == 0 ? m.leftSideParent : m.rightSideParent) = Ref<GameObject>(&deco);
  }
  labels.formName =
      Ref<Text>(&Label(right, "FormName", "ROBOT", 36, Anchor::At(0.5f, 1), {0, -38}, {300, 44}, Colors::White));
  labels.skinName = Ref<Text>(&Label(right, "SkinName", "", 22, Anchor::At(0.5f, 1), {0, -76}, {300, 30}, kAccent));
  m.healthImg = Ref<Image>(&StatRow(right, "healthImg", "HEALTH", -125, kGood));
  m.powerImg = Ref<Image>(&StatRow(right, "powerImg", "POWER", -165, kCyan));
  m.rangeImg = Ref<Image>(&StatRow(right, "rangeImg", "RANGE", -205, {0.7f, 0.5f, 1.0f, 1.0f}));
  m.damageImg = Ref<Image>(&StatRow(right, "damageImg", "DAMAGE", -245, {1.0f, 0.35f, 0.3f, 1.0f}));
  GameObject& priceRow = Panel(right, "PriceRow", Anchor::At(0.5f, 1), {0, -300}, {290, 46}, kInk);
  Panel(priceRow, "CoinIcon", Anchor::At(0, 0.5f), {30, 0}, {24, 24}, kCoin);
  m.price_txt =
      Ref<Text>(&Label(priceRow, "price_txt", "Purchased", 24, Anchor::Fill(), {10, 0}, {-40, 0}, Colors::White));
  Button& buy = MakeButton(right, "BuyBtn", "BUY", Anchor::At(0.5f, 0), {-75, 55}, {135, 64}, kAccent,
                           [&selector] { selector.BuyPlayer(); });
  m.BuyBtn = Ref<GameObject>(&buy.gameObject());
  Button& select = MakeButton(right, "SelectBtn", "SELECT", Anchor::At(0.5f, 0), {75, 55}, {135, 64}, kGood,
                              [&selector] { selector.SelectPlayer(); });
  m.SelectBtn = Ref<GameObject>(&select.gameObject());
  // NEXT has exactly the place and size of SELECT, so the two should not be visible together. It
  // is hidden below to begin with.
  Button& next = MakeButton(right, "NextBtn", "NEXT  >", Anchor::At(0.5f, 0), {75, 55}, {135, 64}, kBlue,
                            [&c = p.controller] { c.MoveToModeSelection(); });
  m.NextBtn = Ref<GameObject>(&next.gameObject());
  next.gameObject().SetActive(false);

  // Below the turntable: the skin arrows and what the skin is.
  GameObject& skins = Panel(s, "SkinBar", Anchor::At(0.5f, 0), {-20, 70}, {520, 84}, kInkSoft);
  EnterFrom(skins, {0, -120}, 0.15f, 0.4f);
  MakeButton(skins, "PreviousSkinButton", "<", Anchor::At(0, 0.5f), {44, 0}, {70, 64}, kBackButton,
             [&selector] { selector.PreviousPlayer(); });
  MakeButton(skins, "NextSkinButton", ">", Anchor::At(1, 0.5f), {-44, 0}, {70, 64}, kBackButton,
             [&selector] { selector.NextPlayer(); });
  labels.counter = Ref<Text>(
      &Label(skins, "SkinCounter", "SKIN 1 / 7", 24, Anchor::At(0.5f, 0.5f), {0, 14}, {340, 30}, Colors::White));
  labels.status =
      Ref<Text>(&Label(skins, "SkinStatus", "EQUIPPED", 16, Anchor::At(0.5f, 0.5f), {0, -18}, {340, 22}, kAccent));

  // The tour of the form buttons, once.
  GameObject& tutorial = Panel(s, "TutorialWindow", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  // The window and its arrows start hidden; the onShown listener calls HandleToturialWindow on the
  // selector after the screen appears.
  tutorial.SetActive(false);
  m.TutorialWindow = Ref<GameObject>(&tutorial);
  GameObject& note = Panel(tutorial, "Note", Anchor::At(0.5f, 1), {-20, -125}, {560, 56}, WithAlpha(kAccent, 0.95f));
  Label(note, "Text", "Each button turns your robot into another machine", 20, Anchor::Fill(), {0, 0}, {-20, 0},
        Colors::Black);
  Ref<GameObject>* pointers[kForms] = {&m.RobotPointer, &m.CarPointer, &m.JetPointer, &m.DogPointer};
  // The arrows fall at y 95, 7, -81 and -169, the centres of the form buttons. They start at x
  // 250, the right edge of the forms panel. Moving that panel or its buttons means moving these as
  // well.
  for (int i = 0; i < kForms; i++) {
    // Beside its button: the left panel's top is at 360 - 30 + 215 from the bottom of the screen.
    Text& arrow = Label(tutorial, kPointers[i], "<<", 40, Anchor::At(0, 0.5f), {285, 185.0f - 90.0f - i * 88.0f},
                        {70, 60}, kAccent);
    arrow.raycastTarget = false;
    auto& blink = arrow.gameObject().AddComponent<BlinkingTweener>();
    blink.isLoop = true;
    blink.onDuration = 0.35f;
    blink.offDuration = 0.2f;
    arrow.gameObject().SetActive(false);
    *pointers[i] = Ref<GameObject>(&arrow.gameObject());
  }

  auto& events = s.AddComponent<ScreenEvents>();
  events.onShown.AddListener(
      [sel = Ref<PlayerSelectionController>(&selector), menu = Ref<MainMenuController>(&p.controller)] {
        // The coin text is refreshed even when the selector is gone; the other two calls need it.
        // Checked references are held here because the listener runs long after this function
        // returns.
        if (menu) menu->UpdateCoinUI();
        if (!sel) return;
        sel->Handler();
        sel->HandleToturialWindow();
      });
}

}  // namespace mech::content
