#include "game/enemy/dunking_state.h"

#include "game/core/level.h"
#include "game/enemy/enemy_level_helper.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(DunkingState, "DunkingState") {}

engine::Transform* DunkingState::m_Target() const {
  Level* level = m_Level();
  EnemyLevelHelper* helper = level ? level->EnemyHelper() : nullptr;
  return helper ? helper->DunkPoint() : nullptr;
}
