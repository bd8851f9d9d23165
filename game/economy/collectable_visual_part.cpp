/*
 * Plays one coin's flight as a tween sequence and makes sure its share is credited once, however
 * the flight ends. MoveTo stores the share as pending and builds the sequence; landing, a reset or
 * creditNow all pay it through credit. The end of a flight is reported through onEndSending, from
 * finish after a full run or from abandonFlight after a cut.
 */
#include "game/economy/collectable_visual_part.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/event_tap.h"
#include "game/economy/collectable_wallet.h"

namespace game {

void CollectableVisualPart::resolveReferences() {
  if (!m_UiRect) m_UiRect = gameObject()->getComponent<engine::RectTransform>();
  // Remembered before any flight, because the sender moves the image under the target and finish
  // has to bring it back.
  if (!m_Parent) m_Parent = transform().parent();
}

// The pending flag makes this safe to call repeatedly: after creditNow the coin may still land,
// and that second call adds nothing. It is cleared before Add, so a listener that leads back here
// cannot credit the share twice.
void CollectableVisualPart::credit() {
  if (!m_HasPending) return;
  m_HasPending = false;
  if (CollectableWallet* wallet = m_PendingWallet.get()) wallet->Add(m_PendingValue, false);
}

// The animation is killed before the share is credited and the end is raised, so listeners already
// find the image free and may start a new flight on it.
void CollectableVisualPart::abandonFlight() {
  if (!m_Animation.isActive()) return;
  m_Animation.kill();
  credit();
  onEndSending.raise();
}

void CollectableVisualPart::finish() {
  onEndSending.raise();
  if (engine::Transform* parent = m_Parent.get()) transform().setParent(parent, true);
  gameObject()->setActive(false);
}

void CollectableVisualPart::Initialize(engine::RectTransform* startTransform) {
  abandonFlight();
  // The scale tweens started from the callbacks in MoveTo run outside the sequence, so killing the
  // sequence does not stop them; left running they would overwrite the scale reset below.
  engine::Tweens::killTweensOf(&transform());
  if (startTransform) {
    if (engine::RectTransform* rect = m_UiRect.get())
      rect->setPosition(startTransform->transform().position());
    else
      transform().setPosition(startTransform->transform().position());
  }
  transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  transform().setLocalScale(glm::vec3(1.0f));
}

// Picks a random point in a ring around the start, then shifts it by the stage's fixed offset.
// With a radius of 100 and a thickness of 0.25 the distance lies between 75 and 100; a thickness
// of 0 puts every coin on the rim.
glm::vec2 CollectableVisualPart::getOffset(
    const CollectableAnimationData::SendingData& data) const {
  const float angle = glm::radians(engine::Random::range(0.0f, 360.0f));
  const float distance =
      engine::Random::range(data.Radius() * (1.0f - data.RadiusThickness), data.Radius());
  return distance * glm::vec2(std::cos(angle), std::sin(angle)) + data.FirstStage().Offset;
}

void CollectableVisualPart::MoveTo(engine::RectTransform* target, CollectableWallet* wallet,
                                   int value) {
  gameObject()->setActive(true);
  abandonFlight();
  m_PendingWallet = wallet;
  m_PendingValue = value;
  m_HasPending = true;

  const CollectableAnimationData* asset = CollectableAnimationData::fromConfig();
  engine::RectTransform* rect = m_UiRect.get();
  if (!asset || !rect || !target) {
    engine::logError("CollectableVisualPart cannot fly (no {}); its {} coins are credited at once.",
                     !asset  ? "CollectableAnimationData"
                     : !rect ? "RectTransform"
                             : "target",
                     value);
    // The sender has already booked this coin to its flight, so the end must be reported here too,
    // or that flight would stay open.
    credit();
    finish();
    return;
  }
  const auto& data = asset->SendingAnimationData();
  const auto& first = data.FirstStage();
  const auto& second = data.SecondStage();
  const auto& third = data.ThirdStage();
  const auto& last = data.FinalStage();
  engine::Transform& t = transform();
  // The callbacks hold a reference instead of this and check it, since the image may be destroyed
  // before they run.
  engine::Ref<CollectableVisualPart> self(this);

  engine::Sequence s = engine::Tweens::sequence();
  m_Animation = s;
  // Started from a callback, the scaling runs alongside the burst move appended next instead of
  // before it.
  s.appendCallback([self, first] {
    if (CollectableVisualPart* p = self.get())
      engine::Tweens::scale(p->transform(), glm::vec3(first.ScaleFactor, first.ScaleFactor, 0),
                            first.Time)
          .setEase(first.ScaleEase);
  });
  s.append(engine::UiTweens::anchorPos(*rect, getOffset(data), first.Time)
               .setRelative()
               .setEase(first.MoveEase));
  s.append(
      engine::Tweens::scale(t, glm::vec3(second.ScaleFactor, second.ScaleFactor, 0), second.Time));
  s.setEase(second.ScaleEase);
  // This scaling begins together with the random hover, not with the move into the target that
  // follows it.
  s.appendCallback([self, third] {
    if (CollectableVisualPart* p = self.get())
      engine::Tweens::scale(p->transform(), glm::vec3(third.ScaleFactor, third.ScaleFactor, 0),
                            third.Time)
          .setEase(third.Ease);
  });
  s.appendInterval(engine::Random::range(data.RandomRange().Min, data.RandomRange().Max));
  s.append(engine::UiTweens::move(*rect, target->transform().position(), third.Time)
               .setEase(third.Ease));
  // The share is paid on arrival, before the closing punch and shrink, so the amount changes while
  // the coin is still visible.
  s.appendCallback([self, value] {
    if (CollectableVisualPart* p = self.get()) {
      p->credit();
      EventTap::raised("coinLanded", value);
    }
  });
  s.append(
      engine::Tweens::punchScale(t, glm::vec3(last.PunchScaleFactor), last.PunchTime, 10, 1.0f));
  s.append(engine::Tweens::scale(t, glm::vec3(0.0f), last.ScaleTime));
  s.onComplete([self] {
    if (CollectableVisualPart* p = self.get()) p->finish();
  });
}

}  // namespace game
