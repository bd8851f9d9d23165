#pragma once
// One instance per service type, reached from anywhere by its type. The instance registers
// itself when it is created; a lookup that finds none searches the scene and, failing that,
// creates a bare one. A later duplicate destroys its own object.
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

// Spelled as the rest of the game spells it.
class ISingelton {
 public:
  virtual ~ISingelton() = default;
  virtual bool IsSingletonLogsEnabled() const = 0;
  virtual void setIsSingletonLogsEnabled(bool enabled) = 0;
};

template <typename T>
class SingletonBase : public engine::Component {
 protected:
  // Overridable creation hook; the singleton does not call it.
  virtual void onCreated() {}
};

template <typename T>
class Singleton : public SingletonBase<T>, public ISingelton {
 public:
  using Super = engine::Component;
  static const engine::TypeInfo& staticType() {
    static const engine::TypeInfo info = [] {
      engine::TypeInfo i =
          engine::TypeInfo::make<Singleton<T>, engine::Component>("Singleton", &Singleton::reflect);
      i.create = nullptr;  // only the services themselves are made
      return i;
    }();
    return info;
  }
  const engine::TypeInfo& type() const override { return staticType(); }
  static void reflect(engine::TypeBuilder<Singleton>& t) {
    t.field("DontDestroyLoad", &Singleton::DontDestroyLoad)
        .field("_isSingletonLogsEnabled", &Singleton::_isSingletonLogsEnabled);
  }

  // The lookup: the registered instance, else the first active one in the scene, else a new one.
  static T* Instance() {
    if (T* registered = dynamic_cast<T*>(_instance.get())) return registered;
    T* found = search();
    registerInstance(found);
    if (!found) {
      if (applicationIsQuitting && isPlaying()) {
        engine::logWarning("[Singleton] IsQuitting Instance '{}' is null, returning.", typeName());
        return nullptr;
      }
      if constexpr (std::is_abstract_v<T>) {
        // A base registered under its own type (a pool base) has nothing to make one from.
        engine::logError(
            "[Singleton] '{}' is abstract: no instance can be created, returning null.",
            typeName());
        return nullptr;
      } else {
        engine::GameObject* object = engine::GameObject::create();
        T* created = object->addComponent<T>();
        registerInstance(created);
        object->setName("[Singleton] " + typeName());
        engine::logInfo("[Singleton] An instance of '{}' was created: {} (GameObject)", typeName(),
                        object->name());
        return created;
      }
    }
    if (found->IsSingletonLogsEnabled())
      engine::logInfo("[Singleton] Found instance of '{}': {}", typeName(),
                      found->gameObject()->name());
    return found;
  }

  static bool IsInstanceNull() { return !_instance; }

  bool IsSingletonLogsEnabled() const override { return _isSingletonLogsEnabled; }
  void setIsSingletonLogsEnabled(bool enabled) override { _isSingletonLogsEnabled = enabled; }

  // Survives scene loads; set in the scene.
  bool DontDestroyLoad = false;

 protected:
  // Creation hook of the services; runs after the registration rule, never on a duplicate.
  virtual void OnAwakeEvent() {}

  void awake() override {
    if (!_instance) {
      registerInstance(this->gameObject()->template getComponent<Singleton<T>>());
    } else if (_instance.get() != this) {
      _isDestroyed = true;
      engine::destroy(this->gameObject());
      return;
    }
    if (DontDestroyLoad) setDontDestroyOnLoad();
    OnAwakeEvent();
  }
  // The first-frame, deactivation and destruction hooks of the services; empty here so every
  // service can call its base first.
  void start() override {}
  void onDisable() override {}
  void onDestroy() override {}

  void setDontDestroyOnLoad() {
    DontDestroyLoad = true;
    engine::World::instance().keepAcrossLoads(this->gameObject());
  }

  bool _isDestroyed = false;
  inline static bool applicationIsQuittingFlag = false;
  inline static bool applicationIsQuitting = false;

 private:
  static std::string typeName() { return T::staticType().name; }
  static bool isPlaying() { return true; }

  // A Ref: once the instance's object is destroyed (a world reset included) it reads empty.
  static void registerInstance(Singleton<T>* instance) { _instance = instance; }

  // The first enabled one on an active object, in hierarchy order; it counts even before its own
  // creation hook has run, so a service found early by another's creation is the scene's one.
  static T* search() { return engine::World::instance().findObjectOfType<T>(); }

  bool _isSingletonLogsEnabled = false;
  // Held as the base so the services' own headers need not be complete here.
  inline static engine::Ref<Singleton<T>> _instance;
};

}  // namespace game
