// The boss waves' own models: the police car with its light bar, the two fighting robots that end
// a level, and the parachute a dropped soldier hangs from.
#include <string>

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/models/models.h"
#include "content/models/part_blinker.h"
#include "platform/core/game_object.h"

namespace mech::content::models {
namespace {
using namespace art;
using namespace art::shapes;

// A full colour channel ends up emitting 1.2, more than the base colour itself, so the lights and
// eyes stand out from the painted parts.
MaterialPtr Glowing(const char* name, Vec4 colour) {
  auto m = Material::Make(name, colour);
  m->emission = Vec3(colour) * 1.2f;
  return m;
}

void PoliceWheel(GameObject& car, const char* name, const Vec3& at) {
  // The pivot sits at the axle, so a wheel can roll by turning its hub. The tyre is 0.72 across
  // and the callers place it at a height of 0.36, which puts its lowest point at 0.
  GameObject& hub = Pivot(car, name, at);
  Part(hub, "Tyre", CylinderX(), palette::Tyre(), Vec3(0.0f), Vec3(0), Vec3(0.28f, 0.72f, 0.72f));
  // The rim is as wide as the tyre, so it is pushed 0.02 away from the car to show on the outer
  // face only. The sign of `at.x` tells which way is outwards.
  Part(hub, "Rim", CylinderX(), palette::Steel(), Vec3(at.x > 0 ? 0.02f : -0.02f, 0.0f, 0.0f), Vec3(0),
       Vec3(0.28f, 0.42f, 0.42f));
}

}  // namespace

void BuildPoliceCarModel(GameObject& root) {
  static MaterialPtr black = Material::Make("PoliceBlack", Rgb(24, 26, 32));
  static MaterialPtr white = Material::Make("PoliceWhite", Rgb(236, 238, 242));
  static MaterialPtr badge = Material::Make("PoliceBadge", Rgb(40, 80, 200));
  static MaterialPtr red = Glowing("PoliceLightRed", Rgb(255, 40, 40));
  static MaterialPtr blue = Glowing("PoliceLightBlue", Rgb(40, 90, 255));
  Part(root, "Body", Box(), black, Vec3(0.0f, 0.66f, 0.0f), Vec3(0), Vec3(1.84f, 0.56f, 4.3f));
  // The white panel is 1.86 wide over a body of 1.84, so it lies 0.01 proud on each side instead
  // of sharing a surface with it, which would flicker.
  Part(root, "Doors", Box(), white, Vec3(0.0f, 0.7f, -0.1f), Vec3(0), Vec3(1.86f, 0.4f, 2.2f));
  Part(root, "Hood", Wedge(), black, Vec3(0.0f, 1.0f, 1.45f), Vec3(0), Vec3(1.8f, 0.12f, 1.3f));
  Part(root, "Cabin", Box(), palette::Glass(), Vec3(0.0f, 1.22f, -0.3f), Vec3(0), Vec3(1.64f, 0.56f, 2.1f));
  Part(root, "Roof", Box(), white, Vec3(0.0f, 1.53f, -0.35f), Vec3(0), Vec3(1.66f, 0.07f, 1.9f));
  Part(root, "Bullbar", Box(), palette::DarkMetal(), Vec3(0.0f, 0.62f, 2.22f), Vec3(0), Vec3(1.5f, 0.36f, 0.1f));
  for (float side : {-1.0f, 1.0f}) {
    // The door panel's side is at 0.93, so a badge centred at 0.94 and 0.02 thick sits right on
    // it. Widening the doors means moving the badges too.
    Part(root, side < 0 ? "BadgeLeft" : "BadgeRight", Box(), badge, Vec3(0.94f * side, 0.74f, -0.1f), Vec3(0),
         Vec3(0.02f, 0.24f, 0.5f));
    Part(root, side < 0 ? "HeadlightLeft" : "HeadlightRight", Box(), palette::Headlight(),
         Vec3(0.6f * side, 0.76f, 2.16f), Vec3(0), Vec3(0.34f, 0.14f, 0.04f));
  }
  // The light bar: red on the left, blue on the right, taking turns.
  GameObject& bar = Pivot(root, "LightBar", Vec3(0.0f, 1.62f, -0.35f));
  Part(bar, "BarBase", Box(), palette::DarkMetal(), Vec3(0.0f), Vec3(0), Vec3(1.3f, 0.08f, 0.3f));
  // The lamps reach from 0.09 to 0.63 on either side, which keeps a gap between the colours and
  // stays within the base's half width of 0.65.
  GameObject& left = Part(bar, "LightRed", Box(), red, Vec3(-0.36f, 0.1f, 0.0f), Vec3(0), Vec3(0.54f, 0.14f, 0.26f));
  GameObject& right = Part(bar, "LightBlue", Box(), blue, Vec3(0.36f, 0.1f, 0.0f), Vec3(0), Vec3(0.54f, 0.14f, 0.26f));
  auto& blink = bar.AddComponent<PartBlinker>();
  // The blinker refers to the lamp objects themselves, so both have to exist before this line. Red
  // is the first entry.
  blink.parts = {Ref<GameObject>(&left), Ref<GameObject>(&right)};
  PoliceWheel(root, "WheelFL", Vec3(-0.88f, 0.36f, 1.35f));
  PoliceWheel(root, "WheelFR", Vec3(0.88f, 0.36f, 1.35f));
  PoliceWheel(root, "WheelRL", Vec3(-0.88f, 0.36f, -1.35f));
  PoliceWheel(root, "WheelRR", Vec3(0.88f, 0.36f, -1.35f));
}

// Variant 0 is green and any other number yellow. The skins are static, so the returned reference
// stays valid after the call.
static const Skin& BossSkin(int variant) {
  static const Skin green{Rgb(60, 170, 70), Rgb(40, 46, 40), Rgb(200, 230, 60), Rgb(120, 255, 90)};
  static const Skin yellow{Rgb(240, 190, 40), Rgb(52, 48, 40), Rgb(220, 70, 40), Rgb(255, 120, 40)};
  return variant == 0 ? green : yellow;
}

void BuildBossRobotModel(GameObject& root, int variant) {
  const Skin& skin = BossSkin(variant);
  // This has to come first: the extras below are hung on the joints it creates, found by name. If
  // a joint is renamed there, the lookup here returns null and its armour is left out without an
  // error.
  BuildRobotModel(root, skin);
  // Heavier than the player's mech: spiked shoulder armour, a battle horn and a back-mounted gun.
  static MaterialPtr dark = Material::Make("BossArmour", Rgb(36, 38, 42));
  // Not static, unlike `dark`: a static would keep the colour of whichever boss was built first
  // for both variants.
  MaterialPtr accent = Material::Make(variant == 0 ? "GreenBossAccent" : "YellowBossAccent", skin.accent);
  for (const char* armName : {"LeftArm", "RightArm"}) {
    Transform* arm = root.transform().FindDeep(armName);
    if (!arm) continue;
    // The same sign that RobotArm uses, -1 for left. It mirrors the offsets and makes the armour
    // slope away from the neck on both sides.
    float side = std::string(armName) == "LeftArm" ? -1.0f : 1.0f;
    Part(arm->gameObject(), "Pauldron", Box(), dark, Vec3(0.12f * side, 0.22f, 0.0f), Vec3(0, 0, -20.0f * side),
         Vec3(0.6f, 0.2f, 0.66f));
    Part(arm->gameObject(), "Spike", Cone(), accent, Vec3(0.24f * side, 0.4f, 0.0f), Vec3(0, 0, -30.0f * side),
         Vec3(0.14f, 0.34f, 0.14f));
  }
  if (Transform* head = root.transform().FindDeep("Head")) {
    // The negative pitch leans the horn's tip backwards.
    Part(head->gameObject(), "Horn", Cone(), accent, Vec3(0.0f, 0.5f, 0.12f), Vec3(-25.0f, 0, 0),
         Vec3(0.1f, 0.36f, 0.1f));
    // Lies over the mech's visor, whose front face is at 0.24: the eyes reach 0.245 and so just
    // show. They are 0.06 tall against the visor's 0.1, so a strip of it stays visible above and
    // below.
    Part(head->gameObject(), "Eyes", Box(), Glowing(variant == 0 ? "GreenBossEyes" : "YellowBossEyes", skin.emissive),
         Vec3(0.0f, 0.23f, 0.235f), Vec3(0), Vec3(0.4f, 0.06f, 0.02f));
  }
  if (Transform* torso = root.transform().FindDeep("Torso")) {
    // Carried on the torso, so the gun turns with it and not with the arms. The barrel runs from
    // 0.2 to 0.9 ahead of the pivot, starting inside the body, which ends at 0.25.
    GameObject& gun = Pivot(torso->gameObject(), "BackGun", Vec3(0.35f, 0.9f, -0.3f));
    Part(gun, "GunBody", Box(), dark, Vec3(0.0f), Vec3(0), Vec3(0.26f, 0.26f, 0.5f));
    Part(gun, "GunBarrel", CylinderZ(), palette::DarkMetal(), Vec3(0.0f, 0.0f, 0.55f), Vec3(0),
         Vec3(0.12f, 0.12f, 0.7f));
  }
}

void BuildParachuteModel(GameObject& root, const Vec4& colour) {
  // Made anew for each parachute because the colour is the caller's, while the stripe and the
  // cords share one material each.
  MaterialPtr canopy = Material::Make("ParachuteCanopy", colour);
  static MaterialPtr stripe = Material::Make("ParachuteStripe", Rgb(240, 240, 232));
  static MaterialPtr cord = Material::Make("ParachuteCord", Rgb(210, 210, 200));
  // A flattened dome about 5 across, 3.6 over the harness at the origin.
  Part(root, "Canopy", Sphere(), canopy, Vec3(0.0f, 4.0f, 0.0f), Vec3(0), Vec3(5.0f, 1.5f, 5.0f));
  // Slightly taller, longer and higher than the canopy, so it comes through the dome as a band
  // from front to back: its top is at 4.78, the canopy's at 4.75.
  Part(root, "Stripe", Sphere(), stripe, Vec3(0.0f, 4.02f, 0.0f), Vec3(0), Vec3(1.2f, 1.52f, 5.04f));
  for (int i = 0; i < 6; i++) {
    float a = glm::radians(60.0f * static_cast<float>(i));
    Vec3 rim{2.1f * std::cos(a), 3.4f, 2.1f * std::sin(a)};
    // A cylinder grows from its centre along Y, so each cord is placed halfway between its two
    // ends, turned from +Y onto the line and stretched to its length. For i = 0 the ends are (0,
    // 0.8, 0) and (2.1, 3.4, 0), which gives the middle (1.05, 2.1, 0) and a length of about 3.34.
    Vec3 mid = rim * 0.5f + Vec3(0.0f, 0.8f, 0.0f) * 0.5f;
    Vec3 d = rim - Vec3(0.0f, 0.8f, 0.0f);
    // The rotation needs unit vectors. `d` always rises by 2.6, so it can be normalised and never
    // points straight down, where the turn would have no single axis.
    Quat rot = glm::rotation(Vec3(0.0f, 1.0f, 0.0f), glm::normalize(d));
    Part(root, "Cord", Cylinder(), cord, mid, rot, Vec3(0.025f, glm::length(d), 0.025f));
  }
}

}  // namespace mech::content::models
