#include "game/automation/state_log.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/automation/presentation_state.h"
#include "game/ball/ball.h"
#include "game/ball/grabbing_handler.h"
#include "game/ball/hud_manager.h"
#include "game/ball/level_main_goal.h"
#include "game/ball/score_handler_base.h"
#include "game/core/event_tap.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/level_saver.h"
#include "game/core/platform.h"
#include "game/economy/collectable_manager.h"
#include "game/economy/collectable_sender.h"
#include "game/economy/collectable_wallet.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/enemy/state_base.h"
#include "game/enemy/state_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/player/stickable_handler.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "game/ui/game_transition.h"
#include "game/ui/popup_manager.h"

namespace game {

namespace {
// Three decimals are plenty for seconds and alphas, and keep the lines stable across platforms.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

nlohmann::json point(const glm::vec3& p) { return {rounded(p.x), rounded(p.y), rounded(p.z)}; }

// Where a world point shows on the screen (pixels from the bottom-left, one decimal), or null
// behind the camera or without one: what a driver of the real window presses.
nlohmann::json onScreen(const glm::vec3& world) {
  engine::Camera* camera =
      CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance()->MainCamera();
  if (!camera) return nullptr;
  const glm::vec3 p = camera->worldToScreenPoint(world);
  if (p.z <= 0) return nullptr;
  return {std::round(p.x * 10.0) / 10.0, std::round(p.y * 10.0) / 10.0};
}

// How the figure holds together: the widest gap of any of its joints ("gap"), how far its
// colliders reach toward the wall behind it ("back", the largest z), and how far its chest
// turns away from the camera ("facing", degrees between the chest's front and -z) and how far
// it leans over ("roll", degrees between the chest's up and the world's).
void figureShape(const MainBodyPart& player, nlohmann::json& out) {
  float gap = 0.0f, back = -1e9f;
  for (const auto& ref : player.bodyParts()) {
    BodyPart* part = ref.get();
    if (!part) continue;
    for (engine::RagdollJoint* j : part->gameObject()->getComponents<engine::RagdollJoint>())
      gap = std::max(gap, j->anchorGap());
    if (engine::Rigidbody* rb = part->Rigidbody(); rb && rb->body())
      back = std::max(back, rb->body()->extentAlong({0, 0, 1}));
  }
  out["gap"] = rounded(gap);
  out["back"] = rounded(back);
  // The hand being steered, by index, or null.
  out["active"] = nullptr;
  if (const auto* steering = player.gameObject()->getComponent<StickableHandler>())
    for (size_t i = 0; i < player.StickableParts().size(); ++i)
      if (steering->activeHand() && player.StickableParts()[i].get() == steering->activeHand())
        out["active"] = i;
  if (engine::Transform* spine = player.Spine()) {
    const glm::vec3 front = spine->rotation() * glm::vec3(0, 0, -1);
    out["facing"] = rounded(glm::degrees(std::acos(std::clamp(-front.z, -1.0f, 1.0f))));
    // How far the chest leans over in the wall plane: 0 upright, 180 upside down.
    const glm::vec3 up = spine->rotation() * glm::vec3(0, 1, 0);
    out["roll"] = rounded(glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))));
  }
}

Level* currentLevel() {
  return LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
}

// A figure: for each hand whether it holds and where it is, the spine, and its shape.
nlohmann::json figureState(const MainBodyPart* figure) {
  if (!figure) return nullptr;
  nlohmann::json hands = nlohmann::json::array();
  for (const auto& ref : figure->StickableParts())
    if (StickablePart* hand = ref.get())
      hands.push_back({{"holds", hand->IsSticked()},
                       {"pos", point(hand->transform().position())},
                       {"px", onScreen(hand->transform().position())}});
  engine::Transform* spine = figure->Spine();
  nlohmann::json out = {{"hands", hands},
                        {"spine", spine ? point(spine->position()) : nlohmann::json(nullptr)}};
  figureShape(*figure, out);
  return out;
}

// The coin wallet: its stored amount, its label, whether it shows and the coins in the air.
nlohmann::ordered_json walletState() {
  CollectableWallet* wallet = CollectableManager::IsInstanceNull()
                                  ? nullptr
                                  : CollectableManager::Instance()->findWallet(eCollectable::Coin);
  if (!wallet) return nullptr;
  engine::Text* label = wallet->amountDisplay();
  engine::GameObject* visual = wallet->visual();
  CollectableSender* sender = wallet->sender();
  nlohmann::ordered_json w;
  w["amount"] = wallet->Amount();
  w["text"] = label ? nlohmann::json(label->text()) : nlohmann::json(nullptr);
  w["visible"] = visual ? visual->activeInHierarchy() : wallet->gameObject()->activeInHierarchy();
  w["flying"] = sender ? sender->flyingCount() : 0;
  return w;
}

nlohmann::json playerState() {
  Level* level = currentLevel();
  return figureState(level ? level->Player() : nullptr);
}

// The opponent's figure as the player's, with the class name of its enabled state (or null).
nlohmann::ordered_json enemyState() {
  Level* level = currentLevel();
  EnemyMovingHandler* steering =
      level ? level->gameObject()->getComponentInChildren<EnemyMovingHandler>(true) : nullptr;
  if (!steering) return nullptr;
  nlohmann::json s = figureState(steering->MainBodyPart());
  if (s.is_null()) return nullptr;
  StateHandler* machine = steering->gameObject()->getComponentInChildren<StateHandler>(true);
  StateBase* state = machine ? machine->currentState() : nullptr;
  nlohmann::ordered_json out = {{"state", state && state->enabled()
                                              ? nlohmann::json(state->type().name)
                                              : nlohmann::json(nullptr)}};
  out["hands"] = s["hands"];
  out["spine"] = s["spine"];
  out["gap"] = s["gap"];
  return out;
}

// The shown score block: its game type, both sides' counts and the level's needed score.
nlohmann::ordered_json scoreState() {
  nlohmann::ordered_json out;
  ScoreHandlerBase* block =
      HudManager::IsInstanceNull() ? nullptr : HudManager::Instance()->shownScoreHandler();
  out["block"] = block ? nlohmann::json(block->GameType() == eGameType::Competition ? "Competition"
                                                                                    : "Training")
                       : nlohmann::json(nullptr);
  out["player"] = block ? block->countOf(ePlayerType::Player) : 0;
  out["enemy"] = block ? block->countOf(ePlayerType::Enemy) : 0;
  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  LevelMainGoal* goal = level ? level->MainGoal() : nullptr;
  out["needed"] = goal ? nlohmann::json(goal->NeededScoreAmount()) : nlohmann::json(nullptr);
  return out;
}

// The level's ball and which side holds it.
nlohmann::ordered_json ballState() {
  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  Ball* ball = level ? level->Ball() : nullptr;
  if (!ball) return nullptr;
  nlohmann::ordered_json out;
  out["pos"] = point(ball->transform().position());
  out["canTake"] = ball->CanTake();
  out["visible"] = ball->isVisible();
  nlohmann::json holder = nullptr;
  for (GrabbingHandler* figure : level->gameObject()->getComponentsInChildren<GrabbingHandler>())
    if (figure->handWithBall())
      holder = figure->PlayerType() == ePlayerType::Player ? "player" : "enemy";
  out["holder"] = holder;
  return out;
}
}  // namespace

StateLog::StateLog(int every, Writer writer) : m_Every(every), m_Writer(std::move(writer)) {}

StateLog::~StateLog() { EventTap::setObserver(nullptr); }

void StateLog::write(const nlohmann::ordered_json& line) {
  if (m_Writer) m_Writer(line.dump());
}

void StateLog::install() {
  EventTap::setObserver([this](const std::string& name, const nlohmann::json& arg) {
    nlohmann::ordered_json line;
    line["frame"] = engine::Time::frameCount();
    line["event"] = name;
    line["arg"] = arg;
    write(line);
  });
  engine::Analytics::instance().addNotificationListener(
      [this](engine::Analytics::Notification n, int64_t level) {
        nlohmann::ordered_json line;
        line["frame"] = engine::Time::frameCount();
        line["event"] = std::string("sdk.") + engine::Analytics::name(n);
        line["arg"] = level;
        write(line);
      });
}

nlohmann::ordered_json StateLog::snapshot() {
  nlohmann::ordered_json s;
  s["frame"] = engine::Time::frameCount();
  s["t"] = rounded(engine::Time::time());
  // Looked at without lookups that would create a missing service.
  s["level"] = GameManager::IsInstanceNull()
                   ? nlohmann::json(nullptr)
                   : nlohmann::json(GameManager::Instance()->CurrentLevel());
  // The level in play, as its start popup names it (`level` is the flow's number, already the
  // next one while a win popup shows), and the score that wins it.
  {
    LevelManager* levels = LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance();
    Level* current = levels ? levels->CurrentLevel() : nullptr;
    LevelMainGoal* goal = current ? current->MainGoal() : nullptr;
    s["levelNumber"] =
        current ? nlohmann::json(levels->currentLevelNumber()) : nlohmann::json(nullptr);
    s["needed"] = goal ? nlohmann::json(goal->NeededScoreAmount()) : nlohmann::json(nullptr);
  }
  s["saved"] = engine::Prefs::hasKey(LevelSaver::kLevelSavingKey)
                   ? nlohmann::json(engine::Prefs::getInt(LevelSaver::kLevelSavingKey, 1))
                   : nlohmann::json(nullptr);
  nlohmann::json popups = nlohmann::json::array();
  if (!PopupManager::IsInstanceNull())
    for (const auto& ref : PopupManager::Instance()->popups())
      if (PopupBase* p = ref.get(); p && p->gameObject()->activeInHierarchy())
        popups.push_back(p->type().name);
  s["popups"] = popups;
  s["player"] = playerState();
  s["fallen"] = PresentationState::fallen();
  s["ui"] = PresentationState::ui();
  s["tutorial"] = PresentationState::tutorial();
  s["settings"] = PresentationState::settings();
  s["pointer"] = PresentationState::pointer();
  s["enemy"] = enemyState();
  s["score"] = scoreState();
  s["ball"] = ballState();
  s["wallet"] = walletState();
  // The rendering camera's position: it must stay put while a hand is being aimed.
  engine::Camera* camera =
      CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance()->MainCamera();
  s["camera"] = camera ? point(camera->transform().position()) : nlohmann::json(nullptr);
  s["black"] = nullptr;
  if (!GameTransition::IsInstanceNull())
    if (engine::Image* black = GameTransition::Instance()->background();
        black && black->gameObject()->activeInHierarchy())
      s["black"] = rounded(black->color().w);
  return s;
}

void StateLog::afterFrame() {
  if (m_Every > 0 && engine::Time::frameCount() % m_Every == 0) write(snapshot());
}

}  // namespace game
