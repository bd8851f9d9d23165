/*
 * Looks up the opponent's three named points among this object's descendants and draws retreat
 * anchors from the list of defence holds. The points are found in resolveReferences() and then
 * served from the stored references, while an anchor is looked up at each draw.
 */
#include "game/enemy/enemy_level_helper.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/player/stickable.h"

namespace game {

// The names must match the level's objects; the states treat a missing point as having no target.
void EnemyLevelHelper::resolveReferences() {
  using Extensions::FindingChildExtension;
  m_HandsPoint = FindingChildExtension::FindDeepChild(&transform(), "HandsPoint");
  m_ThrowPoint = FindingChildExtension::FindDeepChild(&transform(), "ThrowPoint");
  m_DunkPoint = FindingChildExtension::FindDeepChild(&transform(), "DunkPoint");
}

engine::Transform* EnemyLevelHelper::getRandomDefencePoint() {
  return getRandom(m_DefenceStickables);
}

engine::Transform* EnemyLevelHelper::getRandom(
    const std::vector<engine::Ref<Stickable>>& stickables) {
  if (stickables.empty()) {
    // A level without defence holds is playable: the opponent then keeps after the ball.
    if (!m_WarnedEmpty)
      engine::logWarning("EnemyLevelHelper: no defence holds in {}; the opponent follows the ball",
                         gameObject()->name());
    // The chasing state may ask again after each arrival, so the flag keeps the log to one warning
    // per helper.
    m_WarnedEmpty = true;
    return nullptr;
  }
  // The upper bound is exclusive: three holds give 0, 1 or 2.
  const int index = engine::Random::range(0, static_cast<int>(stickables.size()));
  Stickable* hold = stickables[static_cast<size_t>(index)].get();
  // There is no second draw; on null the chasing state falls back to the ball.
  if (!hold || hold->transform().childCount() == 0) return nullptr;
  return hold->transform().child(0);
}

}  // namespace game
