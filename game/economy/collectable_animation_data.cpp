#include "game/economy/collectable_animation_data.h"

#include "engine/content/content.h"

ENGINE_REGISTER_ASSET(CollectableAnimationData, "CollectableAnimationData");
