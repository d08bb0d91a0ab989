#pragma once
// The city's ground as plain data: the asphalt (a piece per crossing and per stretch between two),
// the pavements, the plaza, the park lawns and the fields outside the wall, each piece cut into
// cells by the lamps over it (ground_cells.h). The builder makes one renderer per cell.
#include <vector>

#include "content/city/city_plan.h"
#include "content/city/ground_cells.h"
#include "platform/render/per_vertex_lighting.h"

namespace mech {
class GameObject;
}

namespace mech::content::city {

// Heights of the flat layers above the ground plane (the colliders' ground is y = 0): each a
// little above the last so that they never fight for the same pixels.
inline constexpr float kFieldTop = -0.01f;
inline constexpr float kAsphaltTop = 0.02f;
inline constexpr float kPavementTop = 0.09f;
inline constexpr float kLawnTop = kPavementTop + 0.01f;
// How far the fields outside the wall reach.
inline constexpr float kFieldHalf = 450.0f;

enum class GroundKind { Asphalt, Pavement, Plaza, Lawn, Field };

struct GroundSurface {
  GroundKind kind = GroundKind::Asphalt;
  bool slab = false;  // raised pieces with sides down to the street; else a plain top
  std::vector<GroundPiece> pieces;
  std::vector<std::vector<Rect>> cells;  // per piece, covering it
};

// The city's ground surfaces, their pieces cut by the plan's street lamps.
std::vector<GroundSurface> PlanGround(const CityPlan& plan, const GroundCutCosts& costs = {});

// A cut piece farther than where the renderer lights per vertex is drawn whole, since its lamps
// no longer cost per pixel there.
inline constexpr float kPerVertexLightFrom = kPerVertexLightingDistance;
// The view the switch to a whole piece is set for (the game's cameras are about this wide); a
// wider view switches nearer.
inline constexpr float kGroundDetailFieldOfView = 60.0f;

// The ground's renderers: one per cell, with the box of its own piece of ground (under `streets`,
// the fields under `fields`). A cut piece is a level-of-detail group: its cells near, the whole
// piece in one draw once the piece is farther than kPerVertexLightFrom (and a margin).
void BuildGroundCells(GameObject& streets, GameObject& fields, const std::vector<GroundSurface>& surfaces);

}  // namespace mech::content::city
