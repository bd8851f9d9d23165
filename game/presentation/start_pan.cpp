#include "game/presentation/start_pan.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/tween/tweens.h"
#include "game/ball/basket.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/core/tween_owner.h"
#include "game/input/input_manager.h"
#include "game/player/player_input_handler.h"
#include "game/presentation/camera_framing.h"
#include "game/presentation/camera_manager.h"

namespace game {

namespace {
// Share of the framed area's width and height kept between a shown basket and its edges.
constexpr float kInset = 0.3f;
}  // namespace

void StartPan::onEnable() {
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &StartPan::onLevelAdded);
  m_Subscriptions.add(PlayerInputHandler::onJumped, this, &StartPan::stop);
  m_Subscriptions.add(GameManager::onLevelStarted, this, &StartPan::stop);
  m_Subscriptions.add(GameManager::onGameReset, this, &StartPan::stop);
  m_Subscriptions.add(InputManager::OnInputDown, this, &StartPan::onPress);
}

void StartPan::onPress(glm::vec2) {
  if (isPanning()) stop();
}

void StartPan::onDisable() {
  m_Subscriptions.clear();
  stop();
}

void StartPan::apply(glm::vec2 offset) {
  m_Offset = offset;
  CameraManager* cameras = CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance();
  if (engine::FollowCamera* follow = cameras ? cameras->playerCamera() : nullptr)
    follow->setViewOffset(glm::vec3(offset, 0.0f));
}

void StartPan::stop() {
  m_Pan.kill();
  apply(glm::vec2(0.0f));
}

void StartPan::onLevelAdded(Level* level) {
  stop();
  m_Level = level;
  m_Stops = 0;
  startRoutine(planLater());
}

engine::Routine StartPan::planLater() {
  // The camera is handed over two frames after the level is added; one more lets the framing
  // settle on the figure before the look is planned from it.
  for (int i = 0; i < 3; ++i) co_await engine::WaitFrame{};
  plan();
}

bool StartPan::shiftToShow(const glm::vec3& world, glm::vec2& shift) const {
  const engine::Camera* cam = engine::Camera::main();
  CameraManager* cameras = CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance();
  const CameraFraming* framing =
      cameras ? cameras->gameObject()->getComponent<CameraFraming>() : nullptr;
  const glm::vec2 screen = engine::Camera::screenSize();
  if (!cam || !(screen.y > 0.0f)) return false;
  const glm::vec3 s = cam->worldToScreenPoint(world);
  if (!(s.z > 0.0f)) return false;
  const float unitsPerPixel =
      2.0f * s.z * std::tan(glm::radians(cam->fieldOfView()) * 0.5f) / screen.y;
  // The free part of the screen: the safe area below the HUD row.
  const engine::ScreenRect safe = engine::Display::safeArea();
  const bool hasSafe = safe.width > 0.0f && safe.height > 0.0f;
  const glm::vec2 lo = hasSafe ? glm::vec2(safe.x, safe.y) : glm::vec2(0.0f);
  glm::vec2 hi = hasSafe ? glm::vec2(safe.x + safe.width, safe.y + safe.height) : screen;
  if (framing) hi.y = std::min(hi.y, framing->hudEdge());
  const glm::vec2 inset = (hi - lo) * kInset;
  glm::vec2 px(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float a = lo[axis] + inset[axis], b = hi[axis] - inset[axis];
    if (s[axis] < a)
      px[axis] = s[axis] - a;
    else if (s[axis] > b)
      px[axis] = s[axis] - b;
  }
  shift = px * unitsPerPixel;
  // Only a basket that the start framing leaves off the screen is worth the look.
  return s.x < lo.x || s.x > hi.x || s.y < lo.y || s.y > hi.y;
}

void StartPan::plan() {
  Level* level = m_Level.get();
  if (!level || level->isGameFinished()) return;
  glm::vec2 stops[2];
  int count = 0;
  // The opponent's basket first, so the look ends on the player's own on its way back.
  for (ePlayerType side : {ePlayerType::Enemy, ePlayerType::Player}) {
    Basket* found = Basket::findIn(*level->gameObject(), side);
    glm::vec2 shift;
    if (found && shiftToShow(found->transform().position(), shift)) stops[count++] = shift;
  }
  m_Stops = count;
  if (count == 0) return;
  engine::Ref<StartPan> self(this);
  auto leg = [self](glm::vec2 to) {
    return engine::Tweens::to([self] { return self ? self->m_Offset : glm::vec2(0.0f); },
                              [self](glm::vec2 v) {
                                if (StartPan* p = self.get()) p->apply(v);
                              },
                              to, kLegSeconds)
        .setEase(engine::Ease::InOutSine)
        .setUpdate(true);
  };
  engine::Sequence seq = engine::Tweens::sequence();
  for (int i = 0; i < count; ++i) seq = seq.append(leg(stops[i])).appendInterval(kRestSeconds);
  seq = seq.append(leg(glm::vec2(0.0f))).setUpdate(true);
  m_Pan = owned(seq, this);
}

}  // namespace game
