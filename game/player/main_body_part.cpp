/*
 * Takes a figure from its frozen start through the jump to its fall. setRefs gathers the hands and
 * parts, onEnable subscribes to their events, and Jump wakes the parts and schedules endJump,
 * where the hands try to grab. From then on each stick or release updates m_StickedHands, and
 * check() derives the root's mass and depth constraint from it. A critical hit ends this:
 * takeDamage unsubscribes, and fall() releases the hands and sets the root's state itself.
 */
#include "game/player/main_body_part.h"

#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/core/event_tap.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/player/figure_physics.h"
#include "game/player/stickable_part.h"

namespace game {

void MainBodyPart::setRefs() {
  BodyPart::setRefs();
  // Both lists are emptied before they are filled, so resolving the references again leaves no
  // duplicates.
  m_StickableParts.clear();
  for (StickablePart* hand : gameObject()->getComponentsInChildren<StickablePart>(false))
    m_StickableParts.push_back(hand);
  m_BodyParts.clear();
  for (BodyPart* part : gameObject()->getComponentsInChildren<BodyPart>(false))
    m_BodyParts.push_back(part);
  m_Spine = Extensions::FindingChildExtension::FindDeepChild(&transform(), "spine.004");
}

void MainBodyPart::onEnable() {
  m_StickedHands.reserve(4);  // while the level loads, not at the first hold
  FigurePhysics::apply(*this);
  UseGravity(false);
  // Stick events are listed from now on, but check() does nothing until endJump sets this flag.
  m_CanCheck = false;
  for (const auto& ref : m_StickableParts) {
    if (StickablePart* hand = ref.get()) {
      hand->onStick.add(this, &MainBodyPart::onHandStick);
      hand->onUnstick.add(this, &MainBodyPart::onHandUnStick);
    }
  }
  for (const auto& ref : m_BodyParts)
    if (BodyPart* part = ref.get()) part->onCriticalDamage.add(this, &MainBodyPart::takeDamage);
  m_Subscribed = true;
}

void MainBodyPart::onDisable() {
  unsubscribe();
  m_JumpCall.kill();
}

void MainBodyPart::unsubscribe() {
  // Removing is by identity and removes one subscription each, so only undo what was done.
  if (!m_Subscribed) return;
  // Cleared before the removals, so a further call, as from fall() after takeDamage or from
  // onDisable, returns at once.
  m_Subscribed = false;
  for (const auto& ref : m_StickableParts) {
    if (StickablePart* hand = ref.get()) {
      hand->onStick.remove(this, &MainBodyPart::onHandStick);
      hand->onUnstick.remove(this, &MainBodyPart::onHandUnStick);
    }
  }
  for (const auto& ref : m_BodyParts)
    if (BodyPart* part = ref.get()) part->onCriticalDamage.remove(this, &MainBodyPart::takeDamage);
}

void MainBodyPart::onHandStick(StickablePart* hand) {
  // A release erases a single entry, so a hand listed twice would still count as holding after it
  // let go.
  const bool listed =
      std::any_of(m_StickedHands.begin(), m_StickedHands.end(),
                  [hand](const engine::Ref<StickablePart>& h) { return h.get() == hand; });
  if (listed) return;
  m_StickedHands.push_back(hand);
  check();
}

void MainBodyPart::onHandUnStick(StickablePart* hand) {
  auto it = std::find_if(m_StickedHands.begin(), m_StickedHands.end(),
                         [hand](const engine::Ref<StickablePart>& h) { return h.get() == hand; });
  if (it != m_StickedHands.end()) m_StickedHands.erase(it);
  check();
}

void MainBodyPart::check() {
  if (!m_CanCheck) return;
  engine::Rigidbody* rb = Rigidbody();
  if (!rb) return;
  // Only the step between no hand and some hand matters: with two holding, the first release
  // leaves the mass at 3.125, and the second makes it 15 and freezes z.
  if (m_IsAllHandReleased()) {
    rb->setConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    rb->setMass(kFreeMass);
  } else {
    rb->setConstraints(engine::RigidbodyConstraints::None);
    rb->setMass(kHangingMass);
  }
}

void MainBodyPart::Jump(JumpEnd onEnd) {
  // Every part becomes dynamic before the first impulse is given, because a kinematic body does
  // not respond to impulses.
  for (const auto& ref : m_BodyParts)
    if (BodyPart* part = ref.get()) part->UseGravity(true);
  for (const auto& ref : m_BodyParts)
    if (BodyPart* part = ref.get())
      if (engine::Rigidbody* rb = part->Rigidbody())
        rb->addImpulse(glm::vec3(0.0f, 1.0f, 0.0f) * kJumpImpulse);
  // A second jump within the delay replaces the first one's ending, so the earlier onEnd does not
  // run.
  m_JumpCall.kill();
  m_JumpCall =
      engine::Tweens::delayedCall(kJumpSeconds, [this, onEnd = std::move(onEnd)] {
        endJump(onEnd);
      }).setLink(engine::Ref<engine::Component>(this), engine::LinkBehaviour::KillOnDisable);
}

void MainBodyPart::endJump(const JumpEnd& onEnd) {
  for (const auto& ref : m_StickableParts) {
    if (StickablePart* hand = ref.get()) {
      bool wasSticked = false;
      hand->Stick(wasSticked);
    }
  }
  // Set after the loop, so stick events raised inside it fill m_StickedHands without changing mass
  // or constraints, and before onEnd, so the callback finds tracking switched on.
  m_CanCheck = true;
  if (onEnd) onEnd();
}

void MainBodyPart::takeDamage() {
  m_IsFallen = true;
  EventTap::raised("onCriticalDamage", gameObject()->name());
  // Done before anything else reacts, so a hit on another part does not make the figure fall a
  // second time while it stays enabled.
  unsubscribe();
  fall();
  playSFX(m_AudioData().CriticalDamageSound);
}

void MainBodyPart::fall() {
  m_CanCheck = false;
  unsubscribe();
  for (const auto& ref : m_StickableParts)
    if (StickablePart* hand = ref.get()) hand->UnStick();
  // The figure holds nothing now, so it gets the depth freeze of a figure that let go: without
  // it a falling figure drifted toward the camera, off the front of the floor. The opponent's
  // recovery (air push, detours) is tuned with the free mass too.
  if (engine::Rigidbody* rb = Rigidbody()) {
    // Written directly because check() is switched off by now. A subclass can keep the mass from
    // the moment of the hit, but the depth freeze applies either way.
    rb->setConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    if (takesFreeMassInAFall()) rb->setMass(kFreeMass);
  }
}

}  // namespace game
