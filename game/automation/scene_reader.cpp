#include "game/automation/scene_reader.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/player/main_body_part.h"
#include "game/player/player_input_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/player/stickable.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "game/ui/popup_base.h"
#include "game/ui/popup_manager.h"

bool BotScene::popupOpen(const std::string& name) const {
  return std::find(popups.begin(), popups.end(), name) != popups.end();
}

BotScene SceneReader::read() const {
  BotScene s;
  s.time = engine::Time::time();
  if (!PopupManager::IsInstanceNull())
    for (const auto& ref : PopupManager::Instance()->Popups())
      if (PopupBase* p = ref.get(); p && p->gameObject()->activeInHierarchy()) s.popups.push_back(p->type().name);

  Level* level = LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  if (!level || !level->gameObject()->activeInHierarchy()) return s;
  s.level = level;
  s.gameFinished = level->IsGameFinished();
  for (Stickable* hold : level->gameObject()->getComponentsInChildren<Stickable>())
    s.holds.push_back(hold->transform().position());

  PlayerMainBodyPart* player = level->Player();
  if (!player || !player->gameObject()->activeInHierarchy()) return s;
  s.jumpEnded = player->CanCheck();
  if (engine::Transform* spine = player->Spine()) s.spine = spine->position();
  const auto& hands = player->StickableParts();
  PlayerInputHandler* steering = player->gameObject()->getComponentInParent<PlayerInputHandler>();
  StickablePart* active = steering ? steering->ActiveHand() : nullptr;
  for (size_t i = 0; i < hands.size(); ++i) {
    StickablePart* hand = hands[i].get();
    if (!hand) continue;
    if (hand == active) s.activeHand = static_cast<int>(s.hands.size());
    s.hands.push_back({hand->transform().position(), hand->IsSticked()});
  }
  return s;
}

std::optional<glm::vec2> SceneReader::toScreen(const glm::vec3& world) const {
  engine::Camera* camera = CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance()->MainCamera();
  if (!camera) return std::nullopt;
  const glm::vec3 p = camera->worldToScreenPoint(world);
  if (p.z <= 0) return std::nullopt;
  return glm::vec2(p);
}
