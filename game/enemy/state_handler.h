#pragma once
// The opponent's state machine: one component per state among its children, exactly one of them
// enabled at a time. The first state starts when the level starts, the states ask for their
// successors, and the end of the level's game stops the machine until the next level start.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class EnemyMovingHandler;
class StateBase;

class StateHandler : public engine::Component {
  ENGINE_COMPONENT(StateHandler, engine::Component)

 public:
  StateBase* currentState() const { return m_CurrentState.get(); }
  const std::vector<engine::Ref<StateBase>>& states() const { return m_States; }

  void resolveReferences() override { setRefs(); }

 protected:
  virtual void setRefs();
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  friend class StateHandlerProbe;
  void onLevelStarted();
  void onGameFinished();
  void changeState(const engine::TypeInfo* stateType);
  void subscribe(bool on);

  engine::Ref<EnemyMovingHandler> m_EnemyMovingHandler;
  std::vector<engine::Ref<StateBase>> m_States;
  engine::Ref<StateBase> m_CurrentState;
  bool m_Subscribed = false;
  bool m_LoggedNoStates = false;
};

}  // namespace game
