#pragma once
// A smooth path through a list of points (Catmull-Rom: the curve passes through every point),
// open or closed into a loop. Points are in the path object's local space, so moving the object
// moves the whole path; with no points of its own the path runs through its child objects in
// order. Distances along the path come from a table of samples rebuilt when the points change.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class SplinePath : public Behaviour {
  MECH_COMPONENT(SplinePath, Behaviour)

 public:
  SplinePath() { SetThinks(false); }

  std::vector<Vec3> points;  // local space
  bool closed = false;
  int samplesPerSegment = 16;

  // Whole length in world units.
  float length() const;
  int pointCount() const;
  int segmentCount() const;
  // By distance along the path, clamped to [0, length] (wrapped on a closed path).
  Vec3 GetPointAtDistance(float distance) const;
  Vec3 GetTangentAtDistance(float distance) const;  // unit length
  // Both at once, for a follower placing itself every frame (one search of the distance table).
  void GetPointAndTangentAtDistance(float distance, Vec3& point, Vec3& tangent) const;
  // By curve parameter: t in [0, 1] across all segments (not proportional to distance).
  Vec3 GetPoint(float t) const;
  // Distance along the path of the sample nearest to `world`.
  float ClosestDistance(const Vec3& world) const;
  // World position of control point i.
  Vec3 ControlPoint(int i) const;

  static void Bind(TypeBinder<SplinePath>& b);

 private:
  struct Sample {
    float distance;
    float t;  // curve parameter in [0, segmentCount]
    Vec3 position;
  };
  std::vector<Vec3> WorldPoints() const;
  Vec3 Evaluate(const std::vector<Vec3>& pts, float t) const;  // t in [0, segmentCount]
  void Refresh() const;
  float ParamAtDistance(float distance) const;
  Vec3 TangentAtParam(float t) const;

  mutable std::vector<Sample> samples_;
  mutable std::vector<Vec3> cachedLocal_;   // the points the table was built from
  mutable Mat4 cachedMatrix_{1.0f};         // and the path object's pose then
  mutable std::vector<Vec3> cachedPoints_;  // world space
  mutable bool cachedClosed_ = false;
  mutable int cachedSamples_ = 0;
};

}  // namespace mech
