#include "game/player/player_input_handler.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/core/event_tap.h"
#include "game/core/level.h"
#include "game/input/input_manager.h"
#include "game/player/main_body_part.h"
#include "game/player/player_stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "engine/core/reflect.h"

engine::Event<> PlayerInputHandler::onJumped;

ENGINE_REGISTER(PlayerInputHandler, "PlayerInputHandler") {}

engine::Camera* PlayerInputHandler::m_MainCamera() {
  CameraManager* cameras = CameraManager::Instance();
  return cameras ? cameras->MainCamera() : nullptr;
}

const GameplayVariablesEditor::ClimbingData& PlayerInputHandler::m_ClimbingData() {
  if (const GameConfig* c = GameConfig::Instance()) return c->GamePlay.Climbing;
  return GameConfig::defaults().GamePlay.Climbing;
}

void PlayerInputHandler::onDisable() {
  StickableHandler::onDisable();
  unsubscribe();
}

void PlayerInputHandler::onEndJump() {
  // Subscribing once, whatever the number of jumps, keeps one press from counting twice.
  unsubscribe();
  InputManager::OnInputDown.add(this, &PlayerInputHandler::onInputDown);
  InputManager::OnDrag.add(this, &PlayerInputHandler::onDrag);
  InputManager::OnInputUp.add(this, &PlayerInputHandler::onInputUp);
  Level::onGameFinished.add(this, &PlayerInputHandler::unsubscribe);
  EventTap::raised("onJumped");
  onJumped.raise();
}

void PlayerInputHandler::onInputDown(glm::vec2 position) {
  engine::Camera* camera = m_MainCamera();
  if (!camera) return;
  const engine::Ray ray = camera->screenPointToRay(glm::vec3(position.x, position.y, 0.0f));
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(ray.origin, ray.direction, hit, kPickLength, m_ClimbingData().PlayerArm)) return;
  if (!hit.collider) return;
  PlayerStickablePart* hand = hit.collider->gameObject()->getComponent<PlayerStickablePart>();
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
  if (body && body->IsAllHandsReleased()) hand->Drag(scaled);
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
  InputManager::OnInputDown.remove(this, &PlayerInputHandler::onInputDown);
  InputManager::OnDrag.remove(this, &PlayerInputHandler::onDrag);
  InputManager::OnInputUp.remove(this, &PlayerInputHandler::onInputUp);
  Level::onGameFinished.remove(this, &PlayerInputHandler::unsubscribe);
}
