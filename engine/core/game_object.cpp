/*
 * Builds scene objects and hands them their components. Both factories construct the object with
 * its Transform, link it under the parent or register it with World as a root, and last derive the
 * hierarchy flag from the parent.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, bool live) : name_(std::move(name)), live_(live) {
  auto t = std::make_unique<Transform>();
  // The raw pointer stays valid while components_ owns the Transform, since vector growth moves
  // only the unique_ptr.
  transform_ = t.get();
  t->object_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
  // Under a template parent the new object is not live either, so a tree never mixes the two
  // through this call.
  const bool live = parent ? parent->gameObject()->isLive() : true;
  auto* o = new GameObject(std::move(name), live);
  if (parent) {
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
  } else if (live) {
    World::instance().addRoot(o);
  }
  o->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy_;
  return o;
}

GameObject* GameObject::createTemplate(std::string name, Transform* parent) {
  auto* o = new GameObject(std::move(name), false);
  if (parent) {
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
  } else {
    World::instance().addTemplateRoot(o);
  }
  o->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy_;
  return o;
}

void GameObject::setActive(bool active) {
  if (isDestroyed()) return;
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  World::instance().refreshActive(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  // Runs after the push, so World sees a component that already has its owner and its place in the
  // list.
  if (live_) World::instance().componentTransition(*raw);
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    logError("cannot add component {}: the type is abstract", type.name);
    return nullptr;
  }
  auto c = type.create();
  Component* raw = c.get();
  attach(std::move(c));
  return raw;
}

}  // namespace engine
