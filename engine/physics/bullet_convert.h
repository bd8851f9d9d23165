// glm <-> Bullet conversions; internal to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bt {

inline btVector3 vec(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 vec(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// Bullet takes w last and glm's constructor takes it first, so the two directions list the
// components differently.
inline btQuaternion quat(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat quat(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
// Carries position and rotation only; scale has to go into the shape itself.
inline btTransform pose(const glm::vec3& p, const glm::quat& q) {
  return btTransform(quat(q), vec(p));
}

}  // namespace engine::bt
