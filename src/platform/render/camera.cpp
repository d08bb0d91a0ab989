/*
 * Turns a camera's transform and lens settings into view and projection matrices, and converts
 * points between world, viewport and screen space. Screen conversions are viewport conversions
 * scaled by the pixel rectangle, and picking rays are built from two of them. Enabling a camera
 * adds it to the RenderWorld, which the static lookups then query.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/application.h"
#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_world.h"

namespace mech {

Camera::Camera() { SetThinks(false); }

// Null also when there is no engine or no RenderWorld, so callers must check the result.
Camera* Camera::main() {
  Engine* engine = Engine::TryGet();
  if (!engine) return nullptr;
  auto* world = engine->FindSystem<RenderWorld>();
  return world ? world->MainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  Engine* engine = Engine::TryGet();
  if (!engine) return {};
  auto* world = engine->FindSystem<RenderWorld>();
  return world ? world->CamerasInDrawOrder() : std::vector<Camera*>{};
}

// A rect of {0.5, 0, 0.5, 1} on a 1920 by 1080 screen gives {960, 0, 960, 1080}.
Vec4 Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
  Vec4 r = pixelRect();
  // A viewport without height counts as square, which avoids dividing by zero.
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  // Position and rotation only: a scaled parent must not squash the view.
  Mat4 camToWorld = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The scale flips Z after the inverse: a point 5 units ahead has local z = 5 and ends at -5,
  // where OpenGL looks.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClipPlane,
                      farClipPlane);
  return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  // No Z flip here, unlike the view matrix, so z is positive in front of the camera.
  Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  // In perspective the half height grows with depth: 60 degrees at z = 10 gives about 5.77. Behind
  // the camera it turns negative and mirrors x and y, so check z before using them.
  float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * local.z;
  float halfW = halfH * aspect();
  // In perspective, a point level with the camera has no projection; the viewport's centre stands
  // in for it.
  if (std::abs(halfH) < 1e-12f) return {0.5f, 0.5f, local.z};
  return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

// Undoes WorldToViewportPoint, with z as the depth; in perspective, z = 0 gives the camera's
// position whatever x and y are.
Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  float z = viewport.z;
  float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * z;
  float halfW = halfH * aspect();
  Vec3 local{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec4 r = pixelRect();
  // An empty viewport maps to its centre instead of dividing by zero.
  Vec3 v{r.z > 0 ? (screen.x - r.x) / r.z : 0.5f, r.w > 0 ? (screen.y - r.y) / r.w : 0.5f, screen.z};
  return ViewportToWorldPoint(v);
}

// Two depths one unit apart give the direction for both projections: rays spread in perspective
// and run parallel in orthographic. The origin lies on the near plane, not at the camera.
ViewRay Camera::ScreenPointToRay(const Vec3& screen) const {
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

void Camera::OnEnable() { gameObject().engine().System<RenderWorld>().Add(this); }
void Camera::OnDisable() {
  // The lookup may find no RenderWorld, and then there is nothing to leave.
  if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

void Camera::Bind(TypeBinder<Camera>& b) {
  // A new field must be added to this chain to be bound.
  b.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Field("hasAudioListener", &Camera::hasAudioListener);
}

}  // namespace mech
