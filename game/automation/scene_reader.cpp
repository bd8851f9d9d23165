/*
 * Copies the state of the current level into a plain BotScene and projects world points to the
 * screen. A read first resets the snapshot, then fills it in stages: time and popups, the level
 * with its holds, baskets and ball, the opponent's hands, and last the player. It stops at the
 * first stage whose object is absent, so later fields keep their reset values. The level's parts
 * come from a cache tied to the level instance, while positions and active states are read anew
 * each time.
 */
#include "game/automation/scene_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/ball/grabbing_hand.h"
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

namespace game {

// Compares the text of the names, so any string with the class name will do.
bool BotScene::popupOpen(std::string_view name) const {
  return std::find(popups.begin(), popups.end(), name) != popups.end();
}

const BotScene::Basket* BotScene::playerBasket() const {
  for (const Basket& b : baskets)
    if (b.player) return &b;
  return nullptr;
}

BotScene SceneReader::read() const {
  BotScene s;
  read(s);
  return s;
}

void SceneReader::read(BotScene& s) const {
  // Everything back to a fresh snapshot's values, the lists emptied but kept.
  s.hands.clear();
  s.holds.clear();
  s.popups.clear();
  s.baskets.clear();
  s.enemyHands.clear();
  // The early returns below rely on these resets: `s` may still hold the previous frame.
  s.level = nullptr;
  s.gameFinished = false;
  s.jumpEnded = false;
  s.spine = glm::vec3(0.0f);
  s.activeHand = -1;
  s.hasBall = false;
  s.ball = BotScene::Ball{};
  s.ballHand = -1;
  s.time = engine::Time::time();
  if (!PopupManager::IsInstanceNull())
    for (const auto& ref : PopupManager::Instance()->popups())
      if (PopupBase* p = ref.get(); p && p->gameObject()->activeInHierarchy())
        s.popups.push_back(p->type().name);

  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  // Time and popups are already filled in here, so a popup is seen even without a level.
  if (!level || !level->gameObject()->activeInHierarchy()) return;
  s.level = level;
  s.gameFinished = level->isGameFinished();
  const Parts& parts = partsOf(*level);
  // The cache also keeps inactive parts and its references may be empty, so both are tested at
  // each read.
  auto live = [](auto* c) { return c && c->gameObject()->activeInHierarchy(); };
  for (const auto& ref : parts.holds)
    if (Stickable* hold = ref.get(); live(hold)) s.holds.push_back(hold->transform().position());
  for (const auto& bp : parts.baskets) {
    game::Basket* basket = bp.basket.get();
    if (!live(basket)) continue;
    engine::GameObject* net = basket->net();
    // A basket without a net object counts as not open.
    BotScene::Basket b{basket->transform().position(), basket->PlayerType() == ePlayerType::Player,
                       net && net->activeInHierarchy()};
    // The board is the solid part that stands highest over the rim; the other side is open.
    float highest = b.pos.y + 0.3f;
    for (const auto& cref : bp.colliders) {
      engine::Collider* c = cref.get();
      // Triggers, such as a scoring zone, are no solid part and must not pass for the board.
      if (!live(c) || c->isTrigger()) continue;
      const glm::vec3 at = c->transform().transformPoint(c->center());
      // With the rim at (2, 5), a part centred at (2.9, 6.5) is taken for the board and gives
      // openSide -1. Parts within 0.2 of the rim's middle tell no side; when no part qualifies,
      // openSide stays 0, open on both sides.
      if (at.y > highest && std::abs(at.x - b.pos.x) > 0.2f) {
        highest = at.y;
        b.openSide = at.x > b.pos.x ? -1 : 1;
      }
    }
    s.baskets.push_back(b);
  }
  if (game::Ball* ball = level->Ball(); ball && ball->gameObject()->activeInHierarchy()) {
    s.hasBall = true;
    s.ball.pos = ball->transform().position();
    s.ball.start = ball->startPosition();
    s.ball.canTake = ball->CanTake();
    s.ball.visible = ball->isVisible();
    // A hand counts only when the ball it holds is this level's current one; with no such hand the
    // holder stays -1.
    for (const auto& ref : parts.grabbingHands)
      if (GrabbingHand* hand = ref.get();
          live(hand) && hand->IsBallInHand() && hand->lastBall() == ball)
        s.ball.holder = hand->PlayerType() == ePlayerType::Player ? 0 : 1;
  }

  // The player may be null here; then the hands of all live figures land in enemyHands.
  PlayerMainBodyPart* player = level->Player();
  for (const auto& ref : parts.figures)
    if (MainBodyPart* figure = ref.get(); live(figure) && figure != player)
      for (const auto& hand : figure->StickableParts())
        if (StickablePart* h = hand.get()) s.enemyHands.push_back(h->transform().position());
  // `hands` stays empty on this return, which is what makes hasPlayer() false.
  if (!player || !player->gameObject()->activeInHierarchy()) return;
  s.jumpEnded = player->canCheck();
  if (engine::Transform* spine = player->Spine()) s.spine = spine->position();
  const auto& hands = player->StickableParts();
  PlayerInputHandler* steering = player->gameObject()->getComponentInParent<PlayerInputHandler>();
  StickablePart* active = steering ? steering->activeHand() : nullptr;
  for (size_t i = 0; i < hands.size(); ++i) {
    StickablePart* hand = hands[i].get();
    if (!hand) continue;
    // The index is the place in s.hands, not `i`: a null hand is skipped, and the two would then
    // differ.
    if (hand == active) s.activeHand = static_cast<int>(s.hands.size());
    BotScene::Hand h{hand->transform().position(), hand->IsSticked()};
    if (GrabbingHand* grab = hand->gameObject()->getComponent<GrabbingHand>()) {
      h.hasBall = grab->IsBallInHand();
      h.canTake = grab->CanTake();
      if (h.hasBall) s.ballHand = static_cast<int>(s.hands.size());
    }
    s.hands.push_back(h);
  }
  return;
}

const SceneReader::Parts& SceneReader::partsOf(Level& level) const {
  // The lists are built once per level instance, so a part added to the level's tree later does
  // not show up until the instance changes.
  if (m_Parts.level.get() == &level) return m_Parts;
  m_Parts = Parts{};
  m_Parts.level = &level;
  engine::GameObject& root = *level.gameObject();
  // Inactive parts are collected too, so one that is switched on later appears without a rebuild.
  for (Stickable* hold : root.getComponentsInChildren<Stickable>(true))
    m_Parts.holds.emplace_back(hold);
  for (game::Basket* basket : root.getComponentsInChildren<game::Basket>(true)) {
    Parts::BasketParts bp{basket, {}};
    for (engine::Collider* c :
         basket->gameObject()->getComponentsInChildren<engine::Collider>(true))
      bp.colliders.emplace_back(c);
    m_Parts.baskets.push_back(std::move(bp));
  }
  for (GrabbingHand* hand : root.getComponentsInChildren<GrabbingHand>(true))
    m_Parts.grabbingHands.emplace_back(hand);
  for (MainBodyPart* figure : root.getComponentsInChildren<MainBodyPart>(true))
    m_Parts.figures.emplace_back(figure);
  return m_Parts;
}

std::optional<glm::vec2> SceneReader::toScreen(const glm::vec3& world) const {
  engine::Camera* camera =
      CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance()->MainCamera();
  if (!camera) return std::nullopt;
  const glm::vec3 p = camera->worldToScreenPoint(world);
  // Behind the camera the perspective division would still give x and y, but mirrored ones, so the
  // depth decides first.
  if (p.z <= 0) return std::nullopt;
  return glm::vec2(p);
}

}  // namespace game
