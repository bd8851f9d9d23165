#pragma once
// The player's figure root. The ragdoll behaviour comes with the body parts; the level only needs
// to find it.
#include "engine/core/component.h"

class PlayerMainBodyPart : public engine::Component {
  ENGINE_COMPONENT(PlayerMainBodyPart, engine::Component)
};
