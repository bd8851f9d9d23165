/*
 * Keeps a tree of local poses and derives world poses from it on demand. The local setters store a
 * value, bump the change counter and mark the subtree dirty; localToWorld and worldToLocal rebuild
 * their cached matrices at the next read, parents first. World-space setters convert through the
 * parent and end in the local setters. setParent relinks the tree and keeps the World's root lists
 * and active flags in step with it.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(Transform, "Transform") {}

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
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y takes
    // the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float; this brings it back
    // to 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::markDirty() {
  // A dirty transform's descendants are dirty too (cleaning a child cleans its parent first).
  if (dirty_) return;
  dirty_ = true;
  inverseDirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

void Transform::noteLayoutChange() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  t->layoutPending_ = true;
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  ++changes_;
  markDirty();
  if (layoutWatched_) noteLayoutChange();
}

void Transform::setLocalPositionFromLayout(const glm::vec3& p) {
  localPosition_ = p;
  ++changes_;
  markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  ++changes_;
  markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  ++changes_;
  markDirty();
}

const glm::mat4& Transform::localToWorld() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    // Reading the parent through localToWorld cleans it first, which upholds the rule that
    // markDirty's early return depends on: no clean transform sits below a dirty one.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

const glm::mat4& Transform::worldToLocal() const {
  const glm::mat4& world = localToWorld();
  if (inverseDirty_) {
    inverse_ = glm::inverse(world);
    inverseDirty_ = false;
  }
  return inverse_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(const glm::vec3& p) {
  // With a parent at (10,0,0), unrotated and scaled by 2, the world point (14,0,0) becomes the
  // local point (2,0,0).
  setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  setPosition(p);
  setRotation(q);
}

// Multiplies the scales per axis and ignores rotation, so a rotated child under an unevenly scaled
// parent gets only an approximation.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->gameObject()->name() == name) return c;
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamped after the erase, so the range is that of the remaining siblings: moving A in A, B, C
  // to 5 gives 2, hence B, C, A.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

// A transform counts as a child of itself; setParent relies on this to refuse itself as parent.
bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::detachFromParent() {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    parent_ = nullptr;
  }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(this)) return;  // would make a cycle
  GameObject* self = gameObject();
  // The world pose must be read before the detach, while it still runs through the old parent.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  const bool wasRoot = parent_ == nullptr;
  detachFromParent();
  // The World lists parentless objects, live ones and templates apart, so a root leaves its list
  // before it is linked elsewhere.
  if (wasRoot) {
    if (self->live_) World::instance().removeRoot(self);
    else World::instance().removeTemplateRoot(self);
  }
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  else if (self->live_) World::instance().addRoot(self);
  else World::instance().addTemplateRoot(self);
  if (worldPositionStays) {
    const glm::quat pr = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1);
    localRotation_ = glm::normalize(glm::inverse(pr) * wr);
    localPosition_ = parent ? glm::vec3(parent->worldToLocal() * glm::vec4(wp, 1)) : wp;
    // A zero parent scale cannot be divided out, so the world value is kept; otherwise world 4
    // under parent 2 gives 2.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  ++changes_;
  markDirty();
  noteLayoutChange();
  // Comes last because the active state is worked out from the new parent.
  World::instance().refreshActive(*self);
}

}  // namespace engine
