#pragma once
// Dresses each level in one of a few colour themes. The theme follows the level number, not the
// template: consecutive numbers take consecutive themes, so neighbouring levels never look alike,
// also past the end of the catalogue where templates come at random and a reload keeps its look.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class Level;

class LevelLook : public engine::Component {
  ENGINE_COMPONENT(LevelLook, engine::Component)

 public:
  struct Theme {
    glm::vec4 panel{1.0f}, grout{1.0f}, side{1.0f}, floor{1.0f}, hall{1.0f}, trim{1.0f};
    static void reflect(engine::RecordBuilder<Theme>& t);
    // The colour of a slot; none for a slot no theme has.
    const glm::vec4* slot(const std::string& name) const;
  };

  const std::vector<Theme>& themes() const { return m_Themes; }
  // The theme index of level number n (counted from 1); -1 when there are no themes.
  int themeIndex(int levelNumber) const;
  // The index the current level wears, -1 before any.
  int currentTheme() const { return m_Current; }

  // Paints every LookPaint mesh of the level with theme `index`.
  void paint(Level& level, int index);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions m_Subscriptions;
  void onLevelLoaded(int levelNumber);
  void onLevelAdded(Level* level);

  std::vector<Theme> m_Themes;
  int m_LevelNumber = 1;
  int m_Current = -1;
  engine::Ref<Level> m_Level;
};

}  // namespace game
