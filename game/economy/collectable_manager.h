/*
 * Gives the wallet lookup a concrete type for the singleton to create.
 */
#pragma once
#include "game/economy/collectable_manager_base.h"

class CollectableManager final : public CollectableManagerBase {
  ENGINE_COMPONENT(CollectableManager, CollectableManagerBase)
 public:
  CollectableManager() = default;
};
