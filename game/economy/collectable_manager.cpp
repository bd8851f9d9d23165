/*
 * Registers the concrete manager, which adds no fields of its own.
 */
#include "game/economy/collectable_manager.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(CollectableManager, "CollectableManager") {}
