/*
 * Registers the collectable animation asset type with the engine by name.
 */
#include "game/economy/collectable_animation_data.h"

#include "engine/content/content.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER_ASSET(CollectableAnimationData, "CollectableAnimationData");
