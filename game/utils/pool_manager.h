#pragma once
// An empty component (the pools are PoolManagerBase).
#include "engine/core/component.h"

namespace game {

class PoolManager : public engine::Component {
  ENGINE_COMPONENT(PoolManager, engine::Component)

 protected:
  void start() override {}
  void update() override {}
};

}  // namespace game
