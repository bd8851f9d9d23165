#pragma once
// Small levels for the ball suites: a ball, figures reduced to their grabbing hands, baskets and
// the HUD's score blocks, on the climbing suites' services.
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/ball/competition_score_handler.h"
#include "game/ball/grabbing_hand.h"
#include "game/ball/grabbing_handler.h"
#include "game/ball/hud_manager.h"
#include "game/ball/score_display.h"
#include "game/ball/training_score_handler.h"
#include "game/ball/tutorial_ball.h"
#include "tests/game/player/climbing_fixture.h"

using namespace game;

namespace balltest {

using Json = nlohmann::json;
using climbtest::effect;

// The ball: one collider on the object itself, its mesh beside it, the three effects.
inline Json miniBall(glm::vec3 pos, const char* kind = "Ball", int colliders = 1) {
  Json comps = {{{"type", "Rigidbody"}, {"mass", 0.6}, {"constraints", 8}}};
  for (int i = 0; i < colliders; ++i)
    comps.push_back({{"type", "SphereCollider"}, {"radius", 0.5}});
  comps.push_back({{"type", "MeshRenderer"}, {"mesh", "Sphere"}});
  comps.push_back({{"type", kind}});
  Json owner = effect("OwnerVFX");
  owner["components"][0]["looping"] = true;
  owner["components"][0]["rateOverTime"] = 20;
  return {{"name", "Ball"},
          {"position", {pos.x, pos.y, pos.z}},
          {"components", comps},
          {"children", {effect("PoofVFX"), effect("TakeVFX"), owner}}};
}

// A figure reduced to a root with its GrabbingHandler and two kinematic hands a unit to each side.
inline Json grabbingFigure(const char* name, glm::vec3 pos, int side, float blockTime = 1.0f) {
  auto hand = [](const char* n, float x) {
    return Json{
        {"name", n},
        {"position", {x, 0, 0}},
        {"components",
         {{{"type", "Rigidbody"}, {"mass", 1}, {"isKinematic", true}, {"useGravity", false}},
          {{"type", "SphereCollider"}, {"radius", 0.13}},
          {{"type", "GrabbingHand"}}}}};
  };
  return {{"name", name},
          {"position", {pos.x, pos.y, pos.z}},
          {"components",
           {{{"type", "GrabbingHandler"}, {"m_PlayerType", side}, {"m_BlockTime", blockTime}}}},
          {"children", {hand("Hand.L", -1.0f), hand("Hand.R", 1.0f)}}};
}

// A basket of a side at `pos`: the trigger just under the rim, the "Collider" net child, the
// drop effect.
inline Json miniBasket(const char* name, glm::vec3 pos, int side, bool withNet = true) {
  Json children = {effect("DropVFX")};
  if (withNet)
    children.push_back({{"name", "Collider"},
                        {"children",
                         {{{"name", "RimBack"},
                           {"position", {-0.8, 0, 0}},
                           {"components", {{{"type", "SphereCollider"}, {"radius", 0.08}}}}},
                          {{"name", "RimFront"},
                           {"position", {0.8, 0, 0}},
                           {"components", {{{"type", "SphereCollider"}, {"radius", 0.08}}}}}}}});
  return {{"name", name},
          {"position", {pos.x, pos.y, pos.z}},
          {"components",
           {{{"type", "BoxCollider"},
             {"size", {1.1, 0.35, 1.2}},
             {"center", {0, -0.3, 0}},
             {"isTrigger", true}},
            {{"type", "Basket"}, {"m_PlayerType", side}}}},
          {"children", children}};
}

inline Json goal(int gameType, int needed) {
  return {{"name", "Goal"},
          {"components",
           {{{"type", "LevelMainGoal"}, {"m_GameType", gameType}, {"NeededScoreAmount", needed}}}}};
}

inline Json text(const char* name) {
  return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
}
inline Json display(const char* name, int side) {
  Json d = text(name);
  d["components"].push_back({{"type", "ScoreDisplay"}, {"PlayerType", side}});
  return d;
}

// The HUD's two score blocks, hidden until a level's goal shows one. `competition` lists the
// sides of the competition block's displays in order.
inline Json hud(std::vector<int> competition = {0, 1}) {
  Json comp = Json::array();
  int i = 0;
  for (int side : competition)
    comp.push_back(display(("Score" + std::to_string(i++)).c_str(), side));
  comp.push_back(text("NeedAmountDisplay"));
  return {
      {"name", "Hud"},
      {"components", {{{"type", "RectTransform"}}, {{"type", "HudManager"}}}},
      {"children",
       {{{"name", "CompetitionScore"},
         {"active", false},
         {"components",
          {{{"type", "RectTransform"}}, {{"type", "CompetitionScoreHandler"}, {"GameType", 0}}}},
         {"children", comp}},
        {{"name", "TrainingScore"},
         {"active", false},
         {"components",
          {{{"type", "RectTransform"}}, {{"type", "TrainingScoreHandler"}, {"GameType", 1}}}},
         {"children", {display("PlayerScore", 0), text("NeedAmountDisplay")}}}}}};
}

class BallTest : public climbtest::ClimbingTest {
 protected:
  // The services with the HUD and a one-level catalogue holding `children` under a Level root.
  void world(Json children, Json hudJson = hud()) {
    testLevel("ball", climbtest::miniLevel("BallLevel", std::move(children)));
    services({"test/ball.json"});
    engine::GameObject* tmpl = engine::Content::buildTemplate(hudJson.dump(), "hud");
    engine::World::instance().instantiate(*tmpl);
    ASSERT_TRUE(loadLevel(1));
  }

  engine::GameObject* find(const std::string& name) const {
    engine::Transform* t = level()->transform().find(name);
    return t ? t->gameObject() : nullptr;
  }
  Ball* ball() const { return level()->Ball(); }
  GrabbingHandler* figure(const std::string& name) const {
    return find(name)->getComponent<GrabbingHandler>();
  }
  GrabbingHand* handOf(const std::string& name, int i) const {
    return figure(name)->grabbingHands().at(static_cast<size_t>(i)).get();
  }
  // Puts a hand (a kinematic body) at a world point; the next physics step takes it there.
  void place(GrabbingHand* hand, glm::vec3 at) const { hand->transform().setPosition(at); }
  HudManager* hudManager() const { return HudManager::Instance(); }
  // The texts of the shown block's displays, in order.
  static std::string label(ScoreDisplay* d) {
    return d && d->display() ? d->display()->text() : "<none>";
  }
};

}  // namespace balltest
