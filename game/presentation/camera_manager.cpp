/*
 * Adding a level switches the follow camera off and starts a routine that moves it to the player,
 * gives it the player to follow and switches it back on. After a delay a focus event then goes
 * out, on which StickableHandler starts its figure's jump. Meanwhile each late update gives the
 * camera its pixel scale and holds it still while the player steers a hand.
 */
#include "game/presentation/camera_manager.h"

#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/tween/tweens.h"
#include "game/core/event_tap.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_config.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_manager.h"
#include "game/input/screen_data.h"
#include "game/player/player_input_handler.h"
#include "game/player/player_main_body_part.h"

namespace game {

engine::Event<> CameraManager::onFocusOnPlayer;

void CameraManager::setRefs() {
  using Extensions::FindingChildExtension;
  m_MainCamera = FindingChildExtension::FindDeepChild<engine::Camera>(&transform(), "Main Camera");
  m_PlayerCamera =
      FindingChildExtension::FindDeepChild<engine::FollowCamera>(&transform(), "PlayerCamera");
}

void CameraManager::onEnable() {
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &CameraManager::onLevelAdded);
}

void CameraManager::onDisable() {
  Singleton::onDisable();
  m_Subscriptions.clear();
}

float CameraManager::pixelsPerUnit() {
  const GameConfig& c = GameConfig::current();
  const float perInch = c.GamePlay.InputData.DragMultiplier * c.Input.DragSensitivity.y;
  const float dpi = InputManager::IsInstanceNull() || !InputManager::Instance()->getScreenData()
                        ? engine::Display::dpi()
                        : InputManager::Instance()->getScreenData()->FinalDPI;
  // With a multiplier of 2, a sensitivity of 3 and 300 dpi this gives 300 / 6 = 50 pixels per
  // unit. A product near zero gives 0 instead of a division by it.
  return perInch > 1e-4f ? dpi / perInch : 0.0f;
}

void CameraManager::lateUpdate() {
  engine::FollowCamera* follow = m_PlayerCamera.get();
  if (!follow) return;
  follow->setPixelsPerUnit(pixelsPerUnit());
  // While a hand is dragged the holds must stay where the finger aims; the camera catches up
  // once the hand is let go.
  Level* level = m_Level.get();
  PlayerMainBodyPart* player = level ? level->Player() : nullptr;
  const auto* steering =
      player ? player->gameObject()->getComponent<PlayerInputHandler>() : nullptr;
  follow->setHeld(steering && steering->activeHand());
}

void CameraManager::onLevelAdded(Level* level) {
  // Off until the routine has placed it, so it does not follow a target from before this level.
  if (engine::FollowCamera* follow = m_PlayerCamera.get()) follow->setEnabled(false);
  m_Level = level;
  startRoutine(waitAndSetupCamera());
}

engine::Routine CameraManager::waitAndSetupCamera() {
  co_await engine::WaitFrame{};
  Level* level = m_Level.get();
  PlayerMainBodyPart* player = level ? level->Player() : nullptr;
  engine::FollowCamera* follow = m_PlayerCamera.get();
  if (follow && player) follow->transform().setPosition(player->transform().position());
  co_await engine::WaitFrame{};
  // The level, player or camera may have gone during the wait, so pointers fetched before it must
  // not be reused.
  level = m_Level.get();
  player = level ? level->Player() : nullptr;
  follow = m_PlayerCamera.get();
  if (follow) {
    follow->setFollow(player ? &player->transform() : nullptr);
    follow->setEnabled(true);
  }
  focusOnPlayer();
}

void CameraManager::focusOnPlayer() {
  // The link drops the pending call when this component is disabled, so no focus is raised after
  // that.
  engine::Tweens::delayedCall(kFocusDelay, [] {
    if (onFocusOnPlayer.empty()) return;
    EventTap::raised("onFocusOnPlayer");
    onFocusOnPlayer.raise();
  }).setLink(engine::Ref<engine::Component>(this), engine::LinkBehaviour::KillOnDisable);
}

}  // namespace game
