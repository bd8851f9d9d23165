/*
 * Keeps each object's local position, rotation and scale as the source of truth and derives world
 * values from them through the parent chain. Setters count the change and mark the subtree dirty;
 * localToWorld and worldToLocal rebuild their cached matrices on the next read. setParent also
 * moves the object between the parent's child list and the world's root lists.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

const TypeInfo& transformTypeInfo() { return Transform::staticType(); }

glm::quat quatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
  // Inverse of quatFromEuler (R = Ry * Rx * Rz); angles in [0, 360).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Column-major: m[col][row].
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  // The clamp above matters here: rounding can push the matrix entry slightly past 1, and asin
  // would return NaN.
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x at 90 or -90 degrees, y and z turn about the same axis and only their combination is
    // known. z is set to 0 and y takes it all: (90, 30, 10) reads back as (90, 20, 0), the same
    // rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float; this brings it back to 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::markDirty() {
  // A dirty transform's descendants are dirty too (cleaning a child cleans its parent first).
  if (m_Dirty) return;
  m_Dirty = true;
  // Has its own flag because the inverse is computed only on request, and the world matrix may be
  // rebuilt long before that.
  m_InverseDirty = true;
  for (Transform* c : m_Children) c->markDirty();
}

void Transform::noteLayoutChange() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  t->m_LayoutPending = true;
}

void Transform::setLocalPosition(const glm::vec3& p) {
  m_LocalPosition = p;
  ++m_Changes;
  markDirty();
  if (m_LayoutWatched) noteLayoutChange();
}

void Transform::setLocalPositionFromLayout(const glm::vec3& p) {
  m_LocalPosition = p;
  ++m_Changes;
  markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
  m_LocalRotation = glm::normalize(q);
  ++m_Changes;
  markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
  m_LocalScale = s;
  ++m_Changes;
  markDirty();
}

const glm::mat4& Transform::localToWorld() const {
  if (m_Dirty) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) *
                      glm::mat4_cast(m_LocalRotation) * glm::scale(glm::mat4(1.0f), m_LocalScale);
    // The recursion cleans ancestors before this transform, which keeps the rule markDirty's early
    // return relies on. With a parent at x = 10 scaled by 2, a local x of 1 lands at world x = 12.
    m_World = m_Parent ? m_Parent->localToWorld() * local : local;
    m_Dirty = false;
  }
  return m_World;
}

const glm::mat4& Transform::worldToLocal() const {
  // Comes before the flag test because it also clears m_Dirty. Were that left set, a later
  // markDirty would return early and the inverse computed here would go stale.
  const glm::mat4& world = localToWorld();
  if (m_InverseDirty) {
    m_Inverse = glm::inverse(world);
    m_InverseDirty = false;
  }
  return m_Inverse;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(const glm::vec3& p) {
  setLocalPosition(m_Parent ? glm::vec3(m_Parent->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const {
  // Multiplies quaternions up the chain instead of reading the matrix, so scale does not affect
  // the result.
  return m_Parent ? glm::normalize(m_Parent->rotation() * m_LocalRotation) : m_LocalRotation;
}

void Transform::setRotation(const glm::quat& q) {
  setLocalRotation(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  setPosition(p);
  setRotation(q);
}

glm::vec3 Transform::lossyScale() const {
  // A plain per-axis product that ignores rotations between the levels, so it is approximate when
  // a turned child sits under an unevenly scaled parent.
  return m_Parent ? m_Parent->lossyScale() * m_LocalScale : m_LocalScale;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : m_Children)
    if (c->gameObject()->name() == name) return c;
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!m_Parent) return 0;
  auto it = std::find(m_Parent->m_Children.begin(), m_Parent->m_Children.end(), this);
  return static_cast<int>(it - m_Parent->m_Children.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!m_Parent) return;
  auto& v = m_Parent->m_Children;
  v.erase(std::find(v.begin(), v.end(), this));
  // The index counts positions after the removal: moving A to 1 in A, B, C gives B, A, C. An index
  // past the end puts it last.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

bool Transform::isChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as its own child; setParent relies on that to refuse
  // parenting an object to itself.
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return t;
}

// Only unlinks the two transforms. Root lists, dirty flags and the change count are left to the
// caller.
void Transform::detachFromParent() {
  if (m_Parent) {
    auto& v = m_Parent->m_Children;
    v.erase(std::find(v.begin(), v.end(), this));
    m_Parent = nullptr;
  }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_Parent) return;
  if (parent && parent->isChildOf(this)) return;  // would make a cycle
  GameObject* self = gameObject();
  // The world pose must be read while the old parent is still linked. Reading it also cleans this
  // transform, so markDirty at the end does reach the children.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  const bool wasRoot = m_Parent == nullptr;
  detachFromParent();
  // Live objects and template objects have separate root lists, and an object without a parent
  // belongs to one of them. m_Live picks the same list for leaving and for joining.
  if (wasRoot) {
    if (self->m_Live)
      World::instance().removeRoot(self);
    else
      World::instance().removeTemplateRoot(self);
  }
  m_Parent = parent;
  if (parent)
    parent->m_Children.push_back(this);
  else if (self->m_Live)
    World::instance().addRoot(self);
  else
    World::instance().addTemplateRoot(self);
  if (worldPositionStays) {
    const glm::quat pr = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1);
    m_LocalRotation = glm::normalize(glm::inverse(pr) * wr);
    m_LocalPosition = parent ? glm::vec3(parent->worldToLocal() * glm::vec4(wp, 1)) : wp;
    // A zero parent scale cannot be divided out, so the world scale is kept as the local one.
    // Otherwise world scale 6 under a parent of 2 gives 3.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    m_LocalScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  ++m_Changes;
  markDirty();
  // Runs after m_Parent is set, so the walk upwards ends at the root of the new tree.
  noteLayoutChange();
  World::instance().refreshActive(*self);
}

}  // namespace engine
