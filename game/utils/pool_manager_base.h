#pragma once
// A pool of reusable scene objects of one Poolable type, one scene singleton per type. Free
// items wait inactive on a stack (the last one back is the next one out); a new item is made
// from the template only when the stack is empty. Items come back when they call takeBack.
//
// The base is abstract: a concrete pool derives from it. Looking the base up through Singleton
// finds the scene's concrete pool, and never tries to create one.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/core/singleton.h"
#include "game/utils/poolable.h"

namespace game {

template <typename T>
class PoolManagerBase : public Singleton<PoolManagerBase<T>> {
  static_assert(std::is_base_of_v<Poolable, T>, "a pool holds Poolable items");

 public:
  using Super = Singleton<PoolManagerBase<T>>;
  static const engine::TypeInfo& staticType() {
    static const std::string name = "PoolManagerBase<" + T::staticType().name + ">";
    static const engine::TypeInfo info =
        engine::TypeInfo::make<PoolManagerBase<T>, Super>(name.c_str(), &reflect);
    return info;
  }
  const engine::TypeInfo& type() const override { return staticType(); }
  static void reflect(engine::TypeBuilder<PoolManagerBase>& t) {
    t.field("m_TemplatePoolable", &PoolManagerBase::m_TemplatePoolable)
        .field("m_Amount", &PoolManagerBase::m_Amount)
        .field("m_RawPoolables", &PoolManagerBase::m_RawPoolables);
  }

  ~PoolManagerBase() override = 0;

  // A free item, inactive and parented under the pool; the caller activates and places it.
  // onGiven is raised only for items taken from the stack. None (with an error) without a
  // template when the stack is empty.
  virtual T* GetPoolable() {
    while (!m_Poolables.empty()) {
      T* item = m_Poolables.back().get();
      m_Poolables.pop_back();
      if (!item) continue;  // destroyed while it waited
      item->gameObject()->setActive(false);
      item->transform().setParent(&this->transform(), true);
      onGiven.raise(item);
      return item;
    }
    T* source = m_TemplatePoolable.get();
    if (!source) {
      engine::logError("{} has no template to make a new item from.", staticType().name);
      return nullptr;
    }
    T* item = engine::World::instance().instantiate(*source, &this->transform(), false);
    if (!item) return nullptr;
    item->transform().setLocalPosition(glm::vec3(0.0f));
    item->gameObject()->setActive(false);
    item->onTakenBack.add(this, &PoolManagerBase::resetPoolable);
    m_Created.emplace_back(item);
    return item;
  }

  // Every pre-placed item back on the stack, the last one on top.
  virtual void resetPool() {
    m_Poolables.clear();
    for (const auto& ref : m_RawPoolables)
      if (T* item = ref.get()) resetPoolable(item);
  }

  // One item back: under the pool, at its origin, inactive, on the stack once.
  virtual void resetPoolable(Poolable* poolable) {
    if (!poolable) return;
    if (!this->gameObject()->activeInHierarchy()) {
      engine::logWarning("Object is inactive");
      return;
    }
    T* item = dynamic_cast<T*>(poolable);
    if (!item) {
      engine::logWarning("{} cannot take back \"{}\": it is not one of its items.",
                         staticType().name, poolable->gameObject()->name());
      return;
    }
    item->transform().setParent(&this->transform(), true);
    item->transform().setLocalPosition(glm::vec3(0.0f));
    item->gameObject()->setActive(false);
    for (const auto& ref : m_Poolables)
      if (ref.get() == item) return;
    m_Poolables.emplace_back(item);
  }

  engine::Event<T*> onGiven;

  size_t freeCount() const { return m_Poolables.size(); }

 protected:
  void onEnable() override {
    resetPool();
    for (const auto& ref : m_RawPoolables)
      if (T* item = ref.get()) item->onTakenBack.add(this, &PoolManagerBase::resetPoolable);
  }
  void onDisable() override {
    Super::onDisable();
    for (const auto& ref : m_RawPoolables)
      if (T* item = ref.get()) item->onTakenBack.remove(this, &PoolManagerBase::resetPoolable);
  }
  // The items it made stay subscribed while the pool lives; none may call back into a pool
  // that is gone.
  void onDestroy() override {
    Super::onDestroy();
    unsubscribeCreated();
  }

  engine::Ref<T> m_TemplatePoolable;
  int m_Amount = 0;  // for a concrete pool; the pool's own operations do not read it
  std::vector<engine::Ref<T>> m_RawPoolables;
  std::vector<engine::Ref<T>> m_Poolables;  // the free items, top at the back

 private:
  void unsubscribeCreated() {
    for (const auto& ref : m_Created)
      if (T* item = ref.get()) item->onTakenBack.remove(this, &PoolManagerBase::resetPoolable);
    m_Created.clear();
  }

  std::vector<engine::Ref<T>> m_Created;  // the items GetPoolable made
};

// Also here: a pool that never woke (so never got onDestroy) may still have made items.
template <typename T>
PoolManagerBase<T>::~PoolManagerBase() {
  unsubscribeCreated();
}

}  // namespace game
