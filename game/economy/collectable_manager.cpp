/*
 * Registers the concrete manager component with the engine by name.
 */
#include "game/economy/collectable_manager.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(CollectableManager, "CollectableManager") {}

}  // namespace game
