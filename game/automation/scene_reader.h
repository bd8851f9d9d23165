#pragma once
// What the bot may know of the game: a read-only snapshot of the current level (the player's
// hands and spine, the holds, the level's state and popups) and the camera's projection of a
// world point to the screen. It never changes the scene.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace game {

class Level;
class Stickable;
class Basket;
class GrabbingHand;
class MainBodyPart;

struct BotScene {
  struct Hand {
    glm::vec3 pos{0.0f};
    bool holds = false;
    bool hasBall = false;
    bool canTake = true;  // not blocked after a loss
  };
  struct Basket {
    glm::vec3 pos{0.0f};
    bool player = true;  // scores for the player
    bool open = true;    // its net is up
    int openSide = 0;    // -1 or +1: the side without the board, from which the ball goes in
  };
  struct Ball {
    glm::vec3 pos{0.0f};
    glm::vec3 start{0.0f};
    bool canTake = false;
    bool visible = false;
    int holder = -1;  // -1 nobody, 0 the player, 1 the opponent
  };

  double time = 0;
  const Level* level = nullptr;  // identity of the level instance only; nullptr: none
  bool gameFinished = false;
  bool jumpEnded = false;  // the figure's start jump is over (its steering is live)
  std::vector<Hand> hands;
  glm::vec3 spine{0.0f};
  int activeHand = -1;  // the hand the steering pulls at present
  std::vector<glm::vec3> holds;
  std::vector<std::string_view> popups;  // active popups by class name (the type records' own)
  bool hasBall = false;
  Ball ball;
  std::vector<Basket> baskets;
  int ballHand = -1;                  // the player's hand that holds the ball
  std::vector<glm::vec3> enemyHands;  // the opponent's hands, if there is one

  // The player's basket, or null.
  const Basket* playerBasket() const;

  bool hasPlayer() const { return !hands.empty(); }
  bool popupOpen(std::string_view name) const;
};

class SceneReader {
 public:
  BotScene read() const;
  // The same into `s`, whose lists keep their room: the bot reads the scene every frame.
  void read(BotScene& s) const;
  // Screen pixels of a world point through the camera the game picks with; none when the point
  // is behind the camera or there is no camera.
  std::optional<glm::vec2> toScreen(const glm::vec3& world) const;

 private:
  // The level's holds, baskets, hands and figures, found once per level instance: walking the
  // level's tree for them every frame was a sixth of a headless frame. Inactive ones are kept
  // and skipped when read, as a walk that skips inactive objects would.
  struct Parts {
    engine::Ref<Level> level;
    std::vector<engine::Ref<Stickable>> holds;
    struct BasketParts {
      engine::Ref<Basket> basket;
      std::vector<engine::Ref<engine::Collider>> colliders;
    };
    std::vector<BasketParts> baskets;
    std::vector<engine::Ref<GrabbingHand>> grabbingHands;
    std::vector<engine::Ref<MainBodyPart>> figures;
  };
  const Parts& partsOf(Level& level) const;
  mutable Parts m_Parts;
};

}  // namespace game
