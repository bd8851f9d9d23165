#pragma once
// A small arena for the opponent: its figure (two hands over two holds, the steering, the state
// machine with the five states), the ball, the opponent's points and two defence holds. The
// figure stays frozen (no camera focus), so hands sit exactly where a test puts them.
#include <string>
#include <vector>

#include "game/ball/ball.h"
#include "game/ball/competition_score_handler.h"
#include "game/ball/grabbing_hand.h"
#include "game/ball/hud_manager.h"
#include "game/core/game_manager.h"
#include "game/enemy/chasing_ball_state.h"
#include "game/enemy/desired_position_changer.h"
#include "game/enemy/dunking_state.h"
#include "game/enemy/enemy_level_helper.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/enemy/idle_state.h"
#include "game/enemy/preparing_for_throw_state.h"
#include "game/enemy/state_handler.h"
#include "game/enemy/throwing_state.h"
#include "tests/game/player/climbing_fixture.h"

namespace game {

// Opens the protected and private steps of the opponent's classes.
class StateProbe {
 public:
  static void update(StateBase* s) { s->update(); }
  static void move(StateBase* s) { s->move(); }
  static void moveHands(StateBase* s) { s->moveHands(); }
  static void resetTimer(StateBase* s) { s->resetTimer(); }
  static void moveNextHand(StateBase* s) { s->moveNextHand(); }
  static void setupStartHand(StateBase* s) { s->setupStartHand(); }
  static bool isArrived(StateBase* s) { return s->isArrivedToDestination(); }
  static bool isClose(StateBase* s) { return s->isCloseToClampedPosition(); }
  static void setTimer(StateBase* s, float t) { s->m_StickTimer = t; }
  static void setMultiplier(StateBase* s, float m) { s->m_TimeRestrictionMultiplier = m; }
  static engine::Transform* target(const StateBase* s) { return s->m_Target(); }
  static void setFollowChance(ChasingBallState* s, float c) { s->m_FollowRandomPointChance = c; }
  static void arrive(StateBase* s) { s->onArrivedToDestination(); }
};

class EnemyMovingHandlerProbe {
 public:
  static void setChance(EnemyMovingHandler* h, float c) { h->m_ChanceToFastAttack = c; }
  static void setClamped(EnemyMovingHandler* h, glm::vec3 p) { h->m_ClampedPosition = p; }
  static glm::vec3 clamp(EnemyMovingHandler* h) { return h->getClampedPosition(); }
};

class StateHandlerProbe {
 public:
  static void changeState(StateHandler* h, const engine::TypeInfo* t) { h->changeState(t); }
};

namespace enemytest {

using Json = nlohmann::json;
using climbtest::effect;
using climbtest::miniHold;

inline const std::vector<std::string>& allStates() {
  static const std::vector<std::string> s = {
      "ChasingBallState", "IdleState", "PreparingForThrowState", "ThrowingState", "DunkingState"};
  return s;
}

inline Json enemyHand(const char* name, glm::vec3 pos) {
  return {{"name", name},
          {"layer", 8},
          {"position", {pos.x, pos.y, pos.z}},
          {"components",
           {{{"type", "Rigidbody"}, {"mass", 1}, {"isKinematic", true}, {"useGravity", false}},
            {{"type", "SphereCollider"}, {"radius", 0.15}},
            {{"type", "StickablePart"}},
            {{"type", "GrabbingHand"}}}},
          {"children", {{{"name", "HandPoint"}}, effect("StickVFX"), effect("HitVFX")}}};
}

// The opponent at pos: spine half a unit up, hands a unit to each side, then the states (in the
// order given) as children of the root.
inline Json enemyFigure(glm::vec3 pos, const std::vector<std::string>& states = allStates(),
                        int hands = 2) {
  Json children = {{{"name", "spine.004"}, {"position", {0, 0.5, 0}}}, effect("HitVFX")};
  if (hands > 0) children.push_back(enemyHand("Hand.L", {-1, 0, 0}));
  if (hands > 1) children.push_back(enemyHand("Hand.R", {1, 0, 0}));
  for (const auto& s : states) children.push_back({{"name", s}, {"components", {{{"type", s}}}}});
  return {{"name", "Enemy"},
          {"position", {pos.x, pos.y, pos.z}},
          {"components",
           {{{"type", "Rigidbody"}, {"mass", 7}, {"isKinematic", true}, {"useGravity", false}},
            {{"type", "SphereCollider"}, {"radius", 0.3}},
            {{"type", "MainBodyPart"}},
            {{"type", "EnemyMovingHandler"}},
            {{"type", "DesiredPositionChanger"}},
            {{"type", "StateHandler"}},
            {{"type", "GrabbingHandler"}, {"m_PlayerType", 1}}}},
          {"children", children}};
}

// A defence hold: a hold whose first child is its anchor.
inline Json defenceHold(const char* name, glm::vec3 pos, glm::vec3 anchor = {0, 0, 0}) {
  Json h = miniHold(name, pos);
  h["children"] = {{{"name", "Anchor"}, {"position", {anchor.x, anchor.y, anchor.z}}}};
  return h;
}

struct ArenaOptions {
  std::vector<std::string> states = allStates();
  int hands = 2;
  bool helper = true;
  std::vector<std::string> defence = {"Defence_0", "Defence_1"};
};

class EnemyTest : public climbtest::ClimbingTest {
 protected:
  // The opponent at (0, 5, 0): spine (0, 5.5, 0), hands at (-1, 5, 0) and (1, 5, 0) over two
  // holds; the ball far away at (-8, 1, 0); HandsPoint (0, 8, 0) with a hold, ThrowPoint
  // (3, 10, 0), DunkPoint (4, 11, 0); defence holds at (-4, 6, 0) and (4, 6, 0) with anchors
  // half a unit above them.
  void arena(const ArenaOptions& o = {}) {
    Json helper = {
        {"name", "EnemyHelper"},
        {"components", {{{"type", "EnemyLevelHelper"}, {"m_DefenceStickables", o.defence}}}},
        {"children",
         {{{"name", "HandsPoint"}, {"position", {0, 8, 0}}},
          {{"name", "ThrowPoint"}, {"position", {3, 10, 0}}},
          {{"name", "DunkPoint"}, {"position", {4, 11, 0}}}}}};
    Json children = {
        enemyFigure({0, 5, 0}, o.states, o.hands),
        miniHold("HoldL", {-1, 5, 0}),
        miniHold("HoldR", {1, 5, 0}),
        miniHold("HoldHands", {0, 8, 0}),
        defenceHold("Defence_0", {-4, 6, 0}, {0, 0.5f, 0}),
        defenceHold("Defence_1", {4, 6, 0}, {0, 0.5f, 0}),
        {{"name", "Ball"},
         {"position", {-8, 1, 0}},
         {"components",
          {{{"type", "Rigidbody"}, {"mass", 0.6}, {"isKinematic", true}, {"useGravity", false}},
           {{"type", "SphereCollider"}, {"radius", 0.3}},
           {{"type", "Ball"}}}}}};
    if (o.helper) children.push_back(helper);
    Json lvl = climbtest::miniLevel("Arena", children);
    lvl["components"].push_back(
        {{"type", "LevelMainGoal"}, {"m_GameType", 0}, {"NeededScoreAmount", 10}});
    testLevel("arena", lvl);
    services({"test/arena.json"});
    hud();
    CameraManager::onFocusOnPlayer.clear();
    ASSERT_TRUE(loadLevel(1));
    // The figure's steering subscribed to the focus as the level came in; without the start jump
    // the figure stays frozen for as long as a test runs.
    CameraManager::onFocusOnPlayer.clear();
    engine::GameObject* root = level()->transform().find("Enemy")->gameObject();
    m_Steering = root->getComponent<EnemyMovingHandler>();
    m_Machine = root->getComponent<StateHandler>();
    m_Body = m_Steering->MainBodyPart();
    m_HelperOf = level()->EnemyHelper();
    ball = level()->Ball();
  }

  // The HUD's score blocks: a competition block with the player's and the opponent's display.
  void hud() {
    Json scene = Json::parse(R"({
      "name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "HudManager"}],
      "children": [
        {"name": "Competition", "active": false,
         "components": [{"type": "RectTransform"}, {"type": "CompetitionScoreHandler", "GameType": 0}],
         "children": [
           {"name": "PlayerScore", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                                   {"type": "ScoreDisplay", "PlayerType": 0}]},
           {"name": "EnemyScore", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                                  {"type": "ScoreDisplay", "PlayerType": 1}]}]}]})");
    engine::GameObject* tmpl = engine::Content::buildTemplate(scene.dump(), "hud");
    engine::World::instance().instantiate(*tmpl);
  }
  CompetitionScoreHandler* competition() const {
    return HudManager::IsInstanceNull() ? nullptr
                                        : HudManager::Instance()->CompetitionScoreHandler();
  }
  // The level's goal shows the competition block when the level is activated; the HUD comes
  // after the level here, so it is shown by hand.
  bool hudReady() {
    if (HudManager::IsInstanceNull()) return false;
    HudManager::Instance()->ShowScoreDisplay(eGameType::Competition);
    CompetitionScoreHandler* c = competition();
    return c && c->gameObject()->activeInHierarchy();
  }
  // Showing a block again resets its counters.
  void resetScores() {
    competition()->gameObject()->setActive(false);
    competition()->gameObject()->setActive(true);
  }
  void removeHud() { engine::destroy(HudManager::Instance()->gameObject()); }

  template <typename T>
  T* state() const {
    for (const auto& ref : m_Machine->states())
      if (T* s = dynamic_cast<T*>(ref.get())) return s;
    return nullptr;
  }
  StateBase* current() const { return m_Machine->currentState(); }
  std::string currentName() const {
    StateBase* s = current();
    return s && s->enabled() ? s->type().name : "none";
  }
  StickablePart* hand(int i) const {
    return m_Body->StickableParts().at(static_cast<size_t>(i)).get();
  }
  GrabbingHand* grabbing(int i) const {
    return hand(i)->gameObject()->getComponent<GrabbingHand>();
  }
  engine::Transform* point(const char* name) const { return level()->transform().find(name); }
  engine::Transform* anchorOf(const char* hold) const { return point(hold)->child(0); }

  void startLevel() { GameManager::onLevelStarted.raise(); }
  void place(StickablePart* h, glm::vec3 p) { h->transform().setPosition(p); }
  void stick(StickablePart* h) {
    bool wasSticked = false;
    h->Stick(wasSticked);
    ASSERT_TRUE(wasSticked);
  }

  EnemyMovingHandler* m_Steering = nullptr;
  StateHandler* m_Machine = nullptr;
  MainBodyPart* m_Body = nullptr;
  EnemyLevelHelper* m_HelperOf = nullptr;
  Ball* ball = nullptr;
};

}  // namespace enemytest

}  // namespace game
