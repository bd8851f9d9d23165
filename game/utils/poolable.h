#pragma once
// What a pooled item carries: it asks its pool to take it back through onTakenBack.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class Poolable : public engine::Component {
  ENGINE_COMPONENT(Poolable, engine::Component)

 public:
  // The pool that owns the item listens.
  engine::Event<Poolable*> onTakenBack;

 protected:
  // For the concrete item: back to the pool.
  void takeBack() { onTakenBack.raise(this); }

  void awake() override {}
  void onEnable() override {}
  void onDisable() override {}
};

}  // namespace game
