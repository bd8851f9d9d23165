/*
 * Drives the alpha of one image: show sets it at once, tweens move it over kFadeTime, and the
 * image's object is deactivated once it is clear. DoTransition chains two fades through their
 * completion handlers, with the callback run between them.
 */
#include "game/ui/game_transition.h"

#include "game/core/extensions/image_extension.h"
#include "game/core/tween_owner.h"

namespace game {

void GameTransition::resolveReferences() {
  // A reference that is already set is kept; only an empty one is looked up among the children.
  if (!m_Background) m_Background = gameObject()->getComponentInChildren<engine::Image>(true);
}

namespace {
engine::Tween fadeImage(engine::Image* image, float end, float duration) {
  engine::Ref<engine::Image> ref(image);
  return engine::Tweens::to([ref] { return ref ? ref->color().w : 0.0f; },
                            [ref](float a) { Extensions::ImageExtension::SetAlpha(ref.get(), a); },
                            end, duration);
}
}  // namespace

void GameTransition::show(float alpha) {
  engine::Image* image = m_Background.get();
  if (!image) {
    engine::logError("GameTransition: no background image");
    return;
  }
  // fadeOut leaves the object inactive, so each showing has to activate it again.
  image->gameObject()->setActive(true);
  Extensions::ImageExtension::SetAlpha(image, alpha);
}

void GameTransition::MakeBlack() { show(1.0f); }

void GameTransition::DoStartTransition() {
  show(1.0f);
  fadeOut();
}

void GameTransition::fadeOut() {
  engine::Image* image = m_Background.get();
  if (!image) return;
  engine::Ref<engine::Image> ref(image);
  owned(fadeImage(image, 0.0f, kFadeTime), this).onComplete([ref] {
    if (ref) ref->gameObject()->setActive(false);
  });
}

void GameTransition::DoTransition(Callback callback) {
  show(0.0f);
  engine::Image* image = m_Background.get();
  // Without an image there is no fade to wait for, so the callback runs at once and the caller's
  // work still happens.
  if (!image) {
    if (callback) callback();
    return;
  }
  engine::Ref<GameTransition> self(this);
  owned(fadeImage(image, 1.0f, kFadeTime), this).onComplete([self, callback = std::move(callback)] {
    // The callback runs while the image is at full alpha; self is looked up only afterwards,
    // because the callback may have destroyed this object.
    if (callback) callback();
    if (GameTransition* t = self.get()) t->fadeOut();
  });
}

}  // namespace game
