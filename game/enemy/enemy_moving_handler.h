#pragma once
// The opponent's hand steering. The opponent's states choose the active hand and the desired
// point; every physics step this pulls a free active hand toward that point, within the reach
// around the spine, and remembers the clamped target. A stuck hand gets no pull. When the level's
// game finishes the steering stops for good.
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "game/enemy/desired_position_changer.h"
#include "game/player/main_body_part.h"
#include "game/player/stickable_handler.h"
#include "game/player/stickable_part.h"

namespace game {

class EnemyMovingHandler : public StickableHandler {
  ENGINE_COMPONENT(EnemyMovingHandler, StickableHandler)

 public:
  float ChanceToFastAttack() const { return m_ChanceToFastAttack; }
  game::DesiredPositionChanger* DesiredPositionChanger() const {
    return m_DesiredPositionChanger.get();
  }
  game::MainBodyPart* MainBodyPart() const { return m_MainBodyPart.get(); }
  glm::vec3 ClampedPosition() const { return m_ClampedPosition; }
  game::StickablePart* StickablePart() const { return m_StickablePart.get(); }
  void setStickablePart(game::StickablePart* hand) { m_StickablePart = hand; }
  void setDesiredPosition(const glm::vec3& position) { m_DesiredPosition = position; }

 protected:
  void setRefs() override;
  void onEnable() override;
  void onDisable() override;
  void giveForce() override;
  glm::vec3 getClampedPosition() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  friend class EnemyMovingHandlerProbe;  // tests reach the steering steps
  void onGameFinished();

  float m_ChanceToFastAttack = 30.0f;
  engine::Ref<game::DesiredPositionChanger> m_DesiredPositionChanger;
  glm::vec3 m_ClampedPosition{0.0f};
  // Set by the end of the game: a hand chosen afterwards in the same frame is not pulled either.
  bool m_IsGameFinished = false;
};

}  // namespace game
