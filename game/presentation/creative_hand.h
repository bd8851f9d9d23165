#pragma once
// A demo overlay for recording the game: a hand image that follows the mouse and shrinks while
// the button is held. S shows it, D hides it, V puts its scale back at once.
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {

class Level;

class CreativeHand : public engine::Component {
  ENGINE_COMPONENT(CreativeHand, engine::Component)

 public:
  static constexpr float kPressedScale = 0.65f;
  static constexpr float kScaleTime = 0.1f;

  engine::Image* image() const { return m_Image.get(); }

  void resolveReferences() override { setRefs(); }

 protected:
  void update() override;

 private:
  void setRefs();
  void hide();
  void scaleTo(float scale);

  engine::Ref<engine::Canvas> m_Canvas;  // on the object named "MainCanvas"
  engine::Ref<engine::Image> m_Image;
  bool m_HideOnClick = false;
  engine::Ref<Level> m_LastLevel;
};

}  // namespace game
