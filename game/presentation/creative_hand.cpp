/*
 * Places the hand at the mouse each frame and turns mouse and key presses into changes of its
 * image and scale. setRefs has to find the image first, as update does nothing without it. The
 * image's enabled flag also decides whether a press or release starts a scale tween.
 */
#include "game/presentation/creative_hand.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "game/input/input_api.h"

namespace game {

void CreativeHand::setRefs() {
  m_Image = gameObject()->getComponent<engine::Image>();
  // The canvas the hand is placed on: the object of that name above the hand.
  m_Canvas.reset();
  for (engine::Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject()->name() == "MainCanvas") {
      m_Canvas = t->gameObject()->getComponent<engine::Canvas>();
      break;
    }
}

void CreativeHand::hide() { gameObject()->setActive(false); }

void CreativeHand::scaleTo(float scale) {
  engine::Transform& t = transform();
  // The running tween goes first, so a quick release does not leave two tweens writing the same
  // scale.
  engine::Tweens::killTweensOf(&t);
  engine::Tweens::scale(t, glm::vec3(scale), kScaleTime);
}

void CreativeHand::update() {
  engine::Image* image = m_Image.get();
  if (!image) return;
  if (engine::Input::getKeyDown(engine::Key::S)) image->setEnabled(true);
  if (engine::Input::getKeyDown(engine::Key::D)) image->setEnabled(false);
  engine::Canvas* canvas = m_Canvas.get();
  // Mouse pixels become canvas units: at a factor of 2, pixel 300 lands at 150.
  const float factor = canvas ? canvas->scaleFactor() : 1.0f;
  if (engine::RectTransform* rect = gameObject()->getComponent<engine::RectTransform>();
      rect && factor > 0.0f)
    rect->setAnchoredPosition(engine::Input::mousePosition() / factor);
  if (engine::Input::getMouseButtonDown(0) && image->enabled()) scaleTo(kPressedScale);
  if (engine::Input::getMouseButtonUp(0) && image->enabled()) scaleTo(1.0f);
  if (engine::Input::getKeyDown(engine::Key::V)) {
    engine::Tweens::killTweensOf(&transform());
    transform().setLocalScale(glm::vec3(1.0f));
  }
}

}  // namespace game
