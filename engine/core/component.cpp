/*
 * Keeps a component's own flags and passes the work that follows from them to the World: enabled
 * changes, routines and destruction. Each call checks the component's state first, so calls that
 * would change nothing stop here. The two destroy functions sort an object by its dynamic type and
 * differ only in the flag that asks for immediate freeing.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

const TypeInfo& Component::staticType() {
  static const TypeInfo info = TypeInfo::make<Component, void>("Component", &Component::reflect);
  return info;
}
void Component::reflect(TypeBuilder<Component>&) {}

Component::~Component() = default;

bool Component::isEnabledInScene() const {
  return m_Enabled && !isDestroyed() && m_Object && m_Object->activeInHierarchy();
}

// Needs an attached component: m_Object is null until then and is not checked.
Transform& Component::transform() const { return m_Object->transform(); }

void Component::setEnabled(bool enabled) {
  if (isDestroyed() || m_Enabled == enabled) return;
  m_Enabled = enabled;
  // The flag is stored first, so the world sees the new value. On an object that is not live, such
  // as a template, only the flag changes.
  if (m_Object && m_Object->isLive()) World::instance().componentTransition(*this);
}

RoutineId Component::startRoutine(Routine routine) {
  // The component's own enabled flag is not consulted: a disabled component on an active object
  // can still start a routine. A refusal returns 0.
  if (!m_Object || !m_Object->activeInHierarchy() || isDestroyed()) {
    logWarning("a routine cannot start on the inactive object \"{}\"",
               m_Object ? m_Object->name() : "");
    return 0;
  }
  return World::instance().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { World::instance().stopRoutine(id); }
void Component::stopAllRoutines() { World::instance().stopRoutinesOf(*this); }

void destroy(Object* object) {
  if (!object || object->isDestroyed()) return;
  if (auto* o = dynamic_cast<GameObject*>(object)) {
    World::instance().destroyObject(*o, false);
  } else if (auto* t = dynamic_cast<Transform*>(object)) {
    // A transform takes its whole object with it. It is tested before Component because it is a
    // component too, and would otherwise be destroyed alone.
    World::instance().destroyObject(*t->gameObject(), false);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    World::instance().destroyComponent(*c, false);
  }
}

void destroyImmediate(Object* object) {
  if (!object || object->isDestroyed()) return;
  if (auto* o = dynamic_cast<GameObject*>(object)) {
    World::instance().destroyObject(*o, true);
  } else if (auto* t = dynamic_cast<Transform*>(object)) {
    World::instance().destroyObject(*t->gameObject(), true);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    World::instance().destroyComponent(*c, true);
  }
}

}  // namespace engine
