#pragma once
// A world with the services climbing needs (configuration, camera manager with its two cameras,
// level catalogue, input manager, sound) on the real content, and helpers to load a level, wait
// for the figure's start jump and drive the pointer the way the UI receiver reports it.
#include <string>

#include <glm/glm.hpp>

#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_api.h"
#include "game/input/input_handler.h"
#include "game/player/player_input_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/player/player_stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "tests/game/game_fixture.h"

namespace climbtest {

class ClimbingTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Content::setRoot(GRIPDUNK_CONTENT_DIR);
    engine::Content::loadDataAsset("config.json");
  }

  // The services, with the catalogue holding the given level files.
  void services(const std::vector<std::string>& levels) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& l : levels) list.push_back("@" + l);
    nlohmann::json scene = {
        {"name", "Services"},
        {"children",
         {{{"name", "CameraManager"},
           {"components", {{{"type", "CameraManager"}}}},
           {"children",
            {{{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"components", {{{"type", "Camera"}}}}},
             {{"name", "PlayerCamera"}, {"components", {{{"type", "FollowCamera"}}}}}}}},
          {{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}, {"m_Levels", list}}}}},
          {{"name", "InputManager"}, {"components", {{{"type", "InputManager"}}}}},
          {{"name", "SoundManager"},
           {"components", {{{"type", "SoundManager"}}}},
           {"children", {{{"name", "Sound Source"}, {"components", {{{"type", "AudioSource"}}}}}}}}}}};
    engine::GameObject* tmpl = engine::Content::buildTemplate(scene.dump(), "services");
    engine::World::instance().instantiate(*tmpl);
    engine::destroyImmediate(tmpl);
  }

  // Loads level n of the catalogue as the game flow does.
  Level* loadLevel(int n) {
    GameManager::onLevelLoaded.raise(n);
    return LevelManager::Instance()->CurrentLevel();
  }

  // From the level's arrival to the end of the start jump: camera hand-over (2 frames), focus
  // (0.5 s), jump (1 s), plus a frame each side.
  void waitForJumpEnd() { seconds(1.6); }

  PlayerMainBodyPart* player() const {
    Level* level = LevelManager::Instance()->CurrentLevel();
    return level ? level->Player() : nullptr;
  }
  PlayerStickablePart* hand(int i) const {
    return static_cast<PlayerStickablePart*>(player()->StickableParts().at(static_cast<size_t>(i)).get());
  }
  glm::vec2 screenOf(const glm::vec3& world) const {
    return glm::vec2(CameraManager::Instance()->MainCamera()->worldToScreenPoint(world));
  }

  // The pointer as the UI receiver reports it.
  void pointerDown(glm::vec2 p) {
    pointer_ = p;
    engine::Input::setMousePosition(p);
    InputHandler::onPointerDown.raise(p);
  }
  void pointerMove(glm::vec2 p) {
    pointer_ = p;
    engine::Input::setMousePosition(p);
  }
  void pointerUp() { InputHandler::onPointerUp.raise(pointer_); }
  // Moves the pointer by (dx, dy) pixels spread evenly over `frameCount` frames.
  void dragBy(glm::vec2 d, int frameCount) {
    const glm::vec2 from = pointer_;
    for (int i = 1; i <= frameCount; ++i) {
      pointerMove(from + d * (static_cast<float>(i) / static_cast<float>(frameCount)));
      frames(1);
    }
  }

  glm::vec2 pointer_{0.0f};
};

}  // namespace climbtest
