#include "game/economy/collectable_manager.h"

ENGINE_REGISTER(CollectableManager, "CollectableManager") {}
