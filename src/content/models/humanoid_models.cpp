// The walking figures: the player's mech, soldiers and civilians. All three share the joint
// layout the clip library animates: limbs hang from pivots at the shoulder and hip with no rest
// rotation, so a clip's angle is the limb's whole pose.
#include <string>

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/models/models.h"
#include "platform/core/game_object.h"

namespace mech::content::models {
namespace {
using namespace art;
using namespace art::shapes;

// Numbers of the colours in the skin on the model's root. Only the mech uses them; people get
// their materials directly from an Outfit.
enum Slot { kPrimary = 0, kSecondary = 1, kAccent = 2, kGlow = 3 };

// The small round parts of soldiers and passers-by, of whom a street holds dozens: a helmet or a
// neck a hand wide reads as round in about half the faces of the unit sphere and cylinder.
const MeshPtr& SmallSphere() {
  // Radius 0.5, so it is one unit across and a part's scale is its size. One mesh is built on
  // first use and shared by all figures.
  static MeshPtr m = MakeSphere(0.5f, 10, 6);
  return m;
}
const MeshPtr& ThinCylinder() {
  static MeshPtr m = MakeCylinder(0.5f, 1.0f, 8);
  return m;
}

// ---------------------------------------------------------------- the mech

void RobotArm(GameObject& torso, float side) {
  // `side` is -1 for left and 1 for right. It mirrors the offsets and picks the name prefix, and
  // the names matter: BuildBossRobotModel looks for "LeftArm" and "RightArm" to hang its armour
  // on.
  const std::string s = side < 0 ? "Left" : "Right";
  GameObject& arm = Pivot(torso, s + "Arm", Vec3(0.64f * side, 0.66f, 0.0f));
  SkinPart(arm, s + "ShoulderPad", Box(), kAccent, Vec3(0.06f * side, 0.1f, 0.0f), Vec3(0, 0, -12.0f * side),
           Vec3(0.46f, 0.24f, 0.54f));
  SkinPart(arm, s + "ShoulderJoint", Sphere(), kSecondary, Vec3(0.0f), Vec3(0), Vec3(0.3f));
  SkinPart(arm, s + "UpperArm", Box(), kSecondary, Vec3(0.0f, -0.28f, 0.0f), Vec3(0), Vec3(0.24f, 0.42f, 0.26f));
  // The elbow. Whatever should bend with the lower arm has to hang from this pivot, as the
  // gauntlet and the cannon do.
  GameObject& fore = Pivot(arm, s + "Forearm", Vec3(0.0f, -0.54f, 0.0f));
  SkinPart(fore, s + "Gauntlet", Box(), kPrimary, Vec3(0.0f, -0.2f, 0.0f), Vec3(0), Vec3(0.32f, 0.44f, 0.34f));
  // The arm cannon runs down the forearm, so it points ahead when the arm is raised to fire.
  GameObject& cannon = Pivot(fore, s + "Cannon", Vec3(0.08f * side, -0.3f, 0.12f));
  Part(cannon, "Barrel", Cylinder(), palette::DarkMetal(), Vec3(0.0f, -0.22f, 0.0f), Vec3(0), Vec3(0.16f, 0.5f, 0.16f));
  SkinPart(cannon, "BarrelRing", Cylinder(), kAccent, Vec3(0.0f, -0.1f, 0.0f), Vec3(0), Vec3(0.2f, 0.08f, 0.2f));
  // The barrel is 0.5 long and centred at -0.22, so it ends at -0.47, where this thin disc closes
  // it. It is narrower than the barrel, which leaves a dark edge round the glow.
  SkinPart(cannon, "MuzzleGlow", Cylinder(), kGlow, Vec3(0.0f, -0.47f, 0.0f), Vec3(0), Vec3(0.11f, 0.02f, 0.11f));
  // An empty pivot that marks the mouth of the cannon, 0.02 beyond the glow, so a point taken from
  // it lies outside the mesh. It follows the shoulder and the elbow.
  Pivot(cannon, s + "Muzzle", Vec3(0.0f, -0.5f, 0.0f));
}

void RobotLeg(GameObject& hips, float side) {
  const std::string s = side < 0 ? "Left" : "Right";
  // The leg has no joint at the knee: thigh, knee, shin and foot all hang from this pivot and
  // swing as one piece. The sole is 1.04 + 0.08 = 1.12 below it, and 1.18 - 0.06 - 1.12 = 0 puts
  // it exactly on the ground, so a change to the leg's length also needs a new hip height.
  GameObject& leg = Pivot(hips, s + "Leg", Vec3(0.27f * side, -0.06f, 0.0f));
  SkinPart(leg, s + "Thigh", Box(), kSecondary, Vec3(0.0f, -0.28f, 0.0f), Vec3(0), Vec3(0.3f, 0.5f, 0.34f));
  SkinPart(leg, s + "Knee", Box(), kAccent, Vec3(0.0f, -0.56f, 0.12f), Vec3(0), Vec3(0.24f, 0.18f, 0.14f));
  SkinPart(leg, s + "Shin", Box(), kPrimary, Vec3(0.0f, -0.8f, 0.02f), Vec3(0), Vec3(0.36f, 0.5f, 0.4f));
  // The shin's front face is at 0.22, so the light stands 0.015 in front of it.
  SkinPart(leg, s + "ShinLight", Box(), kGlow, Vec3(0.0f, -0.78f, 0.225f), Vec3(0), Vec3(0.16f, 0.05f, 0.02f));
  Part(leg, s + "Foot", Box(), palette::DarkMetal(), Vec3(0.0f, -1.04f, 0.08f), Vec3(0), Vec3(0.42f, 0.16f, 0.64f));
}

// ---------------------------------------------------------------- people

struct Outfit {
  // Outfits are filled in by position, and these five share one type, so swapping two of them
  // compiles and merely dresses the figure wrongly.
  MaterialPtr top, bottom, skin, head, boots;  // head: helmet or hair
  // Chooses the shape on the head, a dome with a brim or a flat slab of hair. Both are drawn with
  // `head`.
  bool helmet = false;
};

// `shoulderY` is measured from the torso pivot. The parts follow the mech's arm, with an elbow
// pivot at the end of the upper arm, so the same clips bend both.
void PersonArm(GameObject& torso, float side, const Outfit& o, float shoulderY) {
  const std::string s = side < 0 ? "Left" : "Right";
  GameObject& arm = Pivot(torso, s + "Arm", Vec3(0.25f * side, shoulderY, 0.0f));
  Part(arm, s + "UpperArm", Box(), o.top, Vec3(0.0f, -0.15f, 0.0f), Vec3(0), Vec3(0.12f, 0.3f, 0.13f));
  GameObject& fore = Pivot(arm, s + "Forearm", Vec3(0.0f, -0.3f, 0.0f));
  Part(fore, s + "Sleeve", Box(), o.top, Vec3(0.0f, -0.12f, 0.0f), Vec3(0), Vec3(0.11f, 0.26f, 0.12f));
  // The hand spans -0.25 to -0.35 below the elbow. Weapons are hung at -0.32 on the same pivot and
  // so start inside it.
  Part(fore, s + "Hand", Box(), o.skin, Vec3(0.0f, -0.3f, 0.0f), Vec3(0), Vec3(0.09f, 0.1f, 0.1f));
}

void PersonLeg(GameObject& hips, float side, const Outfit& o) {
  const std::string s = side < 0 ? "Left" : "Right";
  GameObject& leg = Pivot(hips, s + "Leg", Vec3(0.11f * side, -0.04f, 0.0f));
  Part(leg, s + "Thigh", Box(), o.bottom, Vec3(0.0f, -0.22f, 0.0f), Vec3(0), Vec3(0.15f, 0.44f, 0.17f));
  // Starts 0.02 above the thigh's lower end, and the overlap hides the seam. As with the mech, the
  // knee does not bend.
  Part(leg, s + "Shin", Box(), o.bottom, Vec3(0.0f, -0.6f, 0.0f), Vec3(0), Vec3(0.13f, 0.36f, 0.15f));
  Part(leg, s + "Boot", Box(), o.boots, Vec3(0.0f, -0.81f, 0.04f), Vec3(0), Vec3(0.14f, 0.1f, 0.25f));
}

// Hips at 0.86, so the figure stands about 1.8 tall with its head.
GameObject& Person(GameObject& root, const Outfit& o) {
  // Builds the body shared by soldiers, civilians and policemen and returns the torso, not the
  // hips, because that is where the callers add their gear and search for the head and the
  // forearms.
  GameObject& hips = Pivot(root, "Hips", Vec3(0.0f, 0.86f, 0.0f));
  Part(hips, "Pelvis", Box(), o.bottom, Vec3(0.0f, 0.0f, 0.0f), Vec3(0), Vec3(0.34f, 0.14f, 0.2f));
  PersonLeg(hips, -1.0f, o);
  PersonLeg(hips, 1.0f, o);
  GameObject& spine = Pivot(hips, "Spine", Vec3(0.0f, 0.06f, 0.0f));
  // Sits on the spine with no offset. Both joints are kept because the mech has the same chain of
  // hips, spine and torso.
  GameObject& torso = Pivot(spine, "Torso", Vec3(0.0f));
  Part(torso, "Chest", Box(), o.top, Vec3(0.0f, 0.27f, 0.0f), Vec3(0), Vec3(0.4f, 0.5f, 0.22f));
  Part(torso, "Neck", ThinCylinder(), o.skin, Vec3(0.0f, 0.56f, 0.0f), Vec3(0), Vec3(0.1f, 0.08f, 0.1f));
  // The head pivot is at 0.86 + 0.06 + 0.6 = 1.52. A helmet rises 0.33 above it, to 1.85, and hair
  // 0.30, to 1.82.
  GameObject& head = Pivot(torso, "Head", Vec3(0.0f, 0.6f, 0.0f));
  Part(head, "Face", Box(), o.skin, Vec3(0.0f, 0.13f, 0.0f), Vec3(0), Vec3(0.2f, 0.24f, 0.22f));
  if (o.helmet) {
    Part(head, "Helmet", SmallSphere(), o.head, Vec3(0.0f, 0.22f, -0.01f), Vec3(0), Vec3(0.29f, 0.22f, 0.31f));
    Part(head, "HelmetBrim", Box(), o.head, Vec3(0.0f, 0.2f, 0.06f), Vec3(0), Vec3(0.28f, 0.04f, 0.24f));
  } else {
    Part(head, "Hair", Box(), o.head, Vec3(0.0f, 0.26f, -0.02f), Vec3(0), Vec3(0.22f, 0.08f, 0.24f));
  }
  PersonArm(torso, -1.0f, o, 0.48f);
  PersonArm(torso, 1.0f, o, 0.48f);
  return torso;
}

// Civilians and policemen wear these as well, so a new colour here changes everyone's footwear.
const MaterialPtr& SoldierBoots() {
  static MaterialPtr m = Material::Make("Boots", Rgb(40, 36, 32));
  return m;
}

}  // namespace

void BuildRobotModel(GameObject& root, const Skin& skin) {
  // Parts made with SkinPart take their colours from this skin; the barrels, feet and antenna have
  // a fixed metal and look the same on every robot.
  ApplySkin(root, skin);
  GameObject& hips = Pivot(root, "Hips", Vec3(0.0f, 1.18f, 0.0f));
  SkinPart(hips, "Pelvis", Box(), kSecondary, Vec3(0.0f), Vec3(0), Vec3(0.66f, 0.24f, 0.4f));
  SkinPart(hips, "Codpiece", Wedge(), kPrimary, Vec3(0.0f, -0.06f, 0.2f), Vec3(0), Vec3(0.3f, 0.2f, 0.1f));
  RobotLeg(hips, -1.0f);
  RobotLeg(hips, 1.0f);
  GameObject& spine = Pivot(hips, "Spine", Vec3(0.0f, 0.12f, 0.0f));
  GameObject& torso = Pivot(spine, "Torso", Vec3(0.0f));
  SkinPart(torso, "Waist", Cylinder(), kSecondary, Vec3(0.0f, 0.1f, 0.0f), Vec3(0), Vec3(0.46f, 0.22f, 0.34f));
  SkinPart(torso, "Chest", Box(), kPrimary, Vec3(0.0f, 0.5f, 0.0f), Vec3(0), Vec3(0.96f, 0.56f, 0.56f));
  // Turned by -90 degrees, so the scale's 0.12 becomes the plate's depth and 0.32 its height. Its
  // back then meets the chest's front at 0.28.
  SkinPart(torso, "ChestPlate", Wedge(), kAccent, Vec3(0.0f, 0.56f, 0.34f), Vec3(-90.0f, 0, 0),
           Vec3(0.62f, 0.12f, 0.32f));
  SkinPart(torso, "Core", Sphere(), kGlow, Vec3(0.0f, 0.44f, 0.29f), Vec3(0), Vec3(0.18f));
  for (float side : {-1.0f, 1.0f}) {
    SkinPart(torso, side < 0 ? "VentLeft" : "VentRight", Box(), kGlow, Vec3(0.3f * side, 0.3f, 0.285f), Vec3(0),
             Vec3(0.16f, 0.05f, 0.02f));
    SkinPart(torso, side < 0 ? "ThrusterLeft" : "ThrusterRight", Cylinder(), kSecondary,
             Vec3(0.22f * side, 0.5f, -0.38f), Vec3(0), Vec3(0.18f, 0.5f, 0.18f));
    // The thruster ends at 0.5 - 0.25 = 0.25, and this disc sits right under it. Being narrower,
    // it leaves a ring of casing round the glow.
    SkinPart(torso, side < 0 ? "ThrusterGlowLeft" : "ThrusterGlowRight", Cylinder(), kGlow,
             Vec3(0.22f * side, 0.24f, -0.38f), Vec3(0), Vec3(0.13f, 0.02f, 0.13f));
  }
  SkinPart(torso, "BackPack", Box(), kPrimary, Vec3(0.0f, 0.56f, -0.32f), Vec3(0), Vec3(0.6f, 0.44f, 0.16f));
  SkinPart(torso, "Collar", Box(), kSecondary, Vec3(0.0f, 0.8f, 0.0f), Vec3(0), Vec3(0.4f, 0.08f, 0.36f));
  // Head, Torso and the two arm pivots are also looked up by name when the boss robots are
  // dressed, so their names and places are shared with that code.
  GameObject& head = Pivot(torso, "Head", Vec3(0.0f, 0.84f, 0.0f));
  SkinPart(head, "Helmet", Box(), kPrimary, Vec3(0.0f, 0.2f, 0.0f), Vec3(0), Vec3(0.44f, 0.36f, 0.44f));
  SkinPart(head, "Jaw", Box(), kSecondary, Vec3(0.0f, 0.06f, 0.08f), Vec3(0), Vec3(0.36f, 0.12f, 0.34f));
  // The boss robots lay their eyes just in front of this visor, so moving it forward would bury
  // them.
  SkinPart(head, "Visor", Box(), kGlow, Vec3(0.0f, 0.23f, 0.22f), Vec3(0), Vec3(0.38f, 0.1f, 0.04f));
  SkinPart(head, "Crest", Wedge(), kAccent, Vec3(0.0f, 0.42f, -0.02f), Vec3(0), Vec3(0.08f, 0.14f, 0.4f));
  for (float side : {-1.0f, 1.0f}) {
    SkinPart(head, side < 0 ? "EarLeft" : "EarRight", Box(), kAccent, Vec3(0.24f * side, 0.2f, 0.0f), Vec3(0),
             Vec3(0.06f, 0.2f, 0.2f));
  }
  Part(head, "Antenna", Cylinder(), palette::DarkMetal(), Vec3(0.2f, 0.42f, -0.12f), Vec3(0, 0, -8.0f),
       Vec3(0.03f, 0.2f, 0.03f));
  RobotArm(torso, -1.0f);
  RobotArm(torso, 1.0f);
}

void BuildSoldierModel(GameObject& root, bool ranged) {
  // The texture is set up inside the lambda, which runs once; all soldiers then share the finished
  // material.
  static MaterialPtr camo = [] {
    auto m = Material::Make("SoldierCamo", Vec4(1.0f));
    m->texture = ProceduralTexture::Noise;
    m->textureColorA = Rgb(110, 124, 70);
    m->textureColorB = Rgb(64, 74, 44);
    m->textureScale = 4.0f;
    return m;
  }();
  static MaterialPtr trousers = Material::Make("SoldierTrousers", Rgb(82, 86, 60));
  static MaterialPtr helmet = Material::Make("SoldierHelmet", Rgb(76, 92, 54));
  static MaterialPtr vest = Material::Make("SoldierVest", Rgb(60, 62, 48));
  static MaterialPtr skin = Material::Make("SoldierSkin", Rgb(214, 164, 124));
  static MaterialPtr rifle = Material::Make("Rifle", Rgb(34, 36, 40));
  static MaterialPtr goggles = [] {
    auto m = Material::Make("Goggles", Rgb(255, 120, 40));
    m->emission = Vec3(0.5f, 0.2f, 0.05f);
    return m;
  }();
  Outfit o{camo, trousers, skin, helmet, SoldierBoots(), true};
  GameObject& torso = Person(root, o);
  Part(torso, "Vest", Box(), vest, Vec3(0.0f, 0.3f, 0.0f), Vec3(0), Vec3(0.44f, 0.34f, 0.27f));
  Part(torso, "Pack", Box(), vest, Vec3(0.0f, 0.32f, -0.17f), Vec3(0), Vec3(0.3f, 0.3f, 0.12f));
  // The result is used without a check, which relies on Person always creating a pivot called
  // "Head". The forearm lookups below depend on its names in the same way.
  Transform* head = torso.transform().FindDeep("Head");
  Part(head->gameObject(), "Goggles", Box(), goggles, Vec3(0.0f, 0.17f, 0.11f), Vec3(0), Vec3(0.18f, 0.05f, 0.02f));
  // Weapons hang from the right hand along the arm, so the shooting pose levels them.
  Transform* fore = torso.transform().FindDeep("RightForearm");
  if (ranged) {
    // The rifle is modelled pointing down the forearm, along -Y. The receiver ends at -0.3, the
    // barrel takes over at -0.28 and runs to -0.64, and the stock points back towards the elbow.
    GameObject& gun = Pivot(fore->gameObject(), "Rifle", Vec3(0.0f, -0.32f, 0.06f));
    Part(gun, "Receiver", Box(), rifle, Vec3(0.0f, -0.1f, 0.0f), Vec3(0), Vec3(0.06f, 0.4f, 0.1f));
    Part(gun, "RifleBarrel", ThinCylinder(), rifle, Vec3(0.0f, -0.46f, 0.0f), Vec3(0), Vec3(0.035f, 0.36f, 0.035f));
    Part(gun, "Magazine", Box(), rifle, Vec3(0.0f, -0.08f, -0.08f), Vec3(0), Vec3(0.05f, 0.1f, 0.14f));
    Part(gun, "Stock", Box(), rifle, Vec3(0.0f, 0.16f, -0.02f), Vec3(0), Vec3(0.05f, 0.16f, 0.1f));
    // Only the ranged soldier gets a muzzle, 0.02 past the barrel's end. The one with the baton
    // has no such pivot, so code that looks for it must allow for that.
    Pivot(gun, "Muzzle", Vec3(0.0f, -0.66f, 0.0f));
  } else {
    GameObject& baton = Pivot(fore->gameObject(), "Baton", Vec3(0.0f, -0.32f, 0.04f));
    Part(baton, "Shaft", ThinCylinder(), rifle, Vec3(0.0f, -0.2f, 0.0f), Vec3(0), Vec3(0.05f, 0.5f, 0.05f));
    Transform* left = torso.transform().FindDeep("LeftForearm");
    // Hung on the left forearm, just outside the sleeve: the sleeve's side is at -0.055 and the
    // shield begins at -0.06.
    Part(left->gameObject(), "Shield", Box(), Material::Make("Shield", Rgb(70, 90, 110)), Vec3(-0.08f, -0.2f, 0.08f),
         Vec3(0), Vec3(0.04f, 0.55f, 0.36f));
  }
}

void BuildCivilianModel(GameObject& root, int variant) {
  static const Vec4 tops[] = {Rgb(230, 70, 70),   Rgb(60, 140, 230), Rgb(250, 200, 60), Rgb(80, 190, 120),
                              Rgb(240, 240, 236), Rgb(170, 90, 200), Rgb(250, 140, 60)};
  static const Vec4 bottoms[] = {Rgb(50, 60, 100), Rgb(40, 40, 46), Rgb(120, 100, 80), Rgb(70, 90, 130),
                                 Rgb(160, 150, 130)};
  static const Vec4 skins[] = {Rgb(240, 200, 170), Rgb(214, 164, 124), Rgb(160, 110, 76), Rgb(110, 74, 50)};
  static const Vec4 hair[] = {Rgb(40, 30, 24), Rgb(120, 80, 40), Rgb(230, 200, 120), Rgb(30, 30, 30), Rgb(160, 60, 30)};
  // A negative variant dresses like its positive twin (-3 as 3), which keeps the table indices
  // below from going negative.
  unsigned v = static_cast<unsigned>(variant < 0 ? -variant : variant);
  // Each modulus is the length of its table and has to change with it. Variant 10 takes top 3,
  // bottom (1 + 10) % 5 = 1, skin 31 % 4 = 3 and hair 23 % 5 = 3. Adding v / 7 shifts the trousers
  // each time the tops start over, so top 0 meets bottoms 0, 3, 1, 4 and 2 in turn. The whole
  // outfit repeats after 140 variants.
  Outfit o{Material::Make("CivilianTop", tops[v % 7]),
           Material::Make("CivilianBottom", bottoms[(v / 7 + v) % 5]),
           Material::Make("CivilianSkin", skins[(v * 3 + 1) % 4]),
           Material::Make("CivilianHair", hair[(v * 2 + 3) % 5]),
           SoldierBoots(),
           false};
  Person(root, o);
}

void BuildPolicemanModel(GameObject& root) {
  static MaterialPtr shirt = Material::Make("PoliceShirt", Rgb(50, 80, 160));
  static MaterialPtr trousers = Material::Make("PoliceTrousers", Rgb(26, 30, 50));
  static MaterialPtr cap = Material::Make("PoliceCap", Rgb(20, 24, 44));
  static MaterialPtr skin = Material::Make("PoliceSkin", Rgb(200, 150, 112));
  static MaterialPtr metal = Material::Make("Pistol", Rgb(30, 30, 34));
  static MaterialPtr badge = Material::Make("PoliceStar", Rgb(240, 200, 60));
  // The last value asks for the helmet shape, so the cap is drawn as a dome with a brim in the
  // cap's colour.
  Outfit o{shirt, trousers, skin, cap, SoldierBoots(), true};
  GameObject& torso = Person(root, o);
  Part(torso, "Badge", Box(), badge, Vec3(-0.1f, 0.4f, 0.115f), Vec3(0), Vec3(0.07f, 0.07f, 0.01f));
  // The belt is 0.02 wider and deeper than the chest, so it shows all the way round.
  Part(torso, "Belt", Box(), metal, Vec3(0.0f, 0.04f, 0.0f), Vec3(0), Vec3(0.42f, 0.06f, 0.24f));
  Transform* fore = torso.transform().FindDeep("RightForearm");
  GameObject& gun = Pivot(fore->gameObject(), "Pistol", Vec3(0.0f, -0.32f, 0.06f));
  Part(gun, "Frame", Box(), metal, Vec3(0.0f, -0.08f, 0.0f), Vec3(0), Vec3(0.05f, 0.2f, 0.08f));
  // Has the same name as the rifle's, so a search for "Muzzle" works on both figures. The frame
  // ends at -0.18, 0.02 short of it.
  Pivot(gun, "Muzzle", Vec3(0.0f, -0.2f, 0.0f));
}

}  // namespace mech::content::models
