// The robot bull and the pickups.
#include <string>

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/models/models.h"
#include "platform/core/game_object.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"

namespace mech::content::models {
namespace {
using namespace art;
using namespace art::shapes;

// A coin shows its rim and emblem while it is at least this many pixels tall on the screen.
constexpr float kCoinDetailPixels = 12.0f;

// A part made with SkinPart names one of these slots instead of a material, so the skin applied to
// the root decides its colour.
enum Slot { kPrimary = 0, kSecondary = 1, kAccent = 2, kGlow = 3 };

// The emission is the base colour times `strength`. Vec3(c) drops the alpha, so the checkpoint
// beam's 0.28 makes it see-through without dimming its glow: 0.4, 0.9, 1.0 at strength 0.6 emits
// 0.24, 0.54, 0.6.
MaterialPtr Glowing(const char* name, const Vec4& c, float strength) {
  auto m = Material::Make(name, c);
  m->emission = Vec3(c) * strength;
  return m;
}

// A leg hangs from its hip pivot: thigh, knee joint, shin and hoof, 1.05 long.
void BullLeg(GameObject& body, const char* name, const Vec3& hip, bool front) {
  GameObject& leg = Pivot(body, name, hip);
  SkinPart(leg, "Thigh", Box(), kPrimary, Vec3(0.0f, -0.22f, 0.0f), Vec3(0), Vec3(0.34f, 0.5f, 0.42f));
  SkinPart(leg, "Joint", Sphere(), kSecondary, Vec3(0.0f, -0.5f, 0.0f), Vec3(0), Vec3(0.26f));
  // `front` only moves the shin 0.03 ahead or behind, which sets the front pair apart from the
  // rear. The shin reaches down to -0.98 and the hoof begins at -0.94, so the overlap leaves no
  // gap.
  SkinPart(leg, "Shin", Box(), kSecondary, Vec3(0.0f, -0.74f, front ? 0.03f : -0.03f), Vec3(0),
           Vec3(0.24f, 0.48f, 0.26f));
  Part(leg, "Hoof", Box(), palette::DarkMetal(), Vec3(0.0f, -1.0f, 0.04f), Vec3(0), Vec3(0.32f, 0.12f, 0.36f));
}

}  // namespace

// Everything hangs from the Body pivot, legs, head and tail included, so moving that one pivot
// carries the whole bull. The limbs and the tail have pivots of their own, so each can also turn
// by itself.
void BuildAnimalModel(GameObject& root, const Skin& skin) {
  ApplySkin(root, skin);
  GameObject& body = Pivot(root, "Body", Vec3(0.0f, 1.15f, 0.0f));
  SkinPart(body, "Barrel", Box(), kPrimary, Vec3(0.0f, 0.3f, -0.1f), Vec3(0), Vec3(1.2f, 0.8f, 2.2f));
  SkinPart(body, "Hump", Box(), kPrimary, Vec3(0.0f, 0.72f, 0.55f), Vec3(-8.0f, 0, 0), Vec3(1.26f, 0.5f, 0.9f));
  SkinPart(body, "Belly", Box(), kSecondary, Vec3(0.0f, -0.12f, -0.1f), Vec3(0), Vec3(1.0f, 0.2f, 1.9f));
  SkinPart(body, "Spine", Box(), kAccent, Vec3(0.0f, 0.74f, -0.35f), Vec3(0), Vec3(0.2f, 0.1f, 1.5f));
  SkinPart(body, "Haunch", Box(), kSecondary, Vec3(0.0f, 0.35f, -1.1f), Vec3(0), Vec3(1.1f, 0.7f, 0.3f));
  // Both flanks come from one set of numbers, with `side` mirroring x. The barrel is 1.2 wide, so
  // its side is at 0.6, and a plate 0.04 thick centred at 0.62 lies right against it.
  for (float side : {-1.0f, 1.0f}) {
    SkinPart(body, side < 0 ? "PlateLeft" : "PlateRight", Box(), kAccent, Vec3(0.62f * side, 0.35f, 0.3f), Vec3(0),
             Vec3(0.04f, 0.4f, 0.8f));
    SkinPart(body, side < 0 ? "VentLeft" : "VentRight", Box(), kGlow, Vec3(0.63f * side, 0.35f, -0.6f), Vec3(0),
             Vec3(0.03f, 0.12f, 0.5f));
  }
  GameObject& head = Pivot(body, "Head", Vec3(0.0f, 0.55f, 1.1f));
  SkinPart(head, "Skull", Box(), kPrimary, Vec3(0.0f, 0.0f, 0.3f), Vec3(0), Vec3(0.7f, 0.6f, 0.7f));
  SkinPart(head, "Snout", Box(), kSecondary, Vec3(0.0f, -0.14f, 0.72f), Vec3(0), Vec3(0.56f, 0.36f, 0.32f));
  SkinPart(head, "Nostrils", Box(), kGlow, Vec3(0.0f, -0.12f, 0.89f), Vec3(0), Vec3(0.34f, 0.06f, 0.02f));
  for (float side : {-1.0f, 1.0f}) {
    // The skull's front face is at 0.3 + 0.35 = 0.65, so eyes centred at 0.655 and 0.02 thick
    // stand 0.015 proud of it. Set any deeper they would vanish into the skull.
    SkinPart(head, side < 0 ? "EyeLeft" : "EyeRight", Box(), kGlow, Vec3(0.22f * side, 0.1f, 0.655f), Vec3(0),
             Vec3(0.14f, 0.06f, 0.02f));
    // Horns sweep out and forward from the top of the skull.
    SkinPart(head, side < 0 ? "HornLeft" : "HornRight", Cone(), kAccent, Vec3(0.55f * side, 0.32f, 0.35f),
             Vec3(20.0f, 0, -62.0f * side), Vec3(0.18f, 0.7f, 0.18f));
    // The roll changes sign with `side`, so the outer end of each ear droops.
    SkinPart(head, side < 0 ? "EarLeft" : "EarRight", Box(), kSecondary, Vec3(0.4f * side, 0.15f, 0.1f),
             Vec3(0, 0, -20.0f * side), Vec3(0.2f, 0.08f, 0.14f));
  }
  BullLeg(body, "LegFL", Vec3(-0.4f, 0.0f, 0.75f), true);
  BullLeg(body, "LegFR", Vec3(0.4f, 0.0f, 0.75f), true);
  BullLeg(body, "LegRL", Vec3(-0.4f, 0.0f, -0.9f), false);
  BullLeg(body, "LegRR", Vec3(0.4f, 0.0f, -0.9f), false);
  // The tail is built straight back along -Z and the pivot's -35 degree pitch makes it slope down.
  // The rod is turned by 90 degrees because a cylinder's length runs along Y; it then spans 0 to
  // -0.6, with the tip at its end.
  GameObject& tail = Pivot(body, "Tail", Vec3(0.0f, 0.6f, -1.25f), Vec3(-35.0f, 0, 0));
  SkinPart(tail, "TailRod", Cylinder(), kSecondary, Vec3(0.0f, -0.0f, -0.3f), Vec3(90.0f, 0, 0),
           Vec3(0.07f, 0.6f, 0.07f));
  SkinPart(tail, "TailTip", Sphere(), kGlow, Vec3(0.0f, 0.0f, -0.62f), Vec3(0), Vec3(0.14f));
}

// The materials and meshes are static, made on the first call and shared by every later coin, so
// changing one of them at run time changes all coins.
void BuildCoinModel(GameObject& root) {
  static MaterialPtr gold = Glowing("CoinGold", Rgb(255, 196, 40), 0.35f);
  static MaterialPtr face = Glowing("CoinFace", Rgb(255, 226, 110), 0.5f);
  static MaterialPtr rim = Glowing("CoinRim", Rgb(220, 150, 20), 0.25f);
  static MeshPtr disc = MakeCylinder(0.5f, 1.0f, 24);
  // Standing on its edge, facing +Z, 0.9 across.
  Part(root, "Coin", disc, gold, Vec3(0.0f), Vec3(90.0f, 0, 0), Vec3(0.9f, 0.12f, 0.9f));
  // The ring's centre line has radius 0.45, the same as the disc's edge (0.9 across), so the tube
  // wraps that edge and reaches out to 0.5.
  static MeshPtr rimMesh = MakeTorus(0.45f, 0.05f, 24, 6);
  Part(root, "CoinRim", rimMesh, rim, Vec3(0.0f), Vec3(90.0f, 0, 0), Vec3(1.0f));
  // The emblem is 0.16 deep against the disc's 0.12, so it shows by 0.02 on both faces. The 45
  // degree turn makes the square a diamond.
  Part(root, "Emblem", Box(), face, Vec3(0.0f), Vec3(0, 0, 45.0f), Vec3(0.3f, 0.3f, 0.16f));
  // Out in the streets a coin is a few pixels: a twelve-sided gold disc as wide as the rim stands
  // in for the disc, the rim and the emblem (48 triangles instead of 396) until the coin is
  // kCoinDetailPixels tall on the screen, where the rim is still under a pixel wide. A coin is
  // never left out, however far: it is what the player looks for.
  static MeshPtr farDisc = MakeCylinder(0.5f, 1.0f, 12);
  Part(root, "FarCoin", farDisc, gold, Vec3(0.0f), Vec3(90.0f, 0, 0), Vec3(1.0f, 0.12f, 1.0f));
  LOD near, far;
  // Sorts by name: FarCoin goes to the far level and anything else to the near one. It has to run
  // after the last Part call, since a part added later would belong to neither level and not be
  // switched with them.
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true))
    (r->name() == "FarCoin" ? far : near).renderers.emplace_back(r);
  // With both heights at 0, only the near level's pixel minimum decides which of the two is shown.
  near.screenRelativeTransitionHeight = far.screenRelativeTransitionHeight = 0.0f;
  near.minimumPixels = kCoinDetailPixels;
  auto& group = root.AddComponent<LODGroup>();
  // Matches the full width of the rim and of the far disc, 1.0, so the pixel height is measured on
  // the coin as it is drawn.
  group.size = 1.0f;
  group.SetLODs({std::move(near), std::move(far)});
}

// The cross is 0.26 deep and the backing 0.16, so it stands out by 0.05 on both sides and reads
// the same from the front and from behind. Bar and post share one material, so their overlap in
// the middle shows no seam.
void BuildHealthPickupModel(GameObject& root) {
  static MaterialPtr green = Glowing("HealthGreen", Rgb(60, 230, 90), 0.6f);
  static MaterialPtr white = Glowing("HealthWhite", Rgb(240, 255, 240), 0.25f);
  Part(root, "Backing", Box(), white, Vec3(0.0f), Vec3(0), Vec3(0.9f, 0.9f, 0.16f));
  Part(root, "CrossBar", Box(), green, Vec3(0.0f), Vec3(0), Vec3(0.74f, 0.24f, 0.26f));
  Part(root, "CrossPost", Box(), green, Vec3(0.0f), Vec3(0), Vec3(0.24f, 0.74f, 0.26f));
}

void BuildCheckpointModel(GameObject& root) {
  static MaterialPtr ring = Glowing("CheckpointRing", Rgb(60, 220, 255), 1.0f);
  static MaterialPtr gem = Glowing("CheckpointGem", Rgb(255, 220, 60), 0.8f);
  // The lambda runs once and sets the flags before the static keeps the material, so no beam is
  // ever drawn with it half set up.
  static MaterialPtr beam = [] {
    auto m = Glowing("CheckpointBeam", Vec4(0.4f, 0.9f, 1.0f, 0.28f), 0.6f);
    m->transparent = true;
    m->unlit = true;
    return m;
  }();
  static MeshPtr torus = MakeTorus(0.5f, 0.06f, 32, 8);
  Part(root, "GroundRing", torus, ring, Vec3(0.0f, 0.08f, 0.0f), Vec3(0), Vec3(4.0f, 1.5f, 4.0f));
  Part(root, "InnerRing", torus, ring, Vec3(0.0f, 0.08f, 0.0f), Vec3(0), Vec3(2.6f, 1.0f, 2.6f));
  // Centred at 4 and 8 tall, so the beam stands on the ground and ends at 8.
  GameObject& column = Part(root, "Beam", Cylinder(), beam, Vec3(0.0f, 4.0f, 0.0f), Vec3(0), Vec3(1.8f, 8.0f, 1.8f));
  // A shaft of light should not darken the street, so the beam is taken out of the shadow pass.
  column.GetComponent<MeshRenderer>()->castShadows = false;
  Part(root, "Gem", Sphere(), gem, Vec3(0.0f, 2.2f, 0.0f), Vec3(0, 45.0f, 0), Vec3(0.6f, 0.9f, 0.6f));
  // The same torus turned upright round the gem. Its inner radius is 0.44 * 1.6 = 0.70, which
  // clears the gem's half height of 0.45.
  Part(root, "FloatRing", torus, ring, Vec3(0.0f, 2.2f, 0.0f), Vec3(90.0f, 0, 0), Vec3(1.6f, 1.0f, 1.6f));
}

}  // namespace mech::content::models
