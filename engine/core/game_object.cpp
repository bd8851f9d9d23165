/*
 * Creates scene objects and templates and tells the World about what concerns it. The constructor
 * puts a Transform first in the component list; the create functions then link the object to its
 * parent or list it as a root.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, bool live) : m_Name(std::move(name)), m_Live(live) {
  auto t = std::make_unique<Transform>();
  m_Transform = t.get();
  t->m_Object = this;
  m_Components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
  // A child takes its parent's live state, so an object created under a template part is also
  // outside the scene.
  const bool live = parent ? parent->gameObject()->isLive() : true;
  auto* o = new GameObject(std::move(name), live);
  if (parent) {
    o->m_Transform->m_Parent = parent;
    parent->m_Children.push_back(o->m_Transform);
  } else if (live) {
    World::instance().addRoot(o);
  }
  // A new object's own flag is true, so only the parent's state can make it inactive.
  o->m_ActiveInHierarchy = !parent || parent->gameObject()->m_ActiveInHierarchy;
  return o;
}

GameObject* GameObject::createTemplate(std::string name, Transform* parent) {
  auto* o = new GameObject(std::move(name), false);
  if (parent) {
    o->m_Transform->m_Parent = parent;
    parent->m_Children.push_back(o->m_Transform);
  } else {
    World::instance().addTemplateRoot(o);
  }
  o->m_ActiveInHierarchy = !parent || parent->gameObject()->m_ActiveInHierarchy;
  return o;
}

void GameObject::setActive(bool active) {
  if (isDestroyed()) return;
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  World::instance().refreshActive(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->m_Object = this;
  m_Components.push_back(std::move(c));
  // Runs last, when the component already has its owner and its place in the list.
  if (m_Live) World::instance().componentTransition(*raw);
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
