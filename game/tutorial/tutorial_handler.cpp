#include "game/tutorial/tutorial_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/ball/basket.h"
#include "game/ball/tutorial_ball.h"
#include "game/core/event_tap.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/core/tween_owner.h"
#include "game/input/input_manager.h"
#include "game/input/main_canvas.h"
#include "game/player/player_main_body_part.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/pointer.h"
#include "game/tutorial/tutorial_helper.h"

namespace game {

engine::Event<> TutorialHandler::onEndDragTutorial;

namespace {
// The hint hand's scales: pressed down, at rest, and the release at the end of a drag.
constexpr float kPressed = 0.7f;
constexpr float kRest = 1.0f;
constexpr float kLifted = 1.2f;
}  // namespace

void TutorialHandler::resolveReferences() {
  using Extensions::FindingChildExtension;
  m_Hand = FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(), "Hand");
  m_HintDisplay =
      FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(), "HintDisplay");
  m_Block = FindingChildExtension::FindDeepChild<engine::Image>(&transform(), "Block");
  m_Pointer = gameObject()->getComponentInChildren<Pointer>(true);
}

const char* TutorialHandler::stageName() const {
  if (!gameObject()->activeInHierarchy()) return nullptr;
  switch (m_Stage) {
    case EStage::Waiting: return "Waiting";
    case EStage::FirstHint: return "FirstHint";
    case EStage::FirstDrag: return "FirstDrag";
    case EStage::SecondHint: return "SecondHint";
    case EStage::ToTheBall: return "ToTheBall";
    case EStage::ToTheBasket: return "ToTheBasket";
    case EStage::Message: return "Message";
  }
  return nullptr;
}

void TutorialHandler::onEnable() {
  m_Subscriptions.add(GameManager::onLevelLoaded, this, &TutorialHandler::onLevelLoaded);
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &TutorialHandler::onLevelAdded);
  m_Subscriptions.add(CameraManager::onFocusOnPlayer, this, &TutorialHandler::onFocusOnPlayer);
  m_Subscriptions.add(InputManager::OnInputDown, this, &TutorialHandler::onInputDown);
  // Until the second press the drag hints may be overtaken by a take of the ball.
  if (m_Stage < EStage::ToTheBall)
    m_Subscriptions.add(TutorialBall::onTaken, this, &TutorialHandler::onEarlyTake);
}

void TutorialHandler::onDisable() {
  m_Subscriptions.clear();  // whatever stage the tutorial had reached
  killTween();
  if (engine::Image* block = m_Block.get()) block->gameObject()->setActive(false);
}

void TutorialHandler::onLevelLoaded(int level) {
  // The tutorial belongs to level 1; once off it stays off for the run.
  if (level > 1) gameObject()->setActive(false);
}

// Both findHelper and handPoint start from this level, so it has to be set before the first hint
// can show.
void TutorialHandler::onLevelAdded(Level* level) { m_Level = level; }

glm::vec2 TutorialHandler::canvasPoint(const glm::vec3& world) const {
  CameraManager* cameras = CameraManager::Instance();
  engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr;
  MainCanvas* main = MainCanvas::Instance();
  engine::Canvas* canvas = main ? main->Canvas() : nullptr;
  const float factor = canvas ? canvas->scaleFactor() : 1.0f;
  // Written as a negated test so that a NaN factor is turned away along with zero and negative
  // ones, before the division below.
  if (!camera || !(factor > 0.0f)) return glm::vec2(0.0f);
  const glm::vec3 s = camera->worldToScreenPoint(world);
  // Screen pixels become canvas units: with a scale factor of 2, a screen point of (400, 300)
  // gives (200, 150).
  return glm::vec2(s.x, s.y) / factor;
}

engine::Transform* TutorialHandler::handPoint(int index) const {
  Level* level = m_Level.get();
  PlayerMainBodyPart* player = level ? level->Player() : nullptr;
  if (!player || index < 0) return nullptr;
  const auto& hands = player->StickableParts();
  if (static_cast<size_t>(index) >= hands.size()) return nullptr;
  StickablePart* hand = hands[static_cast<size_t>(index)].get();
  return hand ? hand->handPoint() : nullptr;
}

void TutorialHandler::setHandPosition(int index) {
  engine::RectTransform* hand = m_Hand.get();
  engine::Transform* point = handPoint(index);
  if (hand && point) hand->setAnchoredPosition(canvasPoint(point->position()));
}

void TutorialHandler::showHand(bool show) {
  if (engine::RectTransform* hand = m_Hand.get()) hand->gameObject()->setActive(show);
}

void TutorialHandler::killTween() {
  m_Tween.kill();
  // showHint names this same transform as the target of its move tween, so the lookup finds that
  // tween too.
  if (engine::RectTransform* hand = m_Hand.get()) engine::Tweens::killTweensOf(&hand->transform());
}

void TutorialHandler::onFocusOnPlayer() {
  // The message runs to its end by itself; its tween is the one that switches the tutorial off.
  if (m_Stage == EStage::Message) return;
  // One countdown per focus: a reload's new focus replaces the countdown of the old level.
  m_Tween.kill();
  engine::Ref<TutorialHandler> self(this);
  m_Tween = owned(engine::Tweens::delayedCall(kFirstHintDelay,
                                              [self] {
                                                if (TutorialHandler* t = self.get())
                                                  t->startFirstHint();
                                              }),
                  this);
}

bool TutorialHandler::findHelper() {
  Level* level = m_Level.get();
  // A level that went away (reloaded or reset) counts as absent: the next focus tries again.
  if (!level) return false;
  // Looked up afresh on each call, so after a reload the helper comes from the new level and not
  // the old one.
  m_TutorialHelper = level->gameObject()->getComponent<TutorialHelper>();
  if (m_TutorialHelper) return true;
  engine::logWarning("TutorialHandler: level {} has no TutorialHelper; the tutorial switches off",
                     level->gameObject()->name());
  gameObject()->setActive(false);
  return false;
}

void TutorialHandler::startFirstHint() {
  if (engine::Image* block = m_Block.get()) block->gameObject()->setActive(false);
  if (!findHelper()) return;
  // After a reload of level 1 the hints take up where the player was. Showing the first hint
  // again at a later stage left it up for good: no press dismissed it any more, and the new
  // level's ball arrow never heard the end of the drag hints.
  switch (m_Stage) {
    case EStage::FirstDrag:
      // The drag was cut off by the reload: the first hint starts over.
      m_Subscriptions.remove(InputManager::OnInputUp, this, &TutorialHandler::onInputUp);
      m_IsFirst = true;
      [[fallthrough]];
    case EStage::Waiting: m_Stage = EStage::FirstHint; [[fallthrough]];
    case EStage::FirstHint:
      showHand(true);
      showHint(m_TutorialHelper->FirstMovingPoint(), 0, false);
      return;
    case EStage::SecondHint:
      showHand(true);
      showHint(m_TutorialHelper->SecondMovingPoint(), 1, false);
      return;
    case EStage::ToTheBasket:
      // The carried ball went back to its start with the reload: it is to be taken again.
      m_Subscriptions.remove(Basket::onScored, this, &TutorialHandler::onScored);
      if (Pointer* p = m_Pointer.get()) p->Hide();
      m_Subscriptions.add(TutorialBall::onTaken, this, &TutorialHandler::showBasketPointer);
      m_Stage = EStage::ToTheBall;
      [[fallthrough]];
    case EStage::ToTheBall:
      showHand(false);
      EventTap::raised("onEndDragTutorial");
      onEndDragTutorial.raise();
      return;
    case EStage::Message: return;
  }
}

void TutorialHandler::showHint(engine::Transform* target, int index, bool isShowDrag) {
  killTween();
  engine::RectTransform* hand = m_Hand.get();
  if (!hand) return;
  engine::Transform& t = hand->transform();
  t.setLocalScale(glm::vec3(kRest));
  // A target or hand that is not there (a reloaded level, a figure without that hand) shows no
  // hint rather than a hand stuck in a corner.
  if (!target || !handPoint(index)) {
    showHand(false);
    return;
  }
  setHandPosition(index);
  const glm::vec2 end = canvasPoint(target->position());
  engine::Ref<engine::RectTransform> handRef(hand);
  auto move = engine::Tweens::to(
                  [handRef] { return handRef ? handRef->anchoredPosition() : glm::vec2(0.0f); },
                  [handRef](glm::vec2 p) {
                    if (handRef) handRef->setAnchoredPosition(p);
                  },
                  end, 1.0f)
                  .setTarget(&t)
                  .setGuard(hand);
  engine::Sequence seq = engine::Tweens::sequence();
  if (isShowDrag) {
    t.setLocalScale(glm::vec3(kPressed));
    seq = seq.append(move).append(engine::Tweens::scale(t, kLifted, 0.5f));
  } else {
    seq = seq.append(engine::Tweens::scale(t, kPressed, 0.5f))
              .append(move)
              .append(engine::Tweens::scale(t, kRest, 0.5f));
  }
  engine::Ref<TutorialHandler> self(this);
  engine::Ref<engine::Transform> targetRef(target);
  seq = seq.appendCallback([self, index] {
             if (TutorialHandler* h = self.get()) h->setHandPosition(index);
           })
            .onComplete([self, targetRef, index, isShowDrag] {
              if (TutorialHandler* h = self.get()) h->showHint(targetRef.get(), index, isShowDrag);
            });
  m_Tween = owned(seq, this);
}

void TutorialHandler::onInputDown(glm::vec2) {
  // Before the first hint there is nothing to follow yet (and after a reload, until it shows
  // again): such presses do not count.
  if (!m_TutorialHelper) return;
  if (m_IsFirst) {
    m_IsFirst = false;
    killTween();
    if (engine::RectTransform* hand = m_Hand.get())
      hand->transform().setLocalScale(glm::vec3(0.0f));
    m_Subscriptions.add(InputManager::OnInputUp, this, &TutorialHandler::onInputUp);
    m_Stage = EStage::FirstDrag;
    showHint(m_TutorialHelper->FirstMovingPoint(), 0, true);
    return;
  }
  EventTap::raised("onEndDragTutorial");
  onEndDragTutorial.raise();
  m_Subscriptions.remove(InputManager::OnInputDown, this, &TutorialHandler::onInputDown);
  m_Subscriptions.remove(TutorialBall::onTaken, this, &TutorialHandler::onEarlyTake);
  killTween();
  showHand(false);
  m_Subscriptions.add(TutorialBall::onTaken, this, &TutorialHandler::showBasketPointer);
  m_Stage = EStage::ToTheBall;
}

void TutorialHandler::onInputUp(glm::vec2) {
  // A release after a reload, before the hints started again, has no hint to end.
  if (!m_TutorialHelper) return;
  m_Subscriptions.remove(InputManager::OnInputUp, this, &TutorialHandler::onInputUp);
  m_Stage = EStage::SecondHint;
  TutorialHelper* helper = m_TutorialHelper.get();
  showHint(helper ? helper->SecondMovingPoint() : nullptr, 1, false);
}

void TutorialHandler::onEarlyTake() {
  // Waiting for the second press would leave the tutorial stuck: the take it then listens for
  // has already happened, and the score that follows comes before the next take. The drag
  // hints are done with; it goes straight to the basket.
  m_Subscriptions.remove(TutorialBall::onTaken, this, &TutorialHandler::onEarlyTake);
  m_Subscriptions.remove(InputManager::OnInputDown, this, &TutorialHandler::onInputDown);
  m_Subscriptions.remove(InputManager::OnInputUp, this, &TutorialHandler::onInputUp);
  m_IsFirst = false;
  // m_Tween may still be the countdown to the first hint; stopping it keeps the hand from coming
  // up after the take.
  killTween();
  showHand(false);
  if (engine::Image* block = m_Block.get()) block->gameObject()->setActive(false);
  // A take during the countdown comes before startFirstHint has looked up the helper, so it is
  // looked up now. If that fails there is no basket point to show, and the method ends.
  if (!m_TutorialHelper && !findHelper()) return;
  showBasketPointer();
}

void TutorialHandler::showBasketPointer() {
  m_Subscriptions.remove(TutorialBall::onTaken, this, &TutorialHandler::showBasketPointer);
  TutorialHelper* helper = m_TutorialHelper.get();
  if (Pointer* p = m_Pointer.get()) p->SetTarget(helper ? helper->BasketPoint() : nullptr);
  m_Subscriptions.add(Basket::onScored, this, &TutorialHandler::onScored);
  m_Stage = EStage::ToTheBasket;
}

void TutorialHandler::onScored(ePlayerType) {
  m_Subscriptions.remove(Basket::onScored, this, &TutorialHandler::onScored);
  if (Pointer* p = m_Pointer.get()) p->Hide();
  m_Stage = EStage::Message;
  engine::RectTransform* display = m_HintDisplay.get();
  if (!display) {
    gameObject()->setActive(false);
    return;
  }
  display->gameObject()->setActive(true);
  engine::Transform& t = display->transform();
  t.setLocalScale(glm::vec3(0.0f));
  engine::Ref<TutorialHandler> self(this);
  m_Tween = owned(engine::Tweens::scale(t, 1.0f, 0.5f).setEase(engine::Ease::OutBounce), this)
                .onComplete([self] {
                  TutorialHandler* h = self.get();
                  if (!h) return;
                  h->m_Tween =
                      owned(engine::Tweens::delayedCall(kMessageTime,
                                                        [self] {
                                                          if (TutorialHandler* handler = self.get())
                                                            handler->gameObject()->setActive(false);
                                                        }),
                            h);
                });
}

}  // namespace game
