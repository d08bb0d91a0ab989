/*
 * Builds and takes apart rotations, and steps numbers, vectors and rotations toward a target.
 * Angles are degrees at every function's edge and become radians only around the glm and
 * trigonometric calls. Nothing is kept between calls: SmoothDamp's velocity lives with the caller.
 * ToEuler undoes FromEuler, so the axis order of the two must change together.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace mech {

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat FromEuler(const Vec3& d) { return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward); }

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle would otherwise end just under 360: -0.0001 becomes 359.9999, then 0.
  if (a >= 359.9995f || a == 0.0f) a = 0.0f;  // also turns -0 into 0
  return a;
}

Vec3 ToEuler(const Quat& qIn) {
  // Inverse of FromEuler: R = Ry * Rx * Rz.
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; R(1,2) = -sin(x)
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 both atan2 pairs below shrink toward zero, and only a combined yaw and roll
  // can be recovered.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  if (glm::length(forwardIn) < 1e-6f) return Identity();
  Vec3 f = glm::normalize(forwardIn);
  Vec3 up = upIn;
  // An up parallel to f would give a zero cross product, so another axis stands in: for f = (0, 1,
  // 0) it is kForward.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.y) < 0.9f ? kUp : kForward;
  Vec3 r = glm::normalize(glm::cross(up, f));
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Differences under about 0.16 degrees count as 0, which makes RotateTowards land exactly on its
  // target.
  return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

float AngleBetween(const Vec3& a, const Vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.0f;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  float t = std::min(1.0f, maxDegrees / angle);
  return glm::slerp(from, to, t);
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len <= maxDistance || len < 1e-9f) return to;
  return from + d / len * maxDistance;
}

float MoveTowards(float from, float to, float maxDelta) {
  if (std::abs(to - from) <= maxDelta) return to;
  return from + (to > from ? maxDelta : -maxDelta);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

// floor brings negative input into range too: Repeat(-90, 360) is -90 + 360 = 270.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

// From 350 to 10, -340 repeats to 20; from 10 to 350, 340 becomes -20.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), the decay of a critically damped spring.
  float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * expo;
  float out = target + (change + temp) * expo;
  // True when out has passed target, so the motion stops there with zero velocity.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

}  // namespace mech
