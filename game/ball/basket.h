#pragma once
// A side's basket. The ball falling into its trigger scores for that side: the score is
// announced, the ball starts its return and a sound plays. The net (the "Collider" child) closes
// for a second after each score; while it is closed the basket counts nothing.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/core/game_types.h"

namespace game {

class Basket : public engine::Component {
  ENGINE_COMPONENT(Basket, engine::Component)

 public:
  static constexpr float kNetClosedSeconds = 1.0f;

  static engine::Event<ePlayerType> onScored;

  // The first active basket of `side` under `root` (a level), or null; builds no list.
  static Basket* findIn(const engine::GameObject& root, ePlayerType side);

  ePlayerType PlayerType() const { return m_PlayerType; }
  engine::GameObject* net() const { return m_Net.get(); }

  void onTriggerEnter(engine::Collider& other) override;
  // A basket without its net is logged and scores nothing; the content still loads.
  void resolveReferences() override;

 protected:
  void onDisable() override;

 private:
  void openNet();

  ePlayerType m_PlayerType = ePlayerType::Player;
  engine::Ref<engine::ParticleSystem> m_DropVFX;
  engine::Ref<engine::GameObject> m_Net;
  engine::Tween m_NetCall;
};

}  // namespace game
