#pragma once
// The opponent's target points in a level. The points come with the opponent's steering.
#include "engine/core/component.h"

class EnemyLevelHelper : public engine::Component {
  ENGINE_COMPONENT(EnemyLevelHelper, engine::Component)
};
