#pragma once
// The city's colours: facades with window patterns, streets, pavements, the plaza, parks and
// street furniture. Shared across builds; a building that needs its own window spacing copies
// its facade (see FacadeFor).
#include <vector>

#include "platform/render/material.h"

namespace mech::content::city {

struct CityMaterials {
  std::vector<MaterialPtr> facades;     // kFacadeCount of them; the last ones are glass towers
  std::vector<MaterialPtr> shopfronts;  // the ground-floor band
  std::vector<MaterialPtr> roofs;       // gravel, tar, green and terracotta roofs
  MaterialPtr trim, roof, roofDark, asphalt, marking, markingYellow, pavement, kerb, plaza, grass, outerGrass;
  // White: the street paint's mesh carries the colours of marking and markingYellow per vertex.
  MaterialPtr streetPaint;
  MaterialPtr wall, ramp, rampStripe;
  MaterialPtr lampPole, lampGlow, trunk, bench, benchMetal, barrier, hydrant, planter, water, stone;
  MaterialPtr acUnit, fan, tank, antennaTip;
  std::vector<MaterialPtr> leaves;   // tree crowns: green, light green, conifer, autumn
  std::vector<MaterialPtr> flowers;  // planter blooms
};

const CityMaterials& Materials();

// A copy of a facade whose windows repeat every `storey` units, so that rows of windows fit the
// building's height exactly.
MaterialPtr FacadeFor(const MaterialPtr& facade, float storey);

}  // namespace mech::content::city
