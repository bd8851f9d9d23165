/*
 * Maps between world space and screen pixels, and builds the matrices for rendering the same view.
 * Camera space here has +z in front, so depth is positive ahead of the camera. rayThrough is the
 * shared step from pixel to world direction, and worldToScreenPoint runs the same arithmetic
 * backwards.
 */
#include "engine/render/camera_math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::camera_math {

namespace {

float safeAspect(glm::vec2 size) { return size.y > 0.0f ? size.x / size.y : 1.0f; }

// Direction in world space through a screen point, not normalised, with unit depth along
// the camera's forward axis.
glm::vec3 rayThrough(const CameraView& camera, glm::vec2 screenPx, glm::vec2 screenSize) {
  const float aspect = safeAspect(screenSize);
  const float tanHalf = glm::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const glm::vec2 ndc = screenSize.x > 0.0f && screenSize.y > 0.0f
                            ? screenPx / screenSize * 2.0f - 1.0f
                            : glm::vec2(0.0f);
  // With a 90 degree field of view on a 200 x 100 screen, pixel (200, 50) has ndc (1, 0), tanHalf
  // 1 and aspect 2, giving (2, 0, 1).
  const glm::vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
  return camera.rotation * local;
}

}  // namespace

glm::vec3 forward(const CameraView& camera) {
  return camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::mat4 viewMatrix(const CameraView& camera) {
  const glm::mat4 world =
      glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  // The z flip turns +z in front into the -z that glm::perspective looks along by default. It also
  // mirrors the space, which reverses the winding of triangles on screen.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 projectionMatrix(const CameraView& camera, float aspect) {
  return glm::perspective(glm::radians(camera.fieldOfView), aspect > 0.0f ? aspect : 1.0f,
                          camera.nearClip, camera.farClip);
}

Ray screenPointToRay(const CameraView& camera, glm::vec2 screenPx, glm::vec2 screenSize) {
  const glm::vec3 through = rayThrough(camera, screenPx, screenSize);
  Ray ray;
  // Because through has unit depth, this scaling lands exactly on the near plane, also off centre;
  // normalising first would fall short of it.
  ray.origin = camera.position + through * camera.nearClip;
  ray.direction = glm::normalize(through);
  return ray;
}

glm::vec3 worldToScreenPoint(const CameraView& camera, glm::vec3 world, glm::vec2 screenSize) {
  const glm::vec3 local = glm::inverse(camera.rotation) * (world - camera.position);
  const float depth = local.z;
  const float tanHalf = glm::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float aspect = safeAspect(screenSize);
  // A point level with the camera has no projection, so the screen centre stands in for dividing
  // by almost zero.
  if (glm::abs(depth) < 1e-6f) return {screenSize * 0.5f, depth};
  const glm::vec2 ndc(local.x / (depth * tanHalf * aspect), local.y / (depth * tanHalf));
  return {(ndc + 1.0f) * 0.5f * screenSize, depth};
}

glm::vec3 screenToWorldPoint(const CameraView& camera, glm::vec3 screen, glm::vec2 screenSize) {
  // screen.z is depth along the forward axis, not length along the ray, matching the z that
  // worldToScreenPoint returns.
  return camera.position + rayThrough(camera, glm::vec2(screen), screenSize) * screen.z;
}

}  // namespace engine::camera_math
