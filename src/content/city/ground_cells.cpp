#include "content/city/ground_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/nearest_lights.h"

namespace mech::content::city {
namespace {

// A cut lies this far beyond where a lamp's reach ends on the piece, so the lamp reaches nothing
// past it even after rounding.
constexpr float kCutMargin = 0.05f;
// No cell narrower than this: a sliver saves nothing and costs a draw.
constexpr float kMinCell = 0.5f;
// Cut positions along one axis a piece may have before it is halved first: the search below is
// exact over every cut it is given, and grows with the fourth power of their number.
constexpr int kMaxCutsPerAxis = 14;
// A cell reached by more lamps than a draw takes would drop some of them: kept only when no cut
// can part them.
constexpr float kCrowdPenalty = 1e7f;

// The point-light slots of a near draw's variant: none, two or four (a count is rounded up and the
// missing lights sent dark).
int Slots(int lamps) { return lamps <= 0 ? 0 : lamps <= 2 ? 2 : 4; }

float CellCost(float area, int lamps, const GroundCutCosts& c) {
  float cost = area * (1.0f + 0.5f * static_cast<float>(Slots(lamps))) + c.drawCost;
  if (lamps > c.maxLamps) cost += kCrowdPenalty * static_cast<float>(lamps - c.maxLamps);
  return cost;
}

GroundPiece WithArea(const GroundPiece& p, const Rect& r) { return {r, p.bottom, p.top}; }

// Sorted, one of each, only those that leave at least kMinCell on both sides.
std::vector<float> InnerCuts(std::vector<float> cuts, float from, float to) {
  std::erase_if(cuts, [&](float c) { return c < from + kMinCell || c > to - kMinCell; });
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float a, float b) { return b - a < 1e-3f; }), cuts.end());
  return cuts;
}

// The cheapest way to cut a piece along the given positions into rectangles, each cut running right
// across the rectangle it parts (a guillotine cut), by an exact search over every rectangle the
// positions bound, each worked out once.
class Cutter {
 public:
  Cutter(const GroundPiece& piece, std::vector<LampLight> lamps, std::vector<float> xs, std::vector<float> zs,
         const GroundCutCosts& costs)
      : piece_(piece), lamps_(std::move(lamps)), xs_(std::move(xs)), zs_(std::move(zs)), costs_(costs) {
    const size_t n = xs_.size() * xs_.size() * zs_.size() * zs_.size();
    cost_.assign(n, -1.0f);
    choice_.assign(n, -1);
  }

  void Cut(std::vector<Rect>& out) {
    const int nx = static_cast<int>(xs_.size()) - 1, nz = static_cast<int>(zs_.size()) - 1;
    Solve(0, nx, 0, nz);
    Emit(0, nx, 0, nz, out);
  }

 private:
  size_t Index(int i0, int i1, int j0, int j1) const {
    const size_t nx = xs_.size(), nz = zs_.size();
    return ((static_cast<size_t>(i0) * nx + static_cast<size_t>(i1)) * nz + static_cast<size_t>(j0)) * nz +
           static_cast<size_t>(j1);
  }
  Rect At(int i0, int i1, int j0, int j1) const {
    return {xs_[static_cast<size_t>(i0)], zs_[static_cast<size_t>(j0)], xs_[static_cast<size_t>(i1)],
            zs_[static_cast<size_t>(j1)]};
  }

  float Solve(int i0, int i1, int j0, int j1) {
    const size_t at = Index(i0, i1, j0, j1);
    if (cost_[at] >= 0.0f) return cost_[at];
    const Rect r = At(i0, i1, j0, j1);
    const int lamps = LampsReaching(WithArea(piece_, r), lamps_);
    float best = CellCost(r.width() * r.depth(), lamps, costs_);
    int choice = -1;
    if (lamps > 0) {  // a cell no lamp reaches gains nothing from being cut
      const int nx = static_cast<int>(xs_.size());
      for (int i = i0 + 1; i < i1; i++) {
        const float c = Solve(i0, i, j0, j1) + Solve(i, i1, j0, j1);
        if (c < best - 1e-3f) best = c, choice = i;
      }
      for (int j = j0 + 1; j < j1; j++) {
        const float c = Solve(i0, i1, j0, j) + Solve(i0, i1, j, j1);
        if (c < best - 1e-3f) best = c, choice = nx + j;
      }
    }
    cost_[at] = best;
    choice_[at] = choice;
    return best;
  }

  void Emit(int i0, int i1, int j0, int j1, std::vector<Rect>& out) const {
    const int choice = choice_[Index(i0, i1, j0, j1)];
    const int nx = static_cast<int>(xs_.size());
    if (choice < 0) {
      out.push_back(At(i0, i1, j0, j1));
    } else if (choice < nx) {
      Emit(i0, choice, j0, j1, out);
      Emit(choice, i1, j0, j1, out);
    } else {
      Emit(i0, i1, j0, choice - nx, out);
      Emit(i0, i1, choice - nx, j1, out);
    }
  }

  GroundPiece piece_;
  std::vector<LampLight> lamps_;
  std::vector<float> xs_, zs_;
  GroundCutCosts costs_;
  std::vector<float> cost_;
  std::vector<int> choice_;
};

}  // namespace

Bounds PieceBox(const GroundPiece& piece) {
  const Rect& r = piece.area;
  Bounds b;
  b.center = Vec3(r.centerX(), (piece.bottom + piece.top) * 0.5f, r.centerZ());
  b.extents = Vec3(r.width() * 0.5f, (piece.top - piece.bottom) * 0.5f, r.depth() * 0.5f);
  b.empty = false;
  return b;
}

int LampsReaching(const GroundPiece& piece, const std::vector<LampLight>& lamps) {
  const Bounds box = PieceBox(piece);
  int n = 0;
  for (const LampLight& l : lamps) n += LightReaches(l.position, l.range, box) ? 1 : 0;
  return n;
}

std::vector<Rect> CutByLamps(const GroundPiece& piece, const std::vector<LampLight>& lamps,
                             const GroundCutCosts& costs) {
  const Rect& r = piece.area;
  if (r.empty()) return {};
  std::vector<LampLight> reaching;
  const Bounds box = PieceBox(piece);
  for (const LampLight& l : lamps)
    if (LightReaches(l.position, l.range, box)) reaching.push_back(l);
  if (reaching.empty()) return {r};

  // Where each lamp's reach ends on the top of the piece (the height nearest the lamp), on both axes.
  std::vector<float> xCuts, zCuts;
  for (const LampLight& l : reaching) {
    const float dy = l.position.y - std::clamp(l.position.y, piece.bottom, piece.top);
    const float h2 = l.range * l.range - dy * dy;
    if (h2 <= 0.0f) continue;
    const float h = std::sqrt(h2) + kCutMargin;
    xCuts.insert(xCuts.end(), {l.position.x - h, l.position.x + h});
    zCuts.insert(zCuts.end(), {l.position.z - h, l.position.z + h});
  }
  xCuts = InnerCuts(std::move(xCuts), r.x0, r.x1);
  zCuts = InnerCuts(std::move(zCuts), r.z0, r.z1);

  // Too many positions for the exact search: halve the piece at its middle position first.
  const bool alongX = xCuts.size() >= zCuts.size();
  std::vector<float>& many = alongX ? xCuts : zCuts;
  if (static_cast<int>(many.size()) > kMaxCutsPerAxis) {
    const float at = many[many.size() / 2];
    const Rect a = alongX ? Rect{r.x0, r.z0, at, r.z1} : Rect{r.x0, r.z0, r.x1, at};
    const Rect b = alongX ? Rect{at, r.z0, r.x1, r.z1} : Rect{r.x0, at, r.x1, r.z1};
    std::vector<Rect> out = CutByLamps(WithArea(piece, a), reaching, costs);
    std::vector<Rect> more = CutByLamps(WithArea(piece, b), reaching, costs);
    out.insert(out.end(), more.begin(), more.end());
    return out;
  }

  xCuts.insert(xCuts.begin(), r.x0);
  xCuts.push_back(r.x1);
  zCuts.insert(zCuts.begin(), r.z0);
  zCuts.push_back(r.z1);
  std::vector<Rect> out;
  Cutter(piece, std::move(reaching), std::move(xCuts), std::move(zCuts), costs).Cut(out);
  return out;
}

std::vector<Vec2> ConformingOutline(const Rect& cell, const std::vector<Rect>& neighbours) {
  constexpr float kOnEdge = 1e-4f;
  const Vec2 corners[4] = {{cell.x0, cell.z0}, {cell.x1, cell.z0}, {cell.x1, cell.z1}, {cell.x0, cell.z1}};
  const Rect around = cell.Grown(kOnEdge);
  std::vector<Vec2> out;
  std::vector<Vec2> onEdge;
  for (int e = 0; e < 4; e++) {
    const Vec2 a = corners[e], b = corners[(e + 1) % 4];
    const bool horizontal = a.y == b.y;
    onEdge.clear();
    for (const Rect& n : neighbours) {
      if (!n.Overlaps(around)) continue;  // most of a city's cells are nowhere near
      for (const Vec2 p : {Vec2(n.x0, n.z0), Vec2(n.x1, n.z0), Vec2(n.x1, n.z1), Vec2(n.x0, n.z1)}) {
        const float across = horizontal ? p.y - a.y : p.x - a.x;
        const float along = horizontal ? p.x : p.y;
        const float lo = std::min(horizontal ? a.x : a.y, horizontal ? b.x : b.y);
        const float hi = std::max(horizontal ? a.x : a.y, horizontal ? b.x : b.y);
        if (std::abs(across) < kOnEdge && along > lo + kOnEdge && along < hi - kOnEdge)
          onEdge.push_back(horizontal ? Vec2(p.x, a.y) : Vec2(a.x, p.y));
      }
    }
    // In the order the edge runs, each point once.
    std::sort(onEdge.begin(), onEdge.end(),
              [&](const Vec2& p, const Vec2& q) { return glm::dot(p - a, b - a) < glm::dot(q - a, b - a); });
    onEdge.erase(std::unique(onEdge.begin(), onEdge.end(),
                             [](const Vec2& p, const Vec2& q) { return glm::length(p - q) < kOnEdge; }),
                 onEdge.end());
    out.push_back(a);
    out.insert(out.end(), onEdge.begin(), onEdge.end());
  }
  return out;
}

}  // namespace mech::content::city
