#include "game/presentation/camera_framing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/main_canvas.h"
#include "game/player/player_main_body_part.h"
#include "game/presentation/camera_manager.h"

ENGINE_REGISTER(CameraFraming, "CameraFraming") {
  t.field("m_TopBand", &CameraFraming::m_TopBand)
      .field("m_Margin", &CameraFraming::m_Margin)
      .field("m_LowestPlayer", &CameraFraming::m_LowestPlayer)
      .field("m_HighestPlayer", &CameraFraming::m_HighestPlayer);
}

namespace {

engine::FollowCamera* followCamera() {
  CameraManager* cameras = CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance();
  return cameras ? cameras->PlayerCamera() : nullptr;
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
  for (engine::MeshRenderer* mesh : object.getComponentsInChildren<engine::MeshRenderer>()) {
    const glm::vec3 c = mesh->transform().position();
    const glm::vec3 h = glm::abs(mesh->transform().lossyScale()) * 0.5f;
    for (int i = 0; i < 8; ++i) corner(c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  }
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
  m_Rise = 0.0f;
  m_Settled = false;
}

void CameraFraming::onLevelStarted() { m_Settled = true; }

float CameraFraming::hudBandPixels() const {
  const engine::Canvas* canvas = MainCanvas::IsInstanceNull() ? nullptr : MainCanvas::Instance()->Canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // At most half the safe height: a HUD taller than that would be a layout fault, and the
  // player must stay framed.
  return std::clamp(m_TopBand * scale, 0.0f, safeArea().height * 0.5f);
}

float CameraFraming::bandPixels() const {
  const engine::ScreenRect safe = safeArea();
  return engine::Camera::screenSize().y - (safe.y + safe.height) + hudBandPixels();
}

engine::ScreenRect CameraFraming::FramedArea() const {
  // The safe area lowered by the band: the room above the figure ends at the HUD's lower edge,
  // as it would on a screen whose top is that edge.
  const engine::ScreenRect safe = safeArea();
  return {safe.x, safe.y - hudBandPixels(), safe.width, safe.height};
}

float CameraFraming::neededRise() const {
  engine::FollowCamera* follow = followCamera();
  Level* level = LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  PlayerMainBodyPart* player = level ? level->Player() : nullptr;
  const glm::vec2 screen = engine::Camera::screenSize();
  if (!follow || !player || !(screen.y > 0.0f)) return 0.0f;
  const engine::Camera* cam = follow->targetCamera();
  const float fov = cam ? cam->fieldOfView() : 60.0f;
  const glm::vec3 offset = follow->effectiveOffset();  // with the base offset in place
  const float depth = std::abs(offset.z);
  const float unitsPerPixel = 2.0f * depth * std::tan(glm::radians(fov) * 0.5f) / screen.y;
  if (!(unitsPerPixel > 0.0f)) return 0.0f;
  // The view without a rise, measured from the camera's height in world units at the figure's
  // depth: the screen's top and the HUD row's lower edge.
  const glm::vec3 playerAt = player->transform().position();
  const float cameraY = playerAt.y + offset.y;
  const float top = screen.y * 0.5f * unitsPerPixel;
  const float edge = top - bandPixels() * unitsPerPixel;
  // How far the view may move: the figure stays between these shares of the safe height.
  const engine::ScreenRect safe = safeArea();
  const float figure = playerAt.y - cameraY;
  const float mostRise = figure + (screen.y * 0.5f - safe.y - m_LowestPlayer * safe.height) * unitsPerPixel;
  const float mostFall = figure + (screen.y * 0.5f - safe.y - m_HighestPlayer * safe.height) * unitsPerPixel;

  // Each goal is clear below the row from one rise on, or hidden above the screen up to another
  // (a point nearer the camera than the figure shows further from the centre).
  struct Goal {
    float clearFrom, hiddenTo;
  };
  std::vector<Goal> goals;
  auto add = [&](engine::GameObject* object) {
    if (!object) return;
    Goal g{-1e9f, 1e9f};
    bool any = false;
    forEachCorner(*object, [&](const glm::vec3& p) {
      const float near = depth + (p.z - playerAt.z);
      if (!(near > 1e-3f)) return;
      const float k = depth / near;
      const float y = p.y - cameraY;
      g.clearFrom = std::max(g.clearFrom, y - (edge - m_Margin) / k);
      g.hiddenTo = std::min(g.hiddenTo, y - (top + m_Margin) / k);
      any = true;
    });
    if (any) goals.push_back(g);
  };
  if (::Ball* ball = level->Ball()) add(ball->gameObject());
  for (Basket* basket : level->gameObject()->getComponentsInChildren<Basket>())
    if (basket->PlayerType() == ePlayerType::Player) add(basket->gameObject());

  // The smallest move (0 first) that leaves every goal clear below the row or hidden above;
  // when none does (a zoomed-in view has no room for both), the one that leaves the most goals
  // so, the earlier ones (the ball) first.
  std::vector<float> candidates{0.0f};
  for (const Goal& g : goals) {
    candidates.push_back(g.clearFrom);
    candidates.push_back(g.hiddenTo);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
  float best = 0.0f;
  unsigned bestScore = 0;
  for (float r : candidates) {
    if (r > mostRise || r < mostFall) continue;
    unsigned score = 0;  // a bit per goal kept clear, the first goal the highest
    for (size_t i = 0; i < goals.size(); ++i)
      if (r >= goals[i].clearFrom || r <= goals[i].hiddenTo) score |= 1u << (goals.size() - 1 - i);
    if (score > bestScore) {
      best = r;
      bestScore = score;
    }
  }
  return best;
}

void CameraFraming::lateUpdate() {
  engine::FollowCamera* follow = followCamera();
  if (!follow) return;
  if (!m_HasBase) {
    m_BaseOffset = follow->followOffset();
    m_HasBase = true;
  }
  follow->setFramedArea(FramedArea());
  if (!m_Settled) {
    follow->setFollowOffset(m_BaseOffset);
    m_Rise = neededRise();
  }
  follow->setFollowOffset(m_BaseOffset + glm::vec3(0.0f, m_Rise, 0.0f));
}
