#pragma once
// A world with the services climbing needs (configuration, camera manager with its two cameras,
// level catalogue, input manager and its full-screen receiver, sound) on the real content plus
// the tests' own templates, and helpers to load a level, wait for the figure's start jump and
// feed the pointer where the window feeds it.
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_handler.h"
#include "game/player/player_input_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/player/player_stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace climbtest {

using Json = nlohmann::json;

inline Json effect(const char* name) {
  return {{"name", name}, {"components", {{{"type", "ParticleSystem"}}}}};
}

// A hand: rigid body on the arm layer, its hand point first, then its effects.
inline Json miniHand(const char* name, glm::vec3 pos, bool player) {
  return {{"name", name},
          {"layer", 8},
          {"position", {pos.x, pos.y, pos.z}},
          {"components",
           {{{"type", "Rigidbody"}, {"mass", 1}, {"isKinematic", true}, {"useGravity", false}},
            {{"type", "SphereCollider"}, {"radius", 0.15}},
            {{"type", player ? "PlayerStickablePart" : "StickablePart"}}}},
          {"children", {{{"name", "HandPoint"}}, effect("StickVFX"), effect("HitVFX")}}};
}

// A figure without limbs: a root part of mass 7 (so that a re-applied mass shows), a spine bone
// half a unit up and two hands a unit to each side.
// The player's figure steers with a PlayerInputHandler unless another handler type is named
// ("" for none).
inline Json miniFigure(const char* name, glm::vec3 pos, bool player = true,
                       const char* handler = "PlayerInputHandler") {
  Json comps = {{{"type", "Rigidbody"}, {"mass", 7}, {"isKinematic", true}, {"useGravity", false}},
                {{"type", "SphereCollider"}, {"radius", 0.3}},
                {{"type", player ? "PlayerMainBodyPart" : "MainBodyPart"}}};
  if (player && *handler) comps.push_back({{"type", handler}});
  return {{"name", name},
          {"position", {pos.x, pos.y, pos.z}},
          {"components", comps},
          {"children",
           {{{"name", "spine.004"}, {"position", {0, 0.5, 0}}},
            effect("HitVFX"),
            miniHand("Hand.L", {-1, 0, 0}, player),
            miniHand("Hand.R", {1, 0, 0}, player)}}};
}

// A collider the sweep can meet: a hold when it carries Stickable.
inline Json miniHold(const char* name, glm::vec3 pos, bool stickable = true, float radius = 0.2f) {
  Json comps = {{{"type", "SphereCollider"}, {"radius", radius}, {"isTrigger", true}}};
  if (stickable) comps.push_back({{"type", "Stickable"}});
  return {{"name", name}, {"position", {pos.x, pos.y, pos.z}}, {"components", comps}};
}

inline Json miniLevel(const char* name, Json children) {
  return {{"name", name}, {"components", {{{"type", "Level"}}}}, {"children", std::move(children)}};
}

class ClimbingTest : public gametest::GameTest {
 protected:
  // The scratch content directory sees the real figures, levels, sounds and configuration, and
  // takes the tests' own templates under test/.
  void SetUp() override {
    GameTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path real = GRIPDUNK_CONTENT_DIR;
    for (const char* dir : {"figures", "levels", "sounds", "sprites"})
      fs::create_directory_symlink(real / dir, m_ContentDir / dir);
    fs::copy_file(real / "config.json", m_ContentDir / "config.json");
    fs::create_symlink(real / "collectable_animation_data.json",
                       m_ContentDir / "collectable_animation_data.json");
    engine::Content::setRoot(m_ContentDir.string());
    engine::Content::loadDataAsset("config.json");
  }

  // The services, with the catalogue holding the given level files.
  void services(const std::vector<std::string>& levels) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& l : levels) list.push_back("@" + l);
    Json scene = Json::parse(R"({
      "name": "Services",
      "children": [
        {"name": "CameraManager", "components": [{"type": "CameraManager"}], "children": [
          {"name": "Main Camera", "position": [0, 0, -12], "components": [{"type": "Camera"}]},
          {"name": "PlayerCamera", "components": [{"type": "FollowCamera"}]}]},
        {"name": "LevelManager", "components": [{"type": "LevelManager"}]},
        {"name": "InputManager", "components": [{"type": "InputManager"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "InputReceiver", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
            {"type": "Image", "m_Color": [0, 0, 0, 0]},
            {"type": "InputHandler"}]}]},
        {"name": "SoundManager", "components": [{"type": "SoundManager"}], "children": [
          {"name": "Sound Source", "components": [{"type": "AudioSource"}]}]}
      ]})");
    scene["children"][1]["components"][0]["m_Levels"] = list;
    engine::GameObject* tmpl = engine::Content::buildTemplate(scene.dump(), "services");
    engine::World::instance().instantiate(*tmpl);
    (void)tmpl;  // freed with the world
    // The game scene's layer rules come with its file, which these services stand in for: the
    // figures pass through the nets' layer (rims, nets, the ball rail), the ball does not.
    const Json game =
        Json::parse(gametest::slurp(std::filesystem::path(GRIPDUNK_CONTENT_DIR) / "scene.json"));
    for (const auto& pair : game["physics"]["ignoreLayerCollisions"])
      engine::Physics::ignoreLayerCollision(pair[0].get<int>(), pair[1].get<int>());
  }

  // A level template of the test's own, for the catalogue as "test/NAME.json".
  void testLevel(const std::string& name, const nlohmann::json& level) {
    content("test/" + name + ".json", level.dump());
  }

  // Loads level n of the catalogue as the game flow does.
  Level* loadLevel(int n) {
    GameManager::onLevelLoaded.raise(n);
    return LevelManager::Instance()->CurrentLevel();
  }

  // From the level's arrival to the end of the start jump: camera hand-over (2 frames), focus
  // (0.5 s), jump (1 s), plus a frame each side.
  void waitForJumpEnd() { seconds(1.6); }

  Level* level() const { return LevelManager::Instance()->CurrentLevel(); }
  PlayerMainBodyPart* player() const {
    Level* level = LevelManager::Instance()->CurrentLevel();
    return level ? level->Player() : nullptr;
  }
  PlayerStickablePart* hand(int i) const {
    return static_cast<PlayerStickablePart*>(
        player()->StickableParts().at(static_cast<size_t>(i)).get());
  }
  glm::vec2 screenOf(const glm::vec3& world) const {
    return glm::vec2(CameraManager::Instance()->MainCamera()->worldToScreenPoint(world));
  }

  // The pointer, fed where the window feeds it: the next frame's input step applies it and the
  // full-screen receiver reports presses and releases to the input manager.
  void pointerDown(glm::vec2 p) {
    m_Pointer = p;
    engine::Input::sink().pointerMove(p);
    engine::Input::sink().pointerDown(p, 0);
    frames(1);
  }
  void pointerMove(glm::vec2 p) {
    m_Pointer = p;
    engine::Input::sink().pointerMove(p);
  }
  void pointerUp() {
    engine::Input::sink().pointerUp(m_Pointer, 0);
    frames(1);
  }

  glm::vec2 m_Pointer{0.0f};
};

}  // namespace climbtest
