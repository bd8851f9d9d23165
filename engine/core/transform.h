#pragma once
// Position, rotation and scale of an object relative to its parent. The world matrix is cached
// and recomputed lazily after a change anywhere above.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// Unity-style Euler angles in degrees (applied z, then x, then y).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

class Transform : public Component {
  ENGINE_COMPONENT(Transform, Component)

  glm::vec3 localPosition() const { return m_LocalPosition; }
  void setLocalPosition(const glm::vec3& p);
  glm::quat localRotation() const { return m_LocalRotation; }
  void setLocalRotation(const glm::quat& q);
  glm::vec3 localScale() const { return m_LocalScale; }
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const { return eulerFromQuat(m_LocalRotation); }
  void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  glm::vec3 lossyScale() const;
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  const glm::mat4& localToWorld() const;
  // Cached like localToWorld: writing the poses of many children of one parent (the physics
  // write-back of a figure's parts) inverts the parent's matrix once, not once per child.
  const glm::mat4& worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& p) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 inverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
  }
  glm::vec3 transformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorld() * glm::vec4(v, 0));
  }

  Transform* parent() const { return m_Parent; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void setParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return m_Children.size(); }
  Transform* child(size_t index) const {
    return index < m_Children.size() ? m_Children[index] : nullptr;
  }
  const std::vector<Transform*>& children() const { return m_Children; }
  // First direct child with that name, or nullptr.
  Transform* find(std::string_view name) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform* ancestor) const;
  Transform* root();

  // Counts changes of this transform's own local values (not its parents'); lets physics
  // notice moves made by game code.
  uint64_t changeCount() const { return m_Changes; }

  // UI layout bookkeeping. The UI marks the Transforms of its rectangles as watched; a move of
  // a watched Transform, or any re-parenting, marks the scene root above as pending, and the
  // layout pass skips the trees of roots that are not pending. A new root starts pending.
  void watchForLayout() { m_LayoutWatched = true; }
  bool layoutPending() const { return m_LayoutPending; }
  void clearLayoutPending() { m_LayoutPending = false; }
  // A move made by the layout itself: nothing for a later pass to take in.
  void setLocalPositionFromLayout(const glm::vec3& p);

 private:
  friend class GameObject;
  friend class World;
  void markDirty();
  void noteLayoutChange();
  void detachFromParent();

  glm::vec3 m_LocalPosition{0.0f};
  glm::quat m_LocalRotation{1, 0, 0, 0};
  glm::vec3 m_LocalScale{1.0f};
  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  mutable glm::mat4 m_World{1.0f};
  mutable glm::mat4 m_Inverse{1.0f};
  mutable bool m_Dirty = true;
  mutable bool m_InverseDirty = true;
  uint64_t m_Changes = 0;
  bool m_LayoutWatched = false;
  bool m_LayoutPending = true;
};

}  // namespace engine
