#pragma once
// One state of the opponent. While enabled it points the opponent's active hand at its target
// every frame and climbs toward it hold by hold: near the clamped target the hand tries to stick
// once its stick timer has run out, a stick far from the target hands the role to the other hand,
// and a hand that strays from the clamped target lets go. Each state decides what arriving means
// and which state comes next, which it asks for through onLoadNextState.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "game/core/game_config.h"

namespace game {

class EnemyMovingHandler;
class GrabbingHand;
class Level;
class CompetitionScoreHandler;
class StickablePart;

class StateBase : public engine::Component {
  ENGINE_COMPONENT(StateBase, engine::Component)

 public:
  // How close counts: arrival (at most), closeness to the clamped target (strictly less) and a
  // stick near enough to keep the active role (at most).
  static constexpr float kDistance = 1.75f;
  // A stall: the spine stays within kStallMove of one place for kStallSeconds without an
  // arrival (a pull toward a point with no hold within the hand's reach, a ball hand that handed
  // its role to the empty hand by the hoop). The written climb never gets out of these and the
  // level could never end, so the opponent then takes a detour to a hold it can reach. It is
  // long enough that an ordinary climb, whose stick timers run up to about 3 s, never meets it.
  static constexpr float kStallSeconds = 8.0f;
  static constexpr float kStallMove = 1.0f;
  // A hold this close to a holding hand is taken already.
  static constexpr float kDetourHeldGap = 0.6f;

  void Init(EnemyMovingHandler* enemyMovingHandler);
  float stickTimer() const { return m_StickTimer; }
  glm::vec3 mainDesiredPosition() const { return m_MainDesiredPosition; }
  const std::vector<engine::Ref<GrabbingHand>>& grabbingHands() const { return m_GrabbingHands; }
  // The hold the active hand heads for instead of the target after a stall, or none.
  engine::Transform* detour() const { return m_Detour.get(); }
  // Stalls since the target last changed or the state last arrived.
  int stalls() const { return m_Stalls; }

  // The class of the state to load.
  engine::Event<const engine::TypeInfo*> onLoadNextState;

  void resolveReferences() override;

 protected:
  // What this state heads for; none skips the frame.
  virtual engine::Transform* m_Target() const = 0;
  void onEnable() override;
  void onDisable() override;
  virtual void onTakenBall() {}
  virtual void onReleasedBall();
  virtual void setDesiredPosition();
  virtual void setupStartHand();
  virtual void move();
  virtual void onArrivedToDestination();
  virtual bool isArrivedToDestination();
  // What a stall does: a detour to a reachable hold.
  virtual void onStalled();
  // How long the spine may stay in one place before that counts as a stall.
  virtual float stallSeconds() const { return kStallSeconds; }

  void update() override;

  void resetTimer();
  void moveHands();
  void tryToStick(bool& wasSticked);
  void moveNextHand();
  bool isArrivedToDestinationAndSticked();
  bool isCloseToClampedPosition() const;
  void loadNextState(const engine::TypeInfo& stateType);
  // Heads the active hand for the reachable hold nearest to the target; false when none is left.
  bool takeDetour();
  // Forgets the stalls and detours: the way on is a new one (a take, a loss, a score).
  void resetStallWatch();
  // A percent chance: hits when it is greater than a uniform integer from 0 to 99.
  static bool hits(float percentChance);
  template <typename T>
  void loadNextState() {
    loadNextState(T::staticType());
  }

  // The active hand, or none.
  StickablePart* activeHand() const;
  // Makes hand the active hand and lets it go.
  void activate(StickablePart* hand);

  static Level* m_Level();
  static const GameplayVariablesEditor::EnemyData& m_EnemyData();
  static CompetitionScoreHandler* m_CompetitionScoreHandler();

  float m_TimeRestrictionMultiplier = 1.0f;
  std::vector<engine::Ref<GrabbingHand>> m_GrabbingHands;
  float m_StickTimer = 0.0f;
  glm::vec3 m_MainDesiredPosition{0.0f};
  engine::Ref<EnemyMovingHandler> m_EnemyMovingHandler;

 private:
  friend class StateProbe;  // tests reach the climbing steps
  void subscribeHands(bool subscribe);
  void watchForStall();
  // Arrivals and new targets forget the stalls only once the spine has left the stall's place.
  void forgetStallsOnceMoved();
  bool m_Subscribed = false;
  static constexpr size_t kDetourRoom = 32;
  engine::Ref<engine::Transform> m_Detour;
  std::vector<engine::Ref<engine::Transform>> m_TriedDetours;
  std::vector<glm::vec3> m_Held;  // takeDetour's: the holding hands' places
  engine::Ref<engine::Transform> m_LastTarget;
  glm::vec3 m_StallAnchor{0.0f};
  float m_StallTime = 0.0f;
  int m_Stalls = 0;
};

}  // namespace game
