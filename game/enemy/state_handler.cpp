/*
 * Finds the state components under its object, gives each the moving handler, and switches between
 * them. setRefs fills the list, subscribe connects the states' requests and the level events while
 * this component is enabled, and changeState serves both the first start and later requests. The
 * list's order matters, because its front entry is the starting state. setRefs has to run before
 * onEnable, since subscribe visits just the states already listed.
 */
#include "game/enemy/state_handler.h"

#include "engine/core/log.h"
#include "game/core/event_tap.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/enemy/state_base.h"

namespace game {

void StateHandler::setRefs() {
  m_EnemyMovingHandler = gameObject()->getComponentInChildren<EnemyMovingHandler>(true);
  m_States.clear();
  for (StateBase* state : gameObject()->getComponentsInChildren<StateBase>(true)) {
    state->setEnabled(false);
    m_States.push_back(state);
  }
}

void StateHandler::onEnable() {
  if (m_States.empty() && !m_LoggedNoStates) {
    engine::logError("StateHandler on {} has no states; the opponent stays still",
                     gameObject()->name());
    m_LoggedNoStates = true;
  }
  subscribe(true);
}

void StateHandler::onDisable() { subscribe(false); }

void StateHandler::subscribe(bool on) {
  // Without this early return a repeated subscribe(true) would add each handler a second time.
  if (on == m_Subscribed) return;
  m_Subscribed = on;
  for (const auto& ref : m_States) {
    StateBase* state = ref.get();
    if (!state) continue;
    if (on) {
      state->Init(m_EnemyMovingHandler.get());
      state->setEnabled(false);
      m_Subscriptions.add(state->onLoadNextState, this, &StateHandler::changeState);
    }
  }
  if (on) {
    m_Subscriptions.add(GameManager::onLevelStarted, this, &StateHandler::onLevelStarted);
    m_Subscriptions.add(Level::onGameFinished, this, &StateHandler::onGameFinished);
  } else {
    m_Subscriptions.clear();  // the states' events too, of those still there
  }
}

void StateHandler::onLevelStarted() {
  if (m_States.empty() || !m_States.front()) return;
  changeState(&m_States.front()->type());
}

void StateHandler::onGameFinished() {
  if (StateBase* current = m_CurrentState.get()) current->setEnabled(false);
  m_CurrentState.reset();
  EventTap::raised("enemyState", nullptr);
}

void StateHandler::changeState(const engine::TypeInfo* stateType) {
  if (!stateType || !stateType->isA(StateBase::staticType())) {
    engine::logError("State needed to be derived from StateBase");
    return;
  }
  if (StateBase* current = m_CurrentState.get()) current->setEnabled(false);
  for (const auto& ref : m_States) {
    StateBase* state = ref.get();
    // The match is on the exact type: StateBase itself passes the isA check above but, being
    // abstract, matches no entry.
    if (state && &state->type() == stateType) {
      // Set before setEnabled, so that a request raised while this state is being enabled finds it
      // as the one to disable.
      m_CurrentState = state;
      EventTap::raised("enemyState", stateType->name);
      state->setEnabled(true);
      return;
    }
  }
  // No such state: the old one stays current but disabled until the next level start.
}

}  // namespace game
