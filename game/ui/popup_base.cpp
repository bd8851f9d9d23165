/*
 * Opens and closes a dialog by activating its object and fading its canvas group, and calls a
 * virtual hook as each fade ends. The object's activity is the only open state: Open does nothing
 * on an active popup, and Close does nothing on an inactive one. The completion handlers hold a
 * reference to the popup and test it before use.
 */
#include "game/ui/popup_base.h"

#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/core/tween_owner.h"

namespace game {

void PopupBase::setRefs() {
  m_CanvasGroup =
      Extensions::FindingChildExtension::FindDeepChild<engine::CanvasGroup>(&transform(), "Group");
}

const PopupVariablesEditor& PopupBase::popupVars() const { return GameConfig::current().Popup; }

GameManager* PopupBase::gameManager() const { return GameManager::Instance(); }

namespace {
engine::Tween fadeGroup(engine::CanvasGroup* group, float end, float duration) {
  engine::Ref<engine::CanvasGroup> ref(group);
  return engine::Tweens::to([ref] { return ref ? ref->alpha() : 0.0f; },
                            [ref](float a) {
                              if (ref) ref->setAlpha(a);
                            },
                            end, duration);
}
}  // namespace

void PopupBase::Open() {
  // A popup that is fading out is still active, so a call made then is ignored and the closing
  // goes on.
  if (gameObject()->activeInHierarchy()) return;
  gameObject()->setActive(true);
  engine::CanvasGroup* group = m_CanvasGroup.get();
  // Without a group the popup is simply active at once, and onEndOpeningAnimation is not called.
  if (!group) return;
  group->setAlpha(0.0f);
  // finishClosing turned interaction off, so it has to come back on here; the popup takes input
  // from the start of the fade.
  group->setInteractable(true);
  engine::Ref<PopupBase> self(this);
  owned(fadeGroup(group, 1.0f, popupVars().m_FadeInTime), this).onComplete([self] {
    if (PopupBase* p = self.get()) p->onEndOpeningAnimation();
  });
}

void PopupBase::finishClosing() {
  if (engine::CanvasGroup* group = m_CanvasGroup.get()) group->setInteractable(false);
  // Deactivated before the hook, so onEndClosingAnimation already finds the popup closed.
  gameObject()->setActive(false);
  onEndClosingAnimation();
}

void PopupBase::Close(bool closeInstantly) {
  if (!gameObject()->activeInHierarchy()) return;
  engine::CanvasGroup* group = m_CanvasGroup.get();
  if (closeInstantly || !group) {
    if (group) group->setAlpha(0.0f);
    finishClosing();
    return;
  }
  engine::Ref<PopupBase> self(this);
  owned(fadeGroup(group, 0.0f, popupVars().m_FadeOutTime), this).onComplete([self] {
    if (PopupBase* p = self.get()) p->finishClosing();
  });
}

}  // namespace game
