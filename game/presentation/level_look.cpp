/*
 * Recolours the marked meshes of a level from a list of themes. One event brings the level number
 * and another the level itself; each handler stores its part and paints with what the other last
 * left, so the new level ends in the right colours whichever event comes first.
 */
#include "game/presentation/level_look.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/presentation/look_paint.h"

namespace game {

void LevelLook::Theme::reflect(engine::RecordBuilder<Theme>& t) {
  t.field("panel", &Theme::panel)
      .field("grout", &Theme::grout)
      .field("side", &Theme::side)
      .field("floor", &Theme::floor)
      .field("hall", &Theme::hall)
      .field("trim", &Theme::trim);
}

// The pointer leads into this theme, so it is good only as long as the theme stays in place.
const glm::vec4* LevelLook::Theme::slot(const std::string& name) const {
  if (name == "panel") return &panel;
  if (name == "grout") return &grout;
  if (name == "side") return &side;
  if (name == "floor") return &floor;
  if (name == "hall") return &hall;
  if (name == "trim") return &trim;
  return nullptr;
}

void LevelLook::onEnable() {
  m_Subscriptions.add(GameManager::onLevelLoaded, this, &LevelLook::onLevelLoaded);
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &LevelLook::onLevelAdded);
}

void LevelLook::onDisable() { m_Subscriptions.clear(); }

int LevelLook::themeIndex(int levelNumber) const {
  const int n = static_cast<int>(m_Themes.size());
  // Leaving here keeps the remainder below from dividing by zero; paint ignores the -1.
  if (n == 0) return -1;
  // Level numbers count from 1; anything lower (bad saves) wears the first theme.
  const int place = levelNumber > 0 ? levelNumber - 1 : 0;
  // With 4 themes, levels 1 to 4 take indices 0 to 3 and level 5 starts again at 0.
  return place % n;
}

void LevelLook::onLevelLoaded(int levelNumber) {
  m_LevelNumber = levelNumber;
  // Should the catalogue have added the level within this same announcement (its handler ran
  // first), paint it now with the right number.
  if (Level* level = m_Level.get()) paint(*level, themeIndex(levelNumber));
}

void LevelLook::onLevelAdded(Level* level) {
  m_Level = level;
  if (level) paint(*level, themeIndex(m_LevelNumber));
}

void LevelLook::paint(Level& level, int index) {
  // An index outside the list changes neither the meshes nor m_Current.
  if (index < 0 || static_cast<size_t>(index) >= m_Themes.size()) return;
  m_Current = index;
  const Theme& theme = m_Themes[static_cast<size_t>(index)];
  for (LookPaint* paint : level.gameObject()->getComponentsInChildren<LookPaint>(true)) {
    engine::MeshRenderer* mesh = paint->gameObject()->getComponent<engine::MeshRenderer>();
    const glm::vec4* colour = theme.slot(paint->slot());
    if (!mesh) continue;
    if (!colour) {
      engine::logWarning("LevelLook: {} paints with the unknown slot \"{}\"",
                         paint->gameObject()->name(), paint->slot());
      continue;
    }
    // The shade scales red, green and blue only, and the alpha passes through. A channel of 0.8 at
    // shade 1.5 comes to 1.2 and is cut to 1.
    mesh->setColour(
        glm::vec4(glm::clamp(glm::vec3(*colour) * paint->shade(), 0.0f, 1.0f), colour->w));
  }
}

}  // namespace game
