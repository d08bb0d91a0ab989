#pragma once
// Vector maths for the whole game. The world is Y-up with +Z forward and +X right; rotations are
// unit quaternions; Euler angles are degrees applied Z, then X, then Y (roll, pitch, yaw), so that
// a yaw of 90 turns +Z forward into +X.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace mech {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

Quat FromEuler(const Vec3& degrees);
Vec3 ToEuler(const Quat& q);  // each component in [0, 360)
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
float Angle(const Quat& a, const Quat& b);         // degrees between two rotations
float AngleBetween(const Vec3& a, const Vec3& b);  // degrees between two directions
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance);
float MoveTowards(float from, float to, float maxDelta);
float Clamp01(float v);
// Counters (hit points, ammunition) take values from messages and the automation driver: a sum
// past 32 bits stops at the limit instead of wrapping to the other sign.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b < 0 ? INT32_MIN : INT32_MAX;
  return sum;
}
inline int32_t SaturatingSub(int32_t a, int32_t b) {
  int32_t diff = 0;
  if (__builtin_sub_overflow(a, b, &diff)) return b > 0 ? INT32_MIN : INT32_MAX;
  return diff;
}
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float DeltaAngle(float current, float target);  // shortest signed difference in degrees
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace mech
