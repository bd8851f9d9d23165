/*
 * Animates the settings panel by scaling it in two steps each way and raises a static event when
 * each animation has ended. Open and Close first kill what runs on the panel, then build a
 * sequence through chain, whose completion calls the matching end hook. The closing hook is what
 * finally deactivates the object. Without a panel the hook is called directly, so the events still
 * fire.
 */
#include "game/ui/popup_settings.h"

#include "engine/tween/tweens.h"
#include "game/core/event_tap.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"

namespace game {

engine::Event<> Popup_Settings::onOpen;
engine::Event<> Popup_Settings::onClose;

void Popup_Settings::setRefs() {
  PopupBase::setRefs();
  using Extensions::FindingChildExtension;
  m_Popup = FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(), "Popup");
  m_ButtonBlock =
      FindingChildExtension::FindDeepChild<engine::GameObject>(&transform(), "ButtonBlock");
}

void Popup_Settings::onEnable() {
  PopupBase::onEnable();
  // Emptied first, so enabling twice does not leave two handlers per event.
  m_Subscriptions.clear();
  m_Subscriptions.add(GameManager::onLevelCompleted, this, &Popup_Settings::onLevelEnded);
  m_Subscriptions.add(GameManager::onLevelFailed, this, &Popup_Settings::onLevelEnded);
}

void Popup_Settings::onDisable() {
  PopupBase::onDisable();
  m_Subscriptions.clear();
}

void Popup_Settings::onLevelEnded() {
  if (gameObject()->activeInHierarchy()) Close(false);
}

void Popup_Settings::killPanelTweens() {
  m_Tween.kill();
  if (engine::RectTransform* panel = m_Popup.get())
    engine::Tweens::killTweensOf(&panel->transform());
}

engine::Sequence Popup_Settings::chain(engine::Tween first, engine::Tween second,
                                       void (Popup_Settings::*done)()) {
  // The callback holds a Ref instead of a bare this, so it can find the popup gone and do nothing.
  engine::Ref<Popup_Settings> self(this);
  return engine::Tweens::sequence()
      .append(first)
      .append(second)
      .setLink(engine::Ref<engine::Component>(this), engine::LinkBehaviour::KillOnDestroy)
      .onComplete([self, done] {
        if (Popup_Settings* p = self.get()) (p->*done)();
      });
}

void Popup_Settings::Open() {
  if (gameObject()->activeInHierarchy()) return;
  killPanelTweens();
  if (engine::CanvasGroup* group = m_CanvasGroup.get()) {
    group->setAlpha(1.0f);
    group->setInteractable(true);
  }
  // Stays off until onEndOpeningAnimation, so the toggles cannot be tapped on a moving panel.
  if (engine::GameObject* block = m_ButtonBlock.get()) block->setActive(false);
  gameObject()->setActive(true);
  engine::RectTransform* panel = m_Popup.get();
  if (!panel) {
    onEndOpeningAnimation();
    return;
  }
  engine::Transform& t = panel->transform();
  // Opening starts from zero whatever scale was left: up to (1, 0.23, 1) in 0.1 s, then y alone to
  // 1 in 0.25 s, 0.35 s in all.
  t.setLocalScale(glm::vec3(0.0f));
  m_Tween =
      chain(engine::Tweens::scale(t, glm::vec3(1.0f, kSquashY, 1.0f), kFirstStep),
            engine::Tweens::scaleY(t, 1.0f, kSecondStep), &Popup_Settings::onEndOpeningAnimation);
}

void Popup_Settings::onEndOpeningAnimation() {
  EventTap::raised("Popup_Settings.onOpen");
  onOpen.raise();
  if (engine::GameObject* block = m_ButtonBlock.get()) block->setActive(true);
}

void Popup_Settings::Close(bool) {
  killPanelTweens();
  if (engine::GameObject* block = m_ButtonBlock.get()) block->setActive(false);
  engine::RectTransform* panel = m_Popup.get();
  if (!panel) {
    onEndClosingAnimation();
    return;
  }
  engine::Transform& t = panel->transform();
  // The opening in reverse: y goes to 0.23 in 0.25 s, then the whole panel to 0 in 0.1 s. No start
  // scale is set, so closing can take over from a half-finished opening.
  m_Tween = chain(engine::Tweens::scaleY(t, kSquashY, kSecondStep),
                  engine::Tweens::scale(t, glm::vec3(0.0f), kFirstStep),
                  &Popup_Settings::onEndClosingAnimation);
}

void Popup_Settings::onEndClosingAnimation() {
  EventTap::raised("Popup_Settings.onClose");
  onClose.raise();
  // Comes last, so listeners of onClose run before the object is deactivated.
  gameObject()->setActive(false);
}

}  // namespace game
