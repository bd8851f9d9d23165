/*
 * Gives the wallet lookup of CollectableManagerBase a concrete, final type, the one its Singleton
 * base is instantiated with.
 */
#pragma once
#include "game/economy/collectable_manager_base.h"

namespace game {

class CollectableManager final : public CollectableManagerBase {
  ENGINE_COMPONENT(CollectableManager, CollectableManagerBase)
 public:
  CollectableManager() = default;
};

}  // namespace game
