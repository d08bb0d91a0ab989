#pragma once
// A view into the world. Screen points are in pixels with the origin at the bottom left of the
// screen, y up; the z of a screen point is the distance in front of the camera along its forward
// axis. Matrices are for OpenGL: the view matrix mirrors Z, because the world is left-handed.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct ViewRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
  MECH_COMPONENT(Camera, Behaviour)

 public:
  Camera();

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  int cullingMask = -1;           // bit i set: objects on layer i are drawn
  float depth = 0.0f;             // cameras draw in increasing depth; later ones draw over
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport: x, y, width, height
  bool hasAudioListener = false;      // the ears of the scene sit on this camera

  // The enabled camera tagged "MainCamera" with the highest depth; among equals, the first one
  // enabled. Null when there is none.
  static Camera* main();
  // Every active and enabled camera, in draw order (depth, then the order they were enabled).
  static std::vector<Camera*> allCameras();

  bool CullsIn(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }

  // The viewport in pixels of the current Screen: x, y, width, height.
  Vec4 pixelRect() const;
  // The height in pixels of what a pass draws into: `targetPixels` where the caller knows it (a
  // render scale below 1 makes the target smaller than the window), else the viewport's.
  float ViewHeightPixels(float targetPixels = 0.0f) const { return targetPixels > 0.0f ? targetPixels : pixelRect().w; }
  float aspect() const;
  Mat4 worldToCameraMatrix() const;  // OpenGL view matrix (camera looks down -Z)
  Mat4 projectionMatrix() const;     // OpenGL clip matrix for this camera's aspect

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;  // 0..1 across this camera's viewport
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  ViewRay ScreenPointToRay(const Vec3& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBinder<Camera>& b);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")
