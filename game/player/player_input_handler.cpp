#include "game/player/player_input_handler.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "game/ball/ball.h"
#include "game/ball/grabbing_hand.h"
#include "game/core/event_tap.h"
#include "game/core/level.h"
#include "game/input/input_manager.h"
#include "game/player/main_body_part.h"
#include "game/player/player_stickable_part.h"
#include "game/presentation/camera_manager.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Event<> PlayerInputHandler::onJumped;

engine::Camera* PlayerInputHandler::m_MainCamera() {
  CameraManager* cameras = CameraManager::Instance();
  return cameras ? cameras->MainCamera() : nullptr;
}

const GameplayVariablesEditor::ClimbingData& PlayerInputHandler::m_ClimbingData() {
  return GameConfig::current().GamePlay.Climbing;
}

void PlayerInputHandler::onDisable() {
  StickableHandler::onDisable();
  unsubscribe();
}

void PlayerInputHandler::onEndJump() {
  // Subscribing once, whatever the number of jumps, keeps one press from counting twice.
  unsubscribe();
  m_Subscriptions.add(InputManager::OnInputDown, this, &PlayerInputHandler::onInputDown);
  m_Subscriptions.add(InputManager::OnDrag, this, &PlayerInputHandler::onDrag);
  m_Subscriptions.add(InputManager::OnInputUp, this, &PlayerInputHandler::onInputUp);
  m_Subscriptions.add(Level::onGameFinished, this, &PlayerInputHandler::unsubscribe);
  EventTap::raised("onJumped");
  onJumped.raise();
}

float PlayerInputHandler::pickRadiusPixels() {
  const float dpi = InputManager::IsInstanceNull() || !InputManager::Instance()->getScreenData()
                        ? engine::Display::dpi()
                        : InputManager::Instance()->getScreenData()->FinalDPI;
  return kPickMillimetres / 25.4f * dpi;
}

namespace {

// Where a collider's centre shows on the screen and how wide its sphere is drawn there, in pixels.
struct ScreenDisc {
  glm::vec2 centre{0.0f};
  float drawn = 0.0f;
  bool visible = false;
};

ScreenDisc screenDisc(const engine::Camera& camera, const engine::Collider& c, glm::vec3 eye,
                      float perPixel) {
  ScreenDisc disc;
  const glm::vec3 centre = c.transform().transformPoint(c.center());
  const glm::vec3 onScreen = camera.worldToScreenPoint(centre);
  if (onScreen.z <= 0.0f) return disc;  // behind the camera
  disc.visible = true;
  disc.centre = glm::vec2(onScreen);
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
    const glm::vec3 scale = c.transform().lossyScale();
    const float r =
        sphere->radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    disc.drawn = r / std::max(glm::length(centre - eye), 1e-3f) / std::max(perPixel, 1e-9f);
  }
  return disc;
}

}  // namespace

// A thin ray misses a hand by a few pixels as easily as by a centimetre, and a finger covers
// far more than the hand's drawn size. So the press ray is swept wide enough to meet every
// arm-layer collider within the pick distance, and then the screen decides: the collider whose
// centre lies nearest the press (within the pick distance, or within its own drawn disc) is
// the one pressed. As with a plain ray, an opponent's hand nearest the press selects nothing.
// A ball in the player's hand is drawn over that hand and hides it, so a press on the ball
// that picks no hand picks the hand holding it.
PlayerStickablePart* PlayerInputHandler::pickHand(glm::vec2 position) const {
  engine::Camera* camera = m_MainCamera();
  if (!camera) return nullptr;
  const float pickPx = pickRadiusPixels();
  const engine::Ray ray = camera->screenPointToRay(glm::vec3(position.x, position.y, 0.0f));
  const engine::Ray aside =
      camera->screenPointToRay(glm::vec3(position.x + pickPx, position.y, 0.0f));
  // Radians of view per pixel, near enough over the pick distance.
  const float perPixel = glm::length(aside.direction - ray.direction) / std::max(pickPx, 1.0f);
  const float sweep = perPixel * pickPx * kPickLength;
  engine::Collider* best = nullptr;
  float bestDistance = 0.0f;
  engine::Physics::sphereCastAllNonAlloc(ray.origin, sweep, ray.direction, m_PickHits, kPickLength,
                                         m_ClimbingData().PlayerArm);
  for (const engine::RaycastHit& hit : m_PickHits) {
    engine::Collider* c = hit.collider;
    if (!c) continue;
    const ScreenDisc disc = screenDisc(*camera, *c, ray.origin, perPixel);
    if (!disc.visible) continue;
    const float d = glm::length(disc.centre - position);
    if (d > std::max(pickPx, disc.drawn)) continue;
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  if (best) return best->gameObject()->getComponent<PlayerStickablePart>();
  return handUnderHeldBall(position, *camera, ray.origin, perPixel);
}

PlayerStickablePart* PlayerInputHandler::handUnderHeldBall(glm::vec2 position,
                                                           const engine::Camera& camera,
                                                           glm::vec3 eye, float perPixel) const {
  const MainBodyPart* body = m_MainBodyPart.get();
  if (!body) return nullptr;
  for (const engine::Ref<StickablePart>& part : body->StickableParts()) {
    auto* hand = dynamic_cast<PlayerStickablePart*>(part.get());
    if (!hand) continue;
    const GrabbingHand* grabbing = hand->gameObject()->getComponent<GrabbingHand>();
    const game::Ball* ball = grabbing && grabbing->IsBallInHand() ? grabbing->lastBall() : nullptr;
    const engine::Collider* collider =
        ball ? ball->gameObject()->getComponent<engine::Collider>() : nullptr;
    if (!collider) continue;
    const ScreenDisc disc = screenDisc(camera, *collider, eye, perPixel);
    if (disc.visible && glm::length(disc.centre - position) <= disc.drawn) return hand;
  }
  return nullptr;
}

void PlayerInputHandler::onInputDown(glm::vec2 position) {
  PlayerStickablePart* hand = pickHand(position);
  if (!hand) return;
  m_StickablePart = hand;
  m_StartPosition = hand->transform().position();
  m_DesiredPosition = m_StartPosition;
  hand->UnStick();
}

void PlayerInputHandler::onDrag(glm::vec2 drag) {
  StickablePart* hand = m_StickablePart.get();
  if (!hand) return;
  const glm::vec2 scaled = drag * m_InputData().DragMultiplier;
  MainBodyPart* body = m_MainBodyPart.get();
  if (body && !isHolding(body)) hand->Drag(scaled);
  m_DesiredPosition = m_StartPosition + glm::vec3(scaled.x, scaled.y, 0.0f);
}

void PlayerInputHandler::onInputUp(glm::vec2) {
  if (StickablePart* hand = m_StickablePart.get()) {
    bool wasSticked = false;
    hand->Stick(wasSticked);
  }
  m_StickablePart.reset();
}

void PlayerInputHandler::unsubscribe() {
  m_StickablePart.reset();
  m_Subscriptions.clear();
}

}  // namespace game
