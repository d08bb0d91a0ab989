/*
 * Holds the colour tables for the four player forms and turns a chosen row into the materials that
 * a model's parts read by slot. FormSkins picks the table, SkinMaterials converts one row, and
 * SkinChoices converts a whole table in rotated order. ApplySkin takes the same conversion and
 * hands the list to the art kit, so the slot order is fixed in one place.
 */
#include <algorithm>

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/models/models.h"
#include "platform/core/game_object.h"

namespace mech::content::models {
namespace {
// All four arguments have the same type, so swapping two still compiles; keep the order of Skin's
// fields.
Skin S(Vec4 primary, Vec4 secondary, Vec4 accent, Vec4 emissive) { return {primary, secondary, accent, emissive}; }

// Seven looks per form, each a bold main colour over a darker or lighter frame, with an accent
// and a glow that stand out from both.
const std::vector<Skin> kRobot = {
    S(Rgb(214, 48, 42), Rgb(170, 178, 190), Rgb(246, 190, 30), Rgb(90, 230, 255)),    // red and steel
    S(Rgb(36, 102, 220), Rgb(236, 238, 242), Rgb(250, 120, 30), Rgb(120, 240, 255)),  // blue and white
    S(Rgb(64, 180, 84), Rgb(46, 52, 58), Rgb(210, 240, 60), Rgb(255, 230, 80)),       // green and charcoal
    S(Rgb(140, 70, 200), Rgb(200, 204, 214), Rgb(250, 90, 170), Rgb(255, 80, 220)),   // violet and silver
    S(Rgb(250, 140, 30), Rgb(60, 62, 70), Rgb(40, 190, 190), Rgb(255, 170, 60)),      // orange and gunmetal
    S(Rgb(240, 240, 236), Rgb(40, 70, 150), Rgb(220, 40, 40), Rgb(80, 160, 255)),     // white and navy
    S(Rgb(34, 34, 40), Rgb(200, 160, 60), Rgb(200, 30, 40), Rgb(255, 50, 40)),        // black and gold
};
// Row order matters, because SkinChoices counts from a row's position; moving a row changes which
// look a choice number gives.
const std::vector<Skin> kCar = {
    S(Rgb(230, 40, 40), Rgb(30, 30, 34), Rgb(250, 250, 250), Rgb(255, 220, 120)),
    S(Rgb(250, 200, 30), Rgb(30, 30, 34), Rgb(20, 20, 24), Rgb(255, 240, 170)),
    S(Rgb(30, 120, 230), Rgb(230, 232, 236), Rgb(250, 250, 250), Rgb(120, 220, 255)),
    S(Rgb(40, 190, 110), Rgb(28, 30, 34), Rgb(240, 240, 60), Rgb(170, 255, 120)),
    S(Rgb(240, 110, 20), Rgb(50, 52, 60), Rgb(20, 20, 24), Rgb(255, 180, 80)),
    S(Rgb(170, 60, 210), Rgb(30, 30, 40), Rgb(80, 230, 230), Rgb(255, 90, 230)),
    S(Rgb(236, 236, 240), Rgb(40, 44, 52), Rgb(220, 30, 40), Rgb(140, 200, 255)),
};
const std::vector<Skin> kJet = {
    S(Rgb(150, 160, 172), Rgb(80, 88, 100), Rgb(220, 40, 40), Rgb(255, 140, 40)),    // grey fighter
    S(Rgb(36, 80, 170), Rgb(230, 232, 238), Rgb(250, 200, 40), Rgb(110, 200, 255)),  // navy and white
    S(Rgb(96, 112, 64), Rgb(60, 70, 44), Rgb(230, 200, 60), Rgb(255, 160, 50)),      // olive
    S(Rgb(220, 40, 40), Rgb(245, 245, 245), Rgb(30, 30, 36), Rgb(255, 110, 60)),     // display red
    S(Rgb(30, 32, 38), Rgb(70, 74, 84), Rgb(250, 120, 20), Rgb(200, 90, 255)),       // stealth black
    S(Rgb(250, 190, 30), Rgb(40, 40, 46), Rgb(30, 160, 230), Rgb(255, 220, 90)),     // yellow
    S(Rgb(40, 180, 190), Rgb(236, 240, 244), Rgb(240, 80, 140), Rgb(90, 255, 230)),  // teal
};
const std::vector<Skin> kAnimal = {
    S(Rgb(150, 96, 56), Rgb(70, 60, 56), Rgb(240, 220, 180), Rgb(255, 60, 40)),     // bronze bull
    S(Rgb(60, 64, 72), Rgb(170, 176, 186), Rgb(250, 190, 30), Rgb(255, 190, 40)),   // iron
    S(Rgb(200, 40, 40), Rgb(40, 40, 46), Rgb(240, 240, 240), Rgb(255, 80, 60)),     // red
    S(Rgb(50, 140, 220), Rgb(30, 40, 60), Rgb(230, 236, 244), Rgb(100, 230, 255)),  // ice
    S(Rgb(80, 170, 70), Rgb(50, 60, 40), Rgb(240, 200, 60), Rgb(200, 255, 80)),     // jungle
    S(Rgb(240, 236, 226), Rgb(180, 150, 90), Rgb(200, 60, 60), Rgb(255, 120, 80)),  // ivory
    S(Rgb(120, 50, 160), Rgb(30, 26, 40), Rgb(250, 160, 40), Rgb(255, 60, 220)),    // violet
};
}  // namespace

// The returned reference points at a table that lives as long as the program, so callers may keep
// it.
const std::vector<Skin>& FormSkins(int form) {
  switch (form) {
    case 1:
      return kCar;
    case 2:
      return kJet;
    case 3:
      return kAnimal;
    default:
      return kRobot;
  }
}

std::vector<MaterialPtr> SkinMaterials(const Skin& skin) {
  auto glow = Material::Make("SkinGlow", skin.emissive);
  // The glow emits a fifth more than its colour: an emissive of (0.3, 0.9, 1.0) becomes (0.36,
  // 1.08, 1.2), and alpha is dropped.
  glow->emission = Vec3(skin.emissive) * 1.2f;
  // List position is the slot number, so this order must match the Slot enum used by the vehicle
  // builders.
  return {Material::Make("SkinPrimary", skin.primary), Material::Make("SkinSecondary", skin.secondary),
          Material::Make("SkinAccent", skin.accent), glow};
}

// A negative start is raised to 0 before the unsigned cast, which would otherwise make it huge,
// and a large one wraps. With seven rows, first = 5 gives rows 5, 6, 0, 1, 2, 3, 4, and first = 9
// starts at row 2.
std::vector<std::vector<MaterialPtr>> SkinChoices(int form, int first) {
  const std::vector<Skin>& skins = FormSkins(form);
  std::vector<std::vector<MaterialPtr>> out;
  for (size_t k = 0; k < skins.size(); k++)
    out.push_back(SkinMaterials(skins[(static_cast<size_t>(std::max(0, first)) + k) % skins.size()]));
  return out;
}

void ApplySkin(GameObject& root, const Skin& skin) { art::SetSkin(root, SkinMaterials(skin)); }

}  // namespace mech::content::models
