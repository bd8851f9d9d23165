/*
 * Shows a bobbing arrow when the drag hints end and switches the whole object off when the ball is
 * taken. Hiding the object disables the component, which drops its subscriptions and stops the
 * bob.
 */
#include "game/tutorial/tutorial_arrow.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/ball/tutorial_ball.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/presentation/camera_manager.h"
#include "game/tutorial/tutorial_handler.h"

namespace game {

void TutorialArrow::setRefs() {
  m_Arrow =
      Extensions::FindingChildExtension::FindDeepChild<engine::Transform>(&transform(), "Pointer");
}

void TutorialArrow::hideArrow() {
  if (engine::Transform* arrow = m_Arrow.get()) arrow->gameObject()->setActive(false);
}

void TutorialArrow::onEnable() {
  hideArrow();
  m_Subscriptions.add(TutorialHandler::onEndDragTutorial, this, &TutorialArrow::showPointer);
  m_Subscriptions.add(TutorialBall::onTaken, this, &TutorialArrow::hide);
}

void TutorialArrow::onDisable() {
  m_Subscriptions.clear();  // a basket pointer's own subscriptions too
  if (engine::Transform* arrow = m_Arrow.get()) engine::Tweens::killTweensOf(arrow);
}

void TutorialArrow::unsubscribe() {
  m_Subscriptions.remove(TutorialHandler::onEndDragTutorial, this, &TutorialArrow::showPointer);
}

void TutorialArrow::showPointer() {
  // Leaving the event first keeps a repeat of it from stacking a second pair of endless punches.
  // The call is virtual, so a basket pointer leaves its own event instead.
  unsubscribe();
  engine::Transform* arrow = m_Arrow.get();
  if (!arrow) return;
  arrow->gameObject()->setActive(true);
  // A loop count of -1 never ends by itself; onDisable kills both tweens through the arrow's
  // transform.
  engine::Tweens::punchPosition(*arrow, kPunchPosition, kPunchTime, 1, 1.0f).setLoops(-1);
  engine::Tweens::punchScale(*arrow, kPunchScale, kPunchTime, 1, 1.0f).setLoops(-1);
}

void TutorialArrow::hide() { gameObject()->setActive(false); }

// Copying the camera's rotation, rather than aiming at its position, keeps the arrow parallel to
// the screen.
void TutorialArrow::lateUpdate() {
  CameraManager* cameras = CameraManager::Instance();
  if (engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr)
    transform().setRotation(camera->transform().rotation());
}

}  // namespace game
