/*
 * Defines the shared materials behind the palette functions: plain colours, two-colour procedural
 * patterns and emissive lights. Each swatch function builds its material on the first call and
 * hands back the same one from then on. Changing one through its pointer therefore shows on
 * everything that uses it.
 */
#include "content/art/palette.h"

namespace mech::content::art::palette {
namespace {
// The colours passed in go to the two texture fields; the base colour stays plain white.
MaterialPtr Patterned(const char* name, ProceduralTexture kind, const Vec4& a, const Vec4& b, float scale) {
  auto m = Material::Make(name, Vec4(1.0f));
  m->texture = kind;
  m->textureColorA = a;
  m->textureColorB = b;
  m->textureScale = scale;
  return m;
}
MaterialPtr Glowing(const char* name, const Vec4& color, float strength) {
  auto m = Material::Make(name, color);
  // Vec3(color) drops alpha, so strength scales just the three colour channels and may push them
  // above 1: Glow's blue is 255/255 * 1.2 = 1.2, its red 90/255 * 1.2 = about 0.42.
  m->emission = Vec3(color) * strength;
  return m;
}
}  // namespace

MaterialPtr Solid(const std::string& name, const Vec4& color) { return Material::Make(name, color); }

// The function-local static is initialised once, even if several threads make the first call
// together, and lives until program exit, so the returned reference stays valid until then. Commas
// inside expr do not split the macro argument because they sit within the parentheses of a call.
#define MECH_SWATCH(fn, expr)      \
  const MaterialPtr& fn() {        \
    static MaterialPtr m = (expr); \
    return m;                      \
  }

MECH_SWATCH(Steel, Solid("Steel", Rgb(168, 176, 186)))
MECH_SWATCH(DarkMetal, Solid("DarkMetal", Rgb(58, 62, 70)))
MECH_SWATCH(RobotRed, Solid("RobotRed", Rgb(214, 48, 42)))
MECH_SWATCH(RobotBlue, Solid("RobotBlue", Rgb(40, 96, 210)))
MECH_SWATCH(RobotYellow, Solid("RobotYellow", Rgb(246, 190, 30)))
MECH_SWATCH(RobotGreen, Solid("RobotGreen", Rgb(60, 170, 80)))
MECH_SWATCH(Glow, Glowing("Glow", Rgb(90, 230, 255), 1.2f))
MECH_SWATCH(Headlight, Glowing("Headlight", Rgb(255, 246, 200), 1.0f))
MECH_SWATCH(Taillight, Glowing("Taillight", Rgb(255, 40, 30), 0.9f))
MECH_SWATCH(Glass, Solid("Glass", Rgb(70, 110, 140)))
MECH_SWATCH(Tyre, Solid("Tyre", Rgb(28, 28, 30)))
MECH_SWATCH(CarPaint, Solid("CarPaint", Rgb(230, 120, 20)))
MECH_SWATCH(PoliceBlue, Solid("PoliceBlue", Rgb(30, 50, 130)))
MECH_SWATCH(ArmyGreen, Solid("ArmyGreen", Rgb(86, 104, 56)))
MECH_SWATCH(Camo, Patterned("Camo", ProceduralTexture::Noise, Rgb(92, 110, 60), Rgb(60, 70, 40), 2.5f))
MECH_SWATCH(Skin, Solid("Skin", Rgb(222, 170, 130)))
MECH_SWATCH(Cloth, Solid("Cloth", Rgb(60, 80, 120)))
MECH_SWATCH(Fur, Patterned("Fur", ProceduralTexture::Noise, Rgb(150, 100, 60), Rgb(110, 70, 40), 6.0f))
MECH_SWATCH(Asphalt, Patterned("Asphalt", ProceduralTexture::Noise, Rgb(62, 64, 70), Rgb(50, 52, 58), 1.5f))
MECH_SWATCH(RoadLine, Solid("RoadLine", Rgb(240, 220, 120)))
MECH_SWATCH(Sidewalk, Patterned("Sidewalk", ProceduralTexture::Checker, Rgb(176, 172, 164), Rgb(156, 152, 146), 1.0f))
MECH_SWATCH(Grass, Patterned("Grass", ProceduralTexture::Noise, Rgb(96, 160, 70), Rgb(74, 130, 56), 0.6f))
MECH_SWATCH(Concrete, Solid("Concrete", Rgb(180, 176, 168)))
MECH_SWATCH(BrickBuilding,
            Patterned("BrickBuilding", ProceduralTexture::Windows, Rgb(178, 92, 70), Rgb(250, 226, 150), 0.5f))
MECH_SWATCH(GlassTower, Patterned("GlassTower", ProceduralTexture::Windows, Rgb(120, 150, 175), Rgb(40, 70, 100), 0.7f))
MECH_SWATCH(Roof, Solid("Roof", Rgb(90, 86, 84)))
MECH_SWATCH(Leaves, Solid("Leaves", Rgb(50, 130, 60)))
MECH_SWATCH(Wood, Solid("Wood", Rgb(120, 80, 50)))

#undef MECH_SWATCH

}  // namespace mech::content::art::palette
