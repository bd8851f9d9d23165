/*
 * Turns a desired point into a spring-like pull on one hand. The camera's focus event starts the
 * figure's jump, whose end calls onEndJump on a handler that is still enabled. From then on each
 * physics step pulls the active hand, provided some hand of the figure is stuck to a hold. The
 * active hand and the desired point are not set here, so without a subclass nothing is pulled.
 */
#include "game/player/stickable_handler.h"

#include "engine/physics/rigidbody.h"
#include "game/player/main_body_part.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_manager.h"

namespace game {

MainBodyPart* StickableHandler::getMainBodyPart() const { return m_MainBodyPart.get(); }
StickablePart* StickableHandler::activeHand() const { return m_StickablePart.get(); }

const GameplayVariablesEditor::InputHandData& StickableHandler::m_InputData() {
  return GameConfig::current().GamePlay.InputData;
}

void StickableHandler::setRefs() {
  m_MainBodyPart = gameObject()->getComponentInChildren<MainBodyPart>(true);
}

void StickableHandler::onEnable() {
  m_Subscriptions.add(CameraManager::onFocusOnPlayer, this, &StickableHandler::onFocusOnPlayer);
}

void StickableHandler::onDisable() { m_Subscriptions.clear(); }

void StickableHandler::onFocusOnPlayer() {
  MainBodyPart* body = m_MainBodyPart.get();
  if (!body) return;
  // The end of the jump comes a second later; by then this handler may be gone or switched off.
  engine::Ref<StickableHandler> self(this);
  body->Jump([self] {
    if (StickableHandler* h = self.get(); h && h->isActiveAndEnabled()) h->onEndJump();
  });
}

void StickableHandler::fixedUpdate() {
  MainBodyPart* body = m_MainBodyPart.get();
  if (m_StickablePart && isHolding(body)) giveForce();
}

bool StickableHandler::isHolding(const MainBodyPart* body) {
  if (!body) return false;
  for (const auto& ref : body->StickableParts())
    if (const StickablePart* hand = ref.get(); hand && hand->IsSticked()) return true;
  return false;
}

void StickableHandler::giveForce() {
  StickablePart* hand = m_StickablePart.get();
  if (!hand) return;
  const glm::vec3 target = getClampedPosition();
  // The pull grows with the distance left and fades to nothing at the target. The halving below
  // scales the whole vector: (2, -4, 0) becomes (1, -2, 0), sideways part included.
  glm::vec3 d = target - hand->transform().position();
  // Pulling down is half as strong as pulling up.
  if (d.y < 0.0f) d *= 0.5f;
  if (engine::Rigidbody* rb = hand->Rigidbody()) rb->addForce(d * m_InputData().HandForce);
}

glm::vec3 StickableHandler::getClampedPosition() {
  MainBodyPart* body = m_MainBodyPart.get();
  engine::Transform* spine = body ? body->Spine() : nullptr;
  // Without a spine the reach is centred on the body, and without a body on this object.
  const glm::vec3 s =
      spine ? spine->position() : (body ? body->transform().position() : transform().position());
  glm::vec3 o = m_DesiredPosition - s;
  const float radius = m_InputData().HandMovingRadius;
  const float length = glm::length(o);
  // With a reach of 2, an offset of length 5 is scaled by 2/5 and keeps its direction.
  if (length > radius) o = (length > 1e-5f ? o / length : glm::vec3(0.0f)) * radius;
  return s + o;
}

}  // namespace game
