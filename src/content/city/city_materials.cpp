/*
 * Builds the set of materials the city is drawn with and keeps it for the life of the program.
 * Small helpers turn colours into plain, patterned, glowing or windowed materials, and one
 * function fills every slot with them. That function runs once, on the first request, and later
 * requests get the same set, so its materials are shared by whatever uses them. A building that
 * needs other window spacing takes its own copy instead of changing the shared facade.
 */
#include "content/city/city_materials.h"

#include "content/art/palette.h"
#include "content/city/city_plan.h"

namespace mech::content::city {
namespace {
MaterialPtr Flat(const char* name, const Vec4& c) { return Material::Make(name, c); }
// The base colour stays white; the two shades go into textureColorA and textureColorB, so the
// order of a and b matters.
MaterialPtr Pattern(const char* name, ProceduralTexture kind, const Vec4& a, const Vec4& b, float scale) {
  auto m = Material::Make(name, Vec4(1.0f));
  m->texture = kind;
  m->textureColorA = a;
  m->textureColorB = b;
  m->textureScale = scale;
  return m;
}
// Emission is the base colour times strength, with alpha dropped: at 0.25 the water gives off a
// quarter of its colour, while the lamp's 1.1 goes slightly beyond it.
MaterialPtr Glowing(const char* name, const Vec4& c, float strength) {
  auto m = Material::Make(name, c);
  m->emission = Vec3(c) * strength;
  return m;
}
// The scale is the inverse of the storey height: the default 3.0 gives about 0.33, and the 2.2 of
// the glass facades about 0.45, so their rows sit closer together.
MaterialPtr Windows(const char* name, const Vec4& wall, const Vec4& glass, float storey = 3.0f) {
  return Pattern(name, ProceduralTexture::Windows, wall, glass, 1.0f / storey);
}

CityMaterials Make() {
  CityMaterials m;
  // The planner stores facades as indices and draws glass ones from kGlassFacadeFirst up to
  // kFacadeCount, so the glass entries must stay together at the end and the length must match
  // that count.
  m.facades = {
      Windows("FacadeTerracotta", Rgb(198, 104, 76), Rgb(250, 226, 168)),
      Windows("FacadeCream", Rgb(236, 222, 188), Rgb(72, 112, 152)),
      Windows("FacadeTeal", Rgb(62, 156, 154), Rgb(226, 240, 248)),
      Windows("FacadeSalmon", Rgb(238, 146, 124), Rgb(58, 80, 112)),
      Windows("FacadeMustard", Rgb(228, 184, 72), Rgb(66, 88, 120)),
      Windows("FacadeMint", Rgb(146, 206, 174), Rgb(40, 72, 96)),
      Windows("FacadeLavender", Rgb(166, 146, 206), Rgb(250, 232, 182)),
      Windows("FacadeBrick", Rgb(156, 64, 52), Rgb(250, 214, 146)),
      Windows("GlassSteel", Rgb(96, 134, 176), Rgb(30, 62, 104), 2.2f),
      Windows("GlassAqua", Rgb(86, 178, 200), Rgb(20, 84, 116), 2.2f),
      Windows("GlassSilver", Rgb(196, 204, 214), Rgb(52, 84, 126), 2.2f),
      Windows("GlassBronze", Rgb(156, 124, 92), Rgb(42, 52, 72), 2.2f),
  };
  m.shopfronts = {
      Windows("ShopNavy", Rgb(40, 52, 88), Rgb(150, 200, 230), 3.2f),
      Windows("ShopWine", Rgb(120, 36, 52), Rgb(250, 220, 170), 3.2f),
      Windows("ShopForest", Rgb(34, 96, 64), Rgb(210, 236, 220), 3.2f),
      Windows("ShopCharcoal", Rgb(54, 56, 62), Rgb(255, 200, 120), 3.2f),
      Windows("ShopOrange", Rgb(226, 110, 40), Rgb(70, 90, 110), 3.2f),
  };
  m.trim = Flat("Trim", Rgb(226, 220, 208));
  m.roof = Pattern("RoofGravel", ProceduralTexture::Noise, Rgb(128, 124, 120), Rgb(100, 98, 96), 1.2f);
  m.roofDark = Flat("RoofDark", Rgb(84, 82, 86));
  // The first entry is the same material as m.roof, not a copy, so m.roof must be set before this
  // line.
  m.roofs = {m.roof, Pattern("RoofTar", ProceduralTexture::Noise, Rgb(78, 80, 88), Rgb(62, 64, 70), 1.0f),
             Pattern("RoofGreen", ProceduralTexture::Noise, Rgb(96, 150, 96), Rgb(74, 120, 76), 0.8f),
             Pattern("RoofTerracotta", ProceduralTexture::Checker, Rgb(186, 96, 70), Rgb(164, 82, 60), 1.0f)};
  m.asphalt = Pattern("CityAsphalt", ProceduralTexture::Noise, Rgb(66, 68, 76), Rgb(50, 52, 60), 1.1f);
  m.marking = Flat("LaneMarking", Rgb(238, 238, 228));
  m.markingYellow = Flat("LaneMarkingYellow", Rgb(246, 200, 56));
  m.streetPaint = Flat("StreetPaint", Vec4(1.0f));
  m.pavement = Pattern("Pavement", ProceduralTexture::Checker, Rgb(172, 168, 160), Rgb(156, 152, 146), 0.5f);
  m.kerb = Flat("Kerb", Rgb(150, 150, 154));
  m.plaza = Pattern("PlazaTiles", ProceduralTexture::Checker, Rgb(196, 178, 148), Rgb(168, 122, 100), 0.7f);
  m.grass = Pattern("ParkGrass", ProceduralTexture::Noise, Rgb(104, 176, 72), Rgb(78, 146, 58), 0.7f);
  m.outerGrass = Pattern("OuterGrass", ProceduralTexture::Noise, Rgb(96, 150, 70), Rgb(72, 120, 56), 0.3f);
  m.wall = Pattern("PerimeterWall", ProceduralTexture::Stripes, Rgb(176, 170, 160), Rgb(150, 146, 138), 0.25f);
  m.ramp = Pattern("Ramp", ProceduralTexture::Stripes, Rgb(236, 160, 40), Rgb(210, 130, 30), 1.0f);
  m.rampStripe = Pattern("RampEdge", ProceduralTexture::Stripes, Rgb(250, 210, 40), Rgb(30, 30, 34), 1.5f);
  m.lampPole = Flat("LampPole", Rgb(46, 64, 66));
  m.lampGlow = Glowing("LampGlow", Rgb(255, 236, 180), 1.1f);
  m.trunk = Flat("Trunk", Rgb(116, 80, 52));
  m.bench = Flat("BenchWood", Rgb(170, 110, 60));
  m.benchMetal = Flat("BenchMetal", Rgb(40, 44, 50));
  m.barrier = Pattern("Barrier", ProceduralTexture::Stripes, Rgb(214, 44, 40), Rgb(244, 244, 240), 1.2f);
  m.hydrant = Flat("Hydrant", Rgb(220, 40, 36));
  m.planter = Flat("Planter", Rgb(170, 160, 150));
  m.water = Glowing("Water", Rgb(70, 160, 226), 0.25f);
  m.stone = Flat("Stone", Rgb(206, 200, 190));
  m.acUnit = Flat("AirConditioner", Rgb(200, 204, 208));
  m.fan = Flat("Fan", Rgb(60, 64, 70));
  m.tank = Flat("WaterTank", Rgb(140, 96, 62));
  m.antennaTip = Glowing("AntennaTip", Rgb(255, 40, 40), 1.5f);
  // The order matches the numbers from TreeVariant in the planner: a roll of 0.8 gives 2, the
  // conifer.
  m.leaves = {Flat("LeavesGreen", Rgb(58, 150, 62)), Flat("LeavesLight", Rgb(118, 184, 70)),
              Flat("LeavesConifer", Rgb(40, 110, 64)), Flat("LeavesAutumn", Rgb(226, 136, 50))};
  m.flowers = {Flat("FlowerPink", Rgb(240, 100, 160)), Flat("FlowerYellow", Rgb(250, 214, 50)),
               Flat("FlowerViolet", Rgb(150, 90, 220)), Flat("FlowerRed", Rgb(230, 50, 50))};
  return m;
}
}  // namespace

// The const covers the set and its pointers, not the materials behind them: a write through one
// shows wherever it is shared.
const CityMaterials& Materials() {
  static const CityMaterials m = Make();
  return m;
}

// Needs a non-null facade and a storey above zero. Each call allocates a new material that differs
// only in scale: a 10-unit wall with three rows passes 3.33 and gets 0.3.
MaterialPtr FacadeFor(const MaterialPtr& facade, float storey) {
  auto copy = std::make_shared<Material>(*facade);
  copy->textureScale = 1.0f / storey;
  return copy;
}

}  // namespace mech::content::city
