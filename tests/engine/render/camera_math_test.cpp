/*
 * Checks the camera's conversions between world points and screen pixels against each other and
 * against the projection and view matrices. Each pose becomes a CameraView; points at known
 * offsets from it are projected, and the result is turned back into a ray and a world point.
 * Agreement both ways catches a flipped axis or a wrong aspect ratio that one direction alone
 * could hide.
 */
#include <gtest/gtest.h>

#include "engine/render/camera_math.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {

// A portrait screen: its centre is (270, 480) and its width over height is 0.5625.
const glm::vec2 kScreen(540.0f, 960.0f);

struct Pose {
  const char* name;
  glm::vec3 position;
  glm::vec3 eulerDegrees;
  float fov;
};

const Pose kPoses[] = {
    {"straight", {0, 0, -10}, {0, 0, 0}, 60},
    {"tilted down", {1, 6, -12}, {25, 0, 0}, 45},
    {"turned and rolled", {-3, 2, 4}, {-10, 140, 15}, 75},
    {"narrow", {0, 1, -40}, {0, 3, 0}, 20},
};

// glm builds a quaternion from Euler angles in radians, hence the conversion. The clip planes keep
// the CameraView defaults.
CameraView make(const Pose& p) {
  CameraView c;
  c.position = p.position;
  c.rotation = glm::quat(glm::radians(p.eulerDegrees));
  c.fieldOfView = p.fov;
  return c;
}

}  // namespace

TEST(CameraMath, WorldToScreenThenRayPassesThroughThePoint) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const CameraView cam = make(pose);
    const glm::vec3 fwd = camera_math::forward(cam);
    const glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0),
                    up = cam.rotation * glm::vec3(0, 1, 0);
    for (const glm::vec3 offset :
         {glm::vec3(0, 0, 5), glm::vec3(1.5f, -2, 8), glm::vec3(-3, 4, 20)}) {
      // The offset is measured along the camera's own axes, so offset.z is the depth that
      // worldToScreenPoint has to return in z.
      const glm::vec3 world = cam.position + right * offset.x + up * offset.y + fwd * offset.z;
      const glm::vec3 s = camera_math::worldToScreenPoint(cam, world, kScreen);
      EXPECT_NEAR(s.z, offset.z, 1e-3f);
      const Ray ray = camera_math::screenPointToRay(cam, glm::vec2(s), kScreen);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // Ray starts on the near plane and passes through the world point.
      EXPECT_NEAR(glm::dot(ray.origin - cam.position, fwd), cam.nearClip, 1e-4f);
      // The direction has unit length, so this dot product is the distance along the ray to the
      // spot nearest the point.
      const float t = glm::dot(world - ray.origin, ray.direction);
      // The tolerance grows with depth, as float error does: 0.005 at depth 5, 0.02 at depth 20.
      EXPECT_LT(glm::length(ray.getPoint(t) - world), 1e-3f * offset.z);
      const glm::vec3 back = camera_math::screenToWorldPoint(cam, s, kScreen);
      EXPECT_LT(glm::length(back - world), 1e-3f * offset.z);
    }
  }
}

TEST(CameraMath, DefaultCameraSeesXRightYUpAndCentreOnAxis) {
  CameraView cam;  // at z = -10 looking along +z
  const glm::vec3 centre = camera_math::worldToScreenPoint(cam, {0, 0, 0}, kScreen);
  EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  const glm::vec3 right = camera_math::worldToScreenPoint(cam, {1, 0, 0}, kScreen);
  const glm::vec3 up = camera_math::worldToScreenPoint(cam, {0, 1, 0}, kScreen);
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 1e-3f);
  EXPECT_GT(up.y, centre.y);
  // The top edge of the screen is half the vertical field of view above the axis.
  const float topY = 10.0f * glm::tan(glm::radians(30.0f));
  // 10 * tan(30°) is about 5.77 units up at depth 10. Landing on 960 shows that the default field
  // of view is 60 degrees and that screen y grows upwards.
  EXPECT_NEAR(camera_math::worldToScreenPoint(cam, {0, topY, 0}, kScreen).y, 960.0f, 1e-2f);
  // Behind the camera: negative depth.
  EXPECT_LT(camera_math::worldToScreenPoint(cam, {0, 0, -20}, kScreen).z, 0.0f);
}

TEST(CameraMath, ViewProjectionAgreesWithWorldToScreen) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const CameraView cam = make(pose);
    const glm::mat4 vp =
        camera_math::projectionMatrix(cam, kScreen.x / kScreen.y) * camera_math::viewMatrix(cam);
    const glm::vec3 world =
        cam.position + camera_math::forward(cam) * 7.0f + cam.rotation * glm::vec3(0.8f, -0.5f, 0);
    const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
    // Dividing by w gives coordinates from -1 to 1, which are then scaled to pixels: 0 maps to
    // (270, 480) and 1 to (540, 960).
    const glm::vec2 px = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * kScreen;
    const glm::vec3 s = camera_math::worldToScreenPoint(cam, world, kScreen);
    EXPECT_NEAR(px.x, s.x, 1e-2f);
    EXPECT_NEAR(px.y, s.y, 1e-2f);
  }
}
