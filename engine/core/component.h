#pragma once
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// Base of everything attached to a GameObject.
//
// Hook order (each runs exactly once per transition):
// - awake: the first time the object is active in the hierarchy of the live scene (even when
//   the component itself is disabled).
// - onEnable: each time the component becomes active-and-enabled (right after awake the first
//   time). onDisable: each time it stops being so (deactivation, disabling, destruction).
// - start: once, before the component's first fixedUpdate or update, at the start of the next
//   fixed-step or update phase after its first onEnable.
// - fixedUpdate: every fixed step (0.02 s); update: every frame; lateUpdate: after update.
// - onDestroy: once, when destroyed, after onDisable, only if awake ran.
// Within one activation, objects are visited parent first, and components in the order they were
// added, each component getting awake then onEnable before the next component is visited.
class Component : public Object {
 public:
  using Super = void;
  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }
  static void reflect(TypeBuilder<Component>& t);

  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return m_Object; }
  Transform& transform() const;

  bool enabled() const { return m_Enabled; }
  void setEnabled(bool enabled);
  // Between onEnable and onDisable: the object is active in the live scene and the component
  // enabled, and its onEnable has run (inside onDisable it already reads false).
  bool isActiveAndEnabled() const { return m_EnabledState; }
  // Enabled on an object active in the live scene, whether or not its hooks have run yet.
  bool isEnabledInScene() const;

  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Called once after a template or scene has been loaded and its references set, before any
  // other hook: components look up what they work with (children by name, first component of a
  // kind) and store it in their fields, which instantiation then copies and remaps.
  virtual void resolveReferences() {}

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 public:
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* m_Object = nullptr;
  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_Started = false;
  bool m_EnabledState = false;  // between onEnable and onDisable
  bool m_StartQueued = false;
  bool m_DestroyHookRun = false;
  int32_t m_ActiveIndex = -1;  // slot in the world's list of active components
};

// Destroys an object or component: hooks run, handles read empty at once, memory is freed at the
// end of the frame. Destroying a null or already destroyed object does nothing.
void destroy(Object* object);
// As destroy, but the memory is freed now. Not for use on the object whose hook is running.
void destroyImmediate(Object* object);

}  // namespace engine
