#pragma once
// A scene object: a name, a layer, an active flag, a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject : public Object {
 public:
  // Creates an active object in the live scene, under `parent` when given.
  static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
  // Creates an object outside the scene: a template part that never runs hooks.
  static GameObject* createTemplate(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return m_Name; }
  void setName(std::string name) { m_Name = std::move(name); }
  int layer() const { return m_Layer; }
  void setLayer(int layer) { m_Layer = layer; }
  bool activeSelf() const { return m_ActiveSelf; }
  bool activeInHierarchy() const { return m_ActiveInHierarchy && m_Live; }
  void setActive(bool active);
  // In the running scene (not a template).
  bool isLive() const { return m_Live; }

  Transform& transform() const { return *m_Transform; }

  template <typename T, typename... A>
  T* addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* addComponent(const TypeInfo& type);
  // Room for n components, so adding up to that many later takes nothing from the heap.
  void reserveComponents(size_t n) { m_Components.reserve(n); }

  template <typename T>
  T* getComponent() const {
    for (const auto& c : m_Components)
      if (!c->isDestroyed())
        if (auto* t = as<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  bool tryGetComponent(T*& out) const {
    out = getComponent<T>();
    return out != nullptr;
  }
  template <typename T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
      if (!c->isDestroyed())
        if (auto* t = as<T>(c.get())) out.push_back(t);
    return out;
  }
  // Calls f with each component getComponents would list, without building the list.
  template <typename T, typename F>
  void forEachComponent(F&& f) const {
    for (const auto& c : m_Components)
      if (!c->isDestroyed())
        if (auto* t = as<T>(c.get())) f(t);
  }
  // This object first, then descendants depth first; inactive objects only when asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visit(includeInactive, [&](const GameObject& o) {
      found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    forEachComponentInChildren<T>([&](T* t) { out.push_back(t); }, includeInactive);
    return out;
  }
  // Calls f with each component getComponentsInChildren would list, in its order, without
  // building the list (a frame's lookups must not touch the heap).
  template <typename T, typename F>
  void forEachComponentInChildren(F&& f, bool includeInactive = false) const {
    visit(includeInactive, [&](const GameObject& o) {
      for (const auto& c : o.m_Components)
        if (!c->isDestroyed())
          if (auto* t = as<T>(c.get())) f(t);
      return true;
    });
  }
  template <typename T>
  T* getComponentInParent() const {
    for (const Transform* t = m_Transform; t; t = t->parent())
      if (T* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

  // Depth-first pre-order walk; the visitor returns false to stop. Skips inactive subtrees
  // unless includeInactive. Returns false when stopped.
  template <typename F>
  bool visit(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchyIgnoringLive()) return true;
    if (!f(*this)) return false;
    for (Transform* c : m_Transform->children())
      if (!c->gameObject()->visit(includeInactive, f)) return false;
    return true;
  }

  bool activeInHierarchyIgnoringLive() const { return m_ActiveInHierarchy; }

  // The component as a T, or nullptr. Registered component types are told by their type
  // records (a walk of base pointers); dynamic_cast compares type names with strcmp, which
  // made these lookups a sizeable part of a frame. Interfaces and classes that did not
  // register themselves (they inherit their base's record) still go through dynamic_cast.
  template <typename T>
  static T* as(Component* c) {
    if constexpr (requires { T::staticType(); } && std::is_base_of_v<Component, T>) {
      static const bool registered = T::staticType().type == std::type_index(typeid(T));
      if (registered) return c->type().isA(T::staticType()) ? static_cast<T*>(c) : nullptr;
    }
    return dynamic_cast<T*>(c);
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(std::string name, bool live);
  void attach(std::unique_ptr<Component> c);

  std::string m_Name;
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;  // own flag and every ancestor's
  bool m_Live = false;
  bool m_KeepAcrossLoads = false;
  Transform* m_Transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace engine
