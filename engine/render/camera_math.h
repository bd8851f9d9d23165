#pragma once
// Camera projection math shared by the renderer and headless runs. Screen points are pixels
// with the origin at the bottom-left corner. A camera looks along its transform's forward
// (local +z) with local +x to the right of the screen and +y up, the way the game's content
// is laid out: a camera at z = -10 with no rotation sees the x-y plane with x to the right.
#include "engine/physics/ray.h"  // one Ray type for camera rays and physics queries

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A perspective camera as the renderer and the math see it.
struct CameraView {
  glm::vec3 position{0.0f, 0.0f, -10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

namespace camera_math {

glm::vec3 forward(const CameraView& camera);
// World to GL eye space (looking down -z). The flip of z mirrors the picture relative to a
// plain inverse transform, so triangles whose (b-a)x(c-a) points outward are clockwise on
// screen: the renderer culls accordingly.
glm::mat4 viewMatrix(const CameraView& camera);
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

// Ray from the near plane through a screen point (pixels, bottom-left origin).
Ray screenPointToRay(const CameraView& camera, glm::vec2 screenPx, glm::vec2 screenSize);

// x, y in pixels (bottom-left origin); z is the distance in front of the camera along its
// forward axis in world units (negative when the point is behind it).
glm::vec3 worldToScreenPoint(const CameraView& camera, glm::vec3 world, glm::vec2 screenSize);

// The inverse of worldToScreenPoint: a screen point at a given depth in front of the camera.
glm::vec3 screenToWorldPoint(const CameraView& camera, glm::vec3 screen, glm::vec2 screenSize);

}  // namespace camera_math
}  // namespace engine
