#pragma once
// The city's ground cut into cells by the lamps over it. A draw adds up, in every one of its
// pixels, each point light it takes (its variant has none, two or four slots), so one mesh of
// asphalt under every lamp paid four lights in all its pixels, and dropped all but the four lamps
// nearest the camera. A cell is a piece of ground small enough that the lamps reaching it are few:
// it takes exactly those (at most four, so none of its pools is ever dropped and a pool crossing a
// cell border looks the same on both sides), and a cell no lamp reaches takes the variant with none.
#include <vector>

#include "content/city/city_props.h"
#include "content/city/rect.h"
#include "platform/render/mesh.h"

namespace mech::content::city {

// A flat piece of ground: its rectangle and the heights its box spans (a raised slab runs from the
// street up to its top, a plain surface has both at its height).
struct GroundPiece {
  Rect area;
  float bottom = 0.0f;
  float top = 0.0f;
};

struct GroundCutCosts {
  // The most lamps a cell may take: the draws' point-light slots.
  int maxLamps = 4;
  // What a draw of its own costs, in square units of ground shaded with no lamp (on a CPU
  // rasteriser tens of microseconds of the driver's time, what a near cell's pixels cost in about
  // that much ground). A lamp slot costs half of a lampless pixel per square unit (a pixel with four
  // is three times one with none).
  float drawCost = 48.0f;
};

// The box a piece's mesh has, as the draws' light selection sees it.
Bounds PieceBox(const GroundPiece& piece);
// How many of `lamps` reach the piece's box (the draws' own test, LightReaches).
int LampsReaching(const GroundPiece& piece, const std::vector<LampLight>& lamps);

// The piece cut into cells that cover it exactly, none overlapping: where cutting saves more shading
// than the draws it adds, and always until no cell is reached by more than `maxLamps` lamps (unless
// lamps crowd so close that no cut parts them). Cuts go where a lamp's reach ends on the piece's top,
// a little beyond, so a lamp that reaches one side of a cut adds nothing on the other.
std::vector<Rect> CutByLamps(const GroundPiece& piece, const std::vector<LampLight>& lamps,
                             const GroundCutCosts& costs = {});

// The outline of `cell` (on the ground plane, x and z), its corners in order round it, with every
// corner of `neighbours` that lies on its edges put in: a surface cut into cells is then drawn
// without T-junctions, whose rounding can open a crack of single pixels between two cells.
std::vector<Vec2> ConformingOutline(const Rect& cell, const std::vector<Rect>& neighbours);

}  // namespace mech::content::city
