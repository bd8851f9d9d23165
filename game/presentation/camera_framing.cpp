#include "game/presentation/camera_framing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/main_canvas.h"
#include "game/player/main_body_part.h"
#include "game/player/player_input_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/framing_planner.h"
#include "game/presentation/player_display.h"

namespace game {

namespace {

engine::FollowCamera* followCamera() {
  CameraManager* cameras = CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance();
  return cameras ? cameras->playerCamera() : nullptr;
}

engine::ScreenRect safeArea() {
  const glm::vec2 screen = engine::Camera::screenSize();
  const engine::ScreenRect safe = engine::Display::safeArea();
  if (safe.width > 0.0f && safe.height > 0.0f) return safe;
  return {0.0f, 0.0f, screen.x, screen.y};
}

// Calls `corner` with each corner of the boxes of an object's meshes (unturned): a basket's
// board, hoop and net, a ball's sphere.
template <typename F>
void forEachCorner(engine::GameObject& object, F&& corner) {
  object.forEachComponentInChildren<engine::MeshRenderer>([&](engine::MeshRenderer* mesh) {
    const glm::vec3 c = mesh->transform().position();
    const glm::vec3 h = glm::abs(mesh->transform().lossyScale()) * 0.5f;
    for (int i = 0; i < 8; ++i)
      corner(c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  });
}

// The points a figure's body spans: each body part (and the marker over its head), padded by
// about a limb's thickness.
template <typename F>
void forEachFigurePoint(engine::GameObject& figure, F&& point) {
  constexpr float kPad = 0.2f;
  auto padded = [&](const glm::vec3& c) {
    for (int i = 0; i < 4; ++i)
      point(c + glm::vec3(i & 1 ? kPad : -kPad, i & 2 ? kPad : -kPad, 0.0f));
  };
  figure.forEachComponentInChildren<BodyPart>(
      [&](BodyPart* part) { padded(part->transform().position()); });
  figure.forEachComponentInChildren<PlayerDisplay>(
      [&](PlayerDisplay* display) { padded(display->transform().position()); });
}

}  // namespace

void CameraFraming::awake() {
  if (engine::FollowCamera* follow = followCamera()) {
    m_BaseOffset = follow->followOffset();
    m_HasBase = true;
  }
}

void CameraFraming::onEnable() {
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &CameraFraming::onLevelAdded);
  m_Subscriptions.add(GameManager::onLevelStarted, this, &CameraFraming::onLevelStarted);
}

void CameraFraming::onDisable() { m_Subscriptions.clear(); }

void CameraFraming::onLevelAdded(Level*) {
  m_Shift = glm::vec2(0.0f);
  m_Settled = false;
  m_Dragged = false;
}

void CameraFraming::onLevelStarted() { m_Settled = true; }

float CameraFraming::hudBandPixels() const {
  const engine::Canvas* canvas =
      MainCanvas::IsInstanceNull() ? nullptr : MainCanvas::Instance()->Canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // At most half the safe height: a HUD taller than that would be a layout fault, and the
  // player must stay framed.
  return std::clamp(m_TopBand * scale, 0.0f, safeArea().height * 0.5f);
}

float CameraFraming::hudEdge() const { return engine::Camera::screenSize().y - bandPixels(); }

float CameraFraming::bandPixels() const {
  const engine::ScreenRect safe = safeArea();
  return engine::Camera::screenSize().y - (safe.y + safe.height) + hudBandPixels();
}

engine::ScreenRect CameraFraming::framedArea() const {
  // The safe area lowered by the band: the room above the figure ends at the HUD's lower edge,
  // as it would on a screen whose top is that edge.
  const engine::ScreenRect safe = safeArea();
  return {safe.x, safe.y - hudBandPixels(), safe.width, safe.height};
}

glm::vec2 CameraFraming::neededShift() const {
  engine::FollowCamera* follow = followCamera();
  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  PlayerMainBodyPart* player = level ? level->Player() : nullptr;
  const glm::vec2 screen = engine::Camera::screenSize();
  if (!follow || !player || !(screen.y > 0.0f)) return glm::vec2(0.0f);
  const engine::Camera* cam = follow->targetCamera();
  const float fov = cam ? cam->fieldOfView() : 60.0f;
  const glm::vec3 offset = follow->effectiveOffset();  // with the base offset in place
  const float depth = std::abs(offset.z);
  const float unitsPerPixel = 2.0f * depth * std::tan(glm::radians(fov) * 0.5f) / screen.y;
  if (!(unitsPerPixel > 0.0f)) return glm::vec2(0.0f);
  // The view without a move, in world units at the figure's depth from the view's centre.
  const glm::vec3 playerAt = player->transform().position();
  const glm::vec3 cameraAt = playerAt + offset;
  const engine::ScreenRect safe = safeArea();
  // Filled in place each frame: the lists keep their room, so framing costs no heap.
  FramingPlanner::Input& in = m_Input;
  in.figure.clear();
  in.opponent.clear();
  size_t goals = 0;
  in.view.half = screen * 0.5f * unitsPerPixel;
  in.view.hudEdge = (hudEdge() - screen.y * 0.5f) * unitsPerPixel;
  in.view.safeLeft = (safe.x - screen.x * 0.5f) * unitsPerPixel;
  in.view.safeRight = (safe.x + safe.width - screen.x * 0.5f) * unitsPerPixel;
  in.figureY = playerAt.y - cameraAt.y;
  in.lowestY = (safe.y + m_LowestPlayer * safe.height - screen.y * 0.5f) * unitsPerPixel;
  in.highestY = (safe.y + m_HighestPlayer * safe.height - screen.y * 0.5f) * unitsPerPixel;
  in.margin = m_Margin;
  in.hiddenMargin = m_HiddenMargin;
  in.hasPrevious = true;
  in.previous = m_Shift;
  in.sideMargin = m_SideMargin;
  // A point nearer the camera than the figure shows further from the centre.
  auto toView = [&](std::vector<FramingPlanner::Point>& into) {
    return [&into, &cameraAt, depth, playerAt](const glm::vec3& p) {
      const float near = depth + (p.z - playerAt.z);
      if (!(near > 1e-3f)) return;
      const float k = depth / near;
      into.push_back({glm::vec2(p.x - cameraAt.x, p.y - cameraAt.y) * k, k});
    };
  };
  forEachFigurePoint(*player->gameObject(), toView(in.figure));
  // The ball is what the player goes for first: better seen. A tall level's basket may wait off
  // the screen.
  auto addGoal = [&](engine::GameObject* object, bool wantShown) {
    if (!object) return;
    if (in.goals.size() <= goals) in.goals.emplace_back();
    FramingPlanner::Goal& goal = in.goals[goals];
    goal.points.clear();
    goal.wantShown = wantShown;
    forEachCorner(*object, toView(goal.points));
    if (!goal.points.empty()) ++goals;
  };
  if (game::Ball* ball = level->Ball()) addGoal(ball->gameObject(), true);
  level->gameObject()->forEachComponentInChildren<Basket>([&](Basket* basket) {
    if (basket->PlayerType() == ePlayerType::Player) addGoal(basket->gameObject(), false);
  });
  level->gameObject()->forEachComponentInChildren<MainBodyPart>([&](MainBodyPart* body) {
    if (body != player) forEachFigurePoint(*body->gameObject(), toView(in.opponent));
  });
  in.goals.resize(goals);
  return FramingPlanner::plan(in, m_Work).shift;
}

void CameraFraming::lateUpdate() {
  engine::FollowCamera* follow = followCamera();
  if (!follow) return;
  if (!m_HasBase) {
    m_BaseOffset = follow->followOffset();
    m_HasBase = true;
  }
  follow->setFramedArea(framedArea());
  if (!m_Settled) {
    follow->setFollowOffset(m_BaseOffset);
    m_Shift = neededShift();
  } else if (m_Shift.x != 0.0f) {
    // Once the first hand move ends the view goes back over the figure (the camera stands still
    // during the move itself, so nothing slides under the finger).
    Level* level =
        LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
    PlayerMainBodyPart* player = level ? level->Player() : nullptr;
    const auto* steering =
        player ? player->gameObject()->getComponent<PlayerInputHandler>() : nullptr;
    const bool moving = steering && steering->activeHand();
    if (moving)
      m_Dragged = true;
    else if (m_Dragged)
      m_Shift.x = 0.0f;
  }
  follow->setFollowOffset(m_BaseOffset + glm::vec3(m_Shift, 0.0f));
}

}  // namespace game
