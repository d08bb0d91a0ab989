// Machines: the player's sports car and jet, the enemy tank and helicopter, and street traffic.
#include <string>

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/models/models.h"
#include "content/models/part_spinner.h"
#include "platform/core/game_object.h"

namespace mech::content::models {
namespace {
using namespace art;
using namespace art::shapes;

// These values index the list that SkinMaterials returns, so renumbering one here means reordering
// that list too.
enum Slot { kPrimary = 0, kSecondary = 1, kAccent = 2, kGlow = 3 };

// A wheel hub (the pivot a car controller spins about X) with its tyre and rim.
void Wheel(GameObject& car, const char* name, const Vec3& at, float diameter, float width, const MaterialPtr& rim) {
  // The hub carries no size of its own; the dimensions go on the parts below, and turning the hub
  // carries all three with it.
  GameObject& hub = Pivot(car, name, at);
  Part(hub, "Tyre", CylinderX(), palette::Tyre(), Vec3(0.0f), Vec3(0), Vec3(width, diameter, diameter));
  // The rim is as wide as the tyre, so it is pushed outwards to show on the outer face instead of
  // lying level with it. The sign of x tells which way is out. With width 0.3 on the positive
  // side, the tyre ends at 0.15, the rim at 0.17 and the spoke at about 0.193.
  float out = at.x > 0 ? 0.02f : -0.02f;
  Part(hub, "Rim", CylinderX(), rim, Vec3(out, 0.0f, 0.0f), Vec3(0), Vec3(width, diameter * 0.58f, diameter * 0.58f));
  Part(hub, "Spoke", Box(), palette::DarkMetal(), Vec3(out * 2.0f, 0.0f, 0.0f), Vec3(0),
       Vec3(width * 1.02f, diameter * 0.5f, 0.08f));
}

// Built on the first call and then shared by every tank and helicopter, so changing the returned
// material recolours all of them.
MaterialPtr Olive() {
  static MaterialPtr m = [] {
    auto mat = Material::Make("MilitaryOlive", Vec4(1.0f));
    mat->texture = ProceduralTexture::Noise;
    mat->textureColorA = Rgb(104, 118, 66);
    mat->textureColorB = Rgb(78, 90, 50);
    mat->textureScale = 1.2f;
    return mat;
  }();
  return m;
}

}  // namespace

// Painted parts name a slot and take their colour from the skin on the root, while glass, lights,
// tyres and metal get fixed materials that a skin change leaves alone.
void BuildCarModel(GameObject& root, const Skin& skin) {
  ApplySkin(root, skin);
  SkinPart(root, "Body", Box(), kPrimary, Vec3(0.0f, 0.56f, -0.1f), Vec3(0), Vec3(1.92f, 0.44f, 3.9f));
  // The body ends at z 1.85 and the nose starts at 1.8, so the two overlap slightly and leave no
  // gap. Keep that overlap when changing either length.
  SkinPart(root, "Nose", Wedge(), kPrimary, Vec3(0.0f, 0.56f, 2.05f), Vec3(0), Vec3(1.92f, 0.44f, 0.5f));
  SkinPart(root, "Hood", Wedge(), kPrimary, Vec3(0.0f, 0.86f, 1.05f), Vec3(0), Vec3(1.8f, 0.16f, 1.5f));
  Part(root, "Windscreen", Wedge(), palette::Glass(), Vec3(0.0f, 1.04f, 0.05f), Vec3(0), Vec3(1.5f, 0.4f, 0.7f));
  Part(root, "Cabin", Box(), palette::Glass(), Vec3(0.0f, 1.02f, -0.75f), Vec3(0), Vec3(1.5f, 0.38f, 1.2f));
  SkinPart(root, "Roof", Box(), kPrimary, Vec3(0.0f, 1.23f, -0.75f), Vec3(0), Vec3(1.46f, 0.06f, 1.1f));
  // Turned half round so that it slopes the opposite way to the windscreen.
  SkinPart(root, "RearDeck", Wedge(), kPrimary, Vec3(0.0f, 0.96f, -1.6f), Vec3(0, 180, 0), Vec3(1.6f, 0.36f, 0.8f));
  SkinPart(root, "StripeLeft", Box(), kAccent, Vec3(-0.25f, 0.945f, 1.05f), Vec3(0), Vec3(0.18f, 0.02f, 1.3f));
  SkinPart(root, "StripeRight", Box(), kAccent, Vec3(0.25f, 0.945f, 1.05f), Vec3(0), Vec3(0.18f, 0.02f, 1.3f));
  SkinPart(root, "Skirt", Box(), kSecondary, Vec3(0.0f, 0.3f, 0.0f), Vec3(0), Vec3(1.96f, 0.14f, 4.2f));
  SkinPart(root, "SpoilerWing", Box(), kAccent, Vec3(0.0f, 1.28f, -2.0f), Vec3(-6.0f, 0, 0), Vec3(1.8f, 0.06f, 0.38f));
  // Mirrored parts are built in pairs: side multiplies x, so the names ending in Left sit at
  // negative x.
  for (float side : {-1.0f, 1.0f}) {
    // The struts reach from y 0.95 to 1.25, which is the underside of the wing at its centre (1.28
    // less half of 0.06). Move them together with the wing.
    SkinPart(root, side < 0 ? "SpoilerStrutLeft" : "SpoilerStrutRight", Box(), kSecondary,
             Vec3(0.6f * side, 1.1f, -1.98f), Vec3(0), Vec3(0.06f, 0.3f, 0.16f));
    Part(root, side < 0 ? "HeadlightLeft" : "HeadlightRight", Box(), palette::Headlight(),
         Vec3(0.62f * side, 0.68f, 2.16f), Vec3(0), Vec3(0.4f, 0.08f, 0.2f));
    Part(root, side < 0 ? "TaillightLeft" : "TaillightRight", Box(), palette::Taillight(),
         Vec3(0.62f * side, 0.7f, -2.06f), Vec3(0), Vec3(0.46f, 0.1f, 0.04f));
    SkinPart(root, side < 0 ? "UnderglowLeft" : "UnderglowRight", Box(), kGlow, Vec3(0.97f * side, 0.32f, 0.0f),
             Vec3(0), Vec3(0.02f, 0.05f, 2.6f));
    SkinPart(root, side < 0 ? "MirrorLeft" : "MirrorRight", Box(), kPrimary, Vec3(0.84f * side, 1.0f, 0.15f), Vec3(0),
             Vec3(0.16f, 0.08f, 0.12f));
    Part(root, side < 0 ? "ExhaustLeft" : "ExhaustRight", CylinderZ(), palette::Steel(),
         Vec3(0.4f * side, 0.36f, -2.08f), Vec3(0), Vec3(0.12f, 0.12f, 0.16f));
  }
  // One rim material serves every sports car and is not part of the skin, so a shop choice doesn't
  // alter it.
  static MaterialPtr rim = Material::Make("SportRim", Rgb(200, 204, 210));
  Wheel(root, "WheelFL", Vec3(-0.9f, 0.36f, 1.32f), 0.72f, 0.3f, rim);
  Wheel(root, "WheelFR", Vec3(0.9f, 0.36f, 1.32f), 0.72f, 0.3f, rim);
  // The rear wheels are larger, so their hubs sit higher: 0.76 / 2 = 0.38, against 0.72 / 2 = 0.36
  // in front. A hub's height must stay at half its diameter for the tyre to touch the ground at y
  // 0.
  Wheel(root, "WheelRL", Vec3(-0.9f, 0.38f, -1.32f), 0.76f, 0.34f, rim);
  Wheel(root, "WheelRR", Vec3(0.9f, 0.38f, -1.32f), 0.76f, 0.34f, rim);
}

void BuildTrafficCarModel(GameObject& root, const Vec4& colour) {
  // This skin has a single material, so the painted parts below may use slot 0 only; the other
  // slots have no entry here.
  SetSkin(root, {Material::Make("TrafficPaint", colour)});
  SkinPart(root, "Body", Box(), 0, Vec3(0.0f, 0.66f, 0.0f), Vec3(0), Vec3(1.8f, 0.56f, 4.1f));
  SkinPart(root, "Hood", Wedge(), 0, Vec3(0.0f, 1.0f, 1.35f), Vec3(0), Vec3(1.76f, 0.12f, 1.2f));
  Part(root, "Cabin", Box(), palette::Glass(), Vec3(0.0f, 1.22f, -0.3f), Vec3(0), Vec3(1.62f, 0.56f, 2.1f));
  SkinPart(root, "Roof", Box(), 0, Vec3(0.0f, 1.53f, -0.35f), Vec3(0), Vec3(1.64f, 0.07f, 1.9f));
  Part(root, "BumperFront", Box(), palette::DarkMetal(), Vec3(0.0f, 0.46f, 2.08f), Vec3(0), Vec3(1.84f, 0.2f, 0.14f));
  Part(root, "BumperRear", Box(), palette::DarkMetal(), Vec3(0.0f, 0.46f, -2.08f), Vec3(0), Vec3(1.84f, 0.2f, 0.14f));
  for (float side : {-1.0f, 1.0f}) {
    Part(root, side < 0 ? "HeadlightLeft" : "HeadlightRight", Box(), palette::Headlight(),
         Vec3(0.6f * side, 0.76f, 2.06f), Vec3(0), Vec3(0.34f, 0.14f, 0.04f));
    Part(root, side < 0 ? "TaillightLeft" : "TaillightRight", Box(), palette::Taillight(),
         Vec3(0.64f * side, 0.78f, -2.06f), Vec3(0), Vec3(0.3f, 0.12f, 0.04f));
  }
  // The names match the sports car's, so code that finds wheels by name works on both.
  Wheel(root, "WheelFL", Vec3(-0.86f, 0.36f, 1.3f), 0.72f, 0.28f, palette::Steel());
  Wheel(root, "WheelFR", Vec3(0.86f, 0.36f, 1.3f), 0.72f, 0.28f, palette::Steel());
  Wheel(root, "WheelRL", Vec3(-0.86f, 0.36f, -1.3f), 0.72f, 0.28f, palette::Steel());
  Wheel(root, "WheelRR", Vec3(0.86f, 0.36f, -1.3f), 0.72f, 0.28f, palette::Steel());
}

// The capsule and the cone are modelled upright, so a 90 degree pitch lays their length along Z.
// Their scales are given before that turn: the second number is the length and the third becomes
// the height.
void BuildJetModel(GameObject& root, const Skin& skin) {
  ApplySkin(root, skin);
  // Fuselage along Z, 8 long, riding a little above the origin.
  SkinPart(root, "Fuselage", Capsule(), kPrimary, Vec3(0.0f, 0.6f, -0.2f), Vec3(90.0f, 0, 0), Vec3(1.1f, 3.4f, 1.0f));
  SkinPart(root, "Nose", Cone(), kSecondary, Vec3(0.0f, 0.6f, 3.8f), Vec3(90.0f, 0, 0), Vec3(0.7f, 1.4f, 0.62f));
  Part(root, "Canopy", Sphere(), palette::Glass(), Vec3(0.0f, 1.05f, 1.8f), Vec3(0), Vec3(0.62f, 0.5f, 1.7f));
  SkinPart(root, "CanopyFrame", Box(), kSecondary, Vec3(0.0f, 1.28f, 1.7f), Vec3(0), Vec3(0.06f, 0.06f, 1.2f));
  SkinPart(root, "Spine", Box(), kPrimary, Vec3(0.0f, 0.98f, -0.6f), Vec3(0), Vec3(0.6f, 0.3f, 3.0f));
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "Left" : "Right";
    // Swept wings: a slab turned back from the root, with an accent tip.
    SkinPart(root, s + "Wing", Box(), kPrimary, Vec3(1.55f * side, 0.5f, -0.6f), Vec3(0, -24.0f * side, 0),
             Vec3(2.7f, 0.12f, 1.9f));
    SkinPart(root, s + "WingTip", Box(), kAccent, Vec3(2.85f * side, 0.5f, -1.25f), Vec3(0, -24.0f * side, 0),
             Vec3(0.5f, 0.14f, 0.9f));
    SkinPart(root, s + "Missile", CylinderZ(), kSecondary, Vec3(2.1f * side, 0.32f, -0.6f), Vec3(0),
             Vec3(0.16f, 0.16f, 1.4f));
    SkinPart(root, s + "Tailplane", Box(), kPrimary, Vec3(1.1f * side, 0.55f, -3.3f), Vec3(0, -20.0f * side, 0),
             Vec3(1.3f, 0.1f, 0.9f));
    // The roll follows the side, so the two fins lean outwards, away from each other.
    SkinPart(root, s + "Fin", Wedge(), kAccent, Vec3(0.5f * side, 1.4f, -3.1f), Vec3(0, 0, -14.0f * side),
             Vec3(0.1f, 1.3f, 1.6f));
    SkinPart(root, s + "Intake", Box(), kSecondary, Vec3(0.66f * side, 0.5f, 0.9f), Vec3(0), Vec3(0.36f, 0.5f, 1.0f));
    Part(root, s + "Nozzle", CylinderZ(), palette::DarkMetal(), Vec3(0.3f * side, 0.55f, -3.7f), Vec3(0),
         Vec3(0.52f, 0.52f, 0.6f));
  }
  // Engine glow: the discs at the nozzles' ends, in the skin's glow colour.
  GameObject& glow = Pivot(root, "EngineGlow", Vec3(0.0f, 0.55f, -4.02f));
  // The nozzles end at z -4.0 (-3.7 less half of 0.6), and these discs are centred at -4.02, so
  // they show just behind them. Their x of 0.3 matches the nozzles', and a diameter of 0.42 stays
  // inside the nozzle's 0.52.
  SkinPart(glow, "GlowLeft", CylinderZ(), kGlow, Vec3(-0.3f, 0.0f, 0.0f), Vec3(0), Vec3(0.42f, 0.42f, 0.05f));
  SkinPart(glow, "GlowRight", CylinderZ(), kGlow, Vec3(0.3f, 0.0f, 0.0f), Vec3(0), Vec3(0.42f, 0.42f, 0.05f));
  // This is the tip of the nose cone: 3.8 plus half of its 1.4 length gives 4.5. Move it if the
  // nose changes.
  Pivot(root, "Muzzle", Vec3(0.0f, 0.6f, 4.5f));
}

// The tank takes no skin; its parts are given materials directly, and the static ones are shared
// by all tanks.
void BuildTankModel(GameObject& root) {
  MaterialPtr olive = Olive();
  static MaterialPtr dark = Material::Make("TankDark", Rgb(46, 50, 44));
  static MaterialPtr star = [] {
    auto m = Material::Make("TankMark", Rgb(240, 240, 230));
    return m;
  }();
  Part(root, "Hull", Box(), olive, Vec3(0.0f, 1.0f, 0.0f), Vec3(0), Vec3(3.0f, 0.9f, 5.6f));
  // Continues the hull without a gap: the hull ends at z 2.8 and this wedge runs from 2.8 to 3.4.
  Part(root, "Glacis", Wedge(), olive, Vec3(0.0f, 1.0f, 3.1f), Vec3(0), Vec3(3.0f, 0.9f, 0.6f));
  Part(root, "EngineDeck", Box(), dark, Vec3(0.0f, 1.5f, -2.0f), Vec3(0), Vec3(2.4f, 0.12f, 1.4f));
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "Left" : "Right";
    Part(root, s + "Track", Box(), palette::Tyre(), Vec3(1.7f * side, 0.55f, 0.0f), Vec3(0), Vec3(0.8f, 1.1f, 6.4f));
    Part(root, s + "Fender", Box(), olive, Vec3(1.7f * side, 1.16f, 0.0f), Vec3(0), Vec3(0.9f, 0.1f, 6.5f));
    // Five wheels sit at z -2.4, -1.2, 0, 1.2 and 2.4. They are slightly wider than the track and
    // set 0.02 further out, so their faces stand about 0.04 proud of it. All five on a side share
    // one name, so a search by name can't tell them apart.
    for (int i = 0; i < 5; i++)
      Part(root, s + "RoadWheel", CylinderX(), dark, Vec3(1.72f * side, 0.45f, -2.4f + 1.2f * i), Vec3(0),
           Vec3(0.84f, 0.8f, 0.8f));
    Part(root, s + "Mark", Box(), star, Vec3(1.51f * side, 1.0f, 0.6f), Vec3(0), Vec3(0.02f, 0.4f, 0.4f));
  }
  // The parts below hang from this pivot in its own coordinates, so turning it swings the hatch,
  // antenna and gun while the hull stays still.
  GameObject& turret = Pivot(root, "Turret", Vec3(0.0f, 1.45f, -0.2f));
  Part(turret, "TurretBody", Box(), olive, Vec3(0.0f, 0.35f, 0.0f), Vec3(0), Vec3(2.2f, 0.7f, 2.6f));
  Part(turret, "TurretFront", Wedge(), olive, Vec3(0.0f, 0.35f, 1.55f), Vec3(0), Vec3(2.0f, 0.7f, 0.5f));
  Part(turret, "Hatch", Cylinder(), dark, Vec3(0.45f, 0.76f, -0.4f), Vec3(0), Vec3(0.6f, 0.12f, 0.6f));
  Part(turret, "Antenna", Cylinder(), dark, Vec3(-0.8f, 1.5f, -0.9f), Vec3(0), Vec3(0.04f, 2.0f, 0.04f));
  // Nested in the turret so that it pitches about its own mount and still follows the turret's
  // yaw. At rest it is at height 1.45 + 0.38 = 1.83 above the root.
  GameObject& barrel = Pivot(turret, "Barrel", Vec3(0.0f, 0.38f, 1.5f));
  Part(barrel, "Mantlet", Box(), dark, Vec3(0.0f, 0.0f, 0.1f), Vec3(0), Vec3(0.7f, 0.5f, 0.4f));
  Part(barrel, "Gun", CylinderZ(), dark, Vec3(0.0f, 0.0f, 1.9f), Vec3(0), Vec3(0.24f, 0.24f, 3.5f));
  Part(barrel, "MuzzleBrake", CylinderZ(), dark, Vec3(0.0f, 0.0f, 3.65f), Vec3(0), Vec3(0.36f, 0.36f, 0.4f));
  // Sits 0.05 beyond the muzzle brake, which ends at 3.85, and moves with the barrel, so it keeps
  // to the gun's line at any yaw and pitch.
  Pivot(barrel, "Muzzle", Vec3(0.0f, 0.0f, 3.9f));
}

void BuildHelicopterModel(GameObject& root) {
  MaterialPtr olive = Olive();
  static MaterialPtr dark = Material::Make("HeliDark", Rgb(40, 44, 40));
  static MaterialPtr blade = Material::Make("RotorBlade", Rgb(30, 30, 32));
  static MaterialPtr warning = [] {
    auto m = Material::Make("HeliBeacon", Rgb(255, 50, 40));
    m->emission = Vec3(1.0f, 0.2f, 0.15f);
    return m;
  }();
  Part(root, "Cabin", Sphere(), olive, Vec3(0.0f, 1.5f, 0.4f), Vec3(0), Vec3(2.2f, 2.0f, 4.2f));
  Part(root, "Cockpit", Sphere(), palette::Glass(), Vec3(0.0f, 1.75f, 1.9f), Vec3(0), Vec3(1.6f, 1.2f, 1.4f));
  Part(root, "EngineHousing", Box(), olive, Vec3(0.0f, 2.5f, -0.2f), Vec3(0), Vec3(1.2f, 0.6f, 2.0f));
  Part(root, "TailBoom", CylinderZ(), olive, Vec3(0.0f, 1.8f, -3.6f), Vec3(0), Vec3(0.5f, 0.6f, 4.6f));
  Part(root, "TailFin", Wedge(), olive, Vec3(0.0f, 2.6f, -5.7f), Vec3(0), Vec3(0.12f, 1.4f, 1.0f));
  Part(root, "Stabiliser", Box(), olive, Vec3(0.0f, 1.9f, -5.3f), Vec3(0), Vec3(2.0f, 0.08f, 0.6f));
  Part(root, "Beacon", Sphere(), warning, Vec3(0.0f, 3.32f, -5.9f), Vec3(0), Vec3(0.18f));
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "Left" : "Right";
    Part(root, s + "Skid", CylinderZ(), dark, Vec3(0.95f * side, 0.08f, 0.4f), Vec3(0), Vec3(0.1f, 0.1f, 3.6f));
    // The roll tilts each strut's foot outwards to meet its skid: half of 0.7 times sin 15 is
    // about 0.09, which puts the foot at x 0.94 beside the skid's 0.95. Changing the angle or
    // length separates them.
    Part(root, s + "StrutFront", Box(), dark, Vec3(0.85f * side, 0.4f, 1.3f), Vec3(0, 0, 15.0f * side),
         Vec3(0.08f, 0.7f, 0.08f));
    Part(root, s + "StrutRear", Box(), dark, Vec3(0.85f * side, 0.4f, -0.6f), Vec3(0, 0, 15.0f * side),
         Vec3(0.08f, 0.7f, 0.08f));
    Part(root, s + "RocketPod", CylinderZ(), dark, Vec3(1.35f * side, 1.2f, 0.6f), Vec3(0), Vec3(0.36f, 0.36f, 1.3f));
    Part(root, s + "PodArm", Box(), olive, Vec3(1.05f * side, 1.3f, 0.6f), Vec3(0), Vec3(0.6f, 0.08f, 0.4f));
  }
  GameObject& rotor = Pivot(root, "Rotor", Vec3(0.0f, 3.0f, -0.1f));
  Part(rotor, "Hub", Cylinder(), dark, Vec3(0.0f), Vec3(0), Vec3(0.4f, 0.3f, 0.4f));
  for (int i = 0; i < 4; i++)
    Part(rotor, "Blade", Box(), blade, Vec3(0.0f, 0.1f, 0.0f), Vec3(0, 45.0f + 90.0f * i, 0), Vec3(0.32f, 0.04f, 9.6f));
  // The spinner sits on the pivot, so the hub and blades turn together; 900 degrees a second is
  // two and a half turns.
  rotor.AddComponent<PartSpinner>(Vec3(0, 1, 0), 900.0f);
  // Set 0.2 to the side so the blades clear the fin, whose half thickness is 0.06.
  GameObject& tail = Pivot(root, "TailRotor", Vec3(0.2f, 2.4f, -5.9f));
  // Each box passes through the centre, so two of them at right angles make a cross with four
  // arms. They are thin along X, the axis they spin about.
  for (int i = 0; i < 2; i++)
    Part(tail, "TailBlade", Box(), blade, Vec3(0.0f), Vec3(90.0f * i, 0, 0), Vec3(0.04f, 1.4f, 0.16f));
  tail.AddComponent<PartSpinner>(Vec3(1, 0, 0), 1400.0f);
  // Parented to the root, not to a rotor, so it holds still while the blades turn. It lies 0.1
  // ahead of the cabin's front end at z 2.5.
  Pivot(root, "Muzzle", Vec3(0.0f, 0.9f, 2.6f));
}

}  // namespace mech::content::models
